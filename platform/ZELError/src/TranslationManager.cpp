/*
 * Keeps one process-wide list of required package names, reads the locale from the environment,
 * and hands texts back untranslated.
 */
#include <zel/TranslationManager.h>

#include <algorithm>
#include <cstdlib>

namespace zel::TranslationManager {

namespace {
std::vector<std::string>& packages()
{
    // Made on the first call, so that code running during static initialisation elsewhere can
    // already add to it.
    static std::vector<std::string> s_packages;
    return s_packages;
}
} // namespace

void requirePackageDictionary(const std::string& package)
{
    auto& all = packages();
    if (std::find(all.begin(), all.end(), package) == all.end())
        all.push_back(package);
}

const std::vector<std::string>& requiredPackages()
{
    return packages();
}

std::string initialize()
{
    const char* locale = std::getenv("ZEL_LOCALE");
    return locale ? locale : "";
}

std::string translate(const std::string& text, bool* found)
{
    if (found)
        *found = false;
    return text;
}

} // namespace zel::TranslationManager
