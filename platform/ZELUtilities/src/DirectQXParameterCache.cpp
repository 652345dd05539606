/*
 * Finds the host name under which a parameter path is listed. setDirectQXParameters replaces the
 * whole map of names to comma-separated paths, and each lookup scans those lists afresh.
 */
#include <zel/DirectQXParameterCache.h>

namespace zel {

namespace {
std::string trimmed(const std::string& text)
{
    const char* blanks = " \t\r\n";
    const auto first = text.find_first_not_of(blanks);
    if (first == std::string::npos)
        return std::string();
    const auto last = text.find_last_not_of(blanks);
    return text.substr(first, last - first + 1);
}

bool listContains(const std::string& list, const std::string& item)
{
    std::string::size_type begin = 0;
    for (;;) {
        const auto end = list.find(',', begin);
        // Whole items are compared, not substrings: "/A/b" is not found in "/A/bc, /A/d".
        if (trimmed(list.substr(begin, end == std::string::npos ? std::string::npos : end - begin)) == item)
            return true;
        if (end == std::string::npos)
            return false;
        begin = end + 1;
    }
}
} // namespace

void DirectQXParameterCache::setDirectQXParameters(const Map& parameters)
{
    m_parameters = parameters;
}

bool DirectQXParameterCache::isKSLParamParameterized(const std::string& parameterPath, std::string& name) const
{
    const std::string wanted = trimmed(parameterPath);
    // An empty list still yields one empty item, which an empty path would match.
    if (wanted.empty())
        return false;
    for (const auto& [hostName, paths] : m_parameters) {
        if (listContains(paths, wanted)) {
            // The first match in the map's order wins; without a match name keeps its old value.
            name = hostName;
            return true;
        }
    }
    return false;
}

} // namespace zel
