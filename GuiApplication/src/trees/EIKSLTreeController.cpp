#include <zel/EIKSLTreeController.h>

#include <zel/EngineInterface.h>
#include <zel/ExpectImpl.h>
#include <zel/KSLValue.h>
#include <zel/KSLValueRefusal.h>
#include <zel/ZELAssert.h>

#include <algorithm>
#include <cstring>
#include <string_view>

namespace zel {

namespace {

// A path and where its sort key lies in the buffer of all keys.
struct SortEntry
{
    std::size_t begin;
    std::size_t length;
    const KSLPath* path;
};

// Appends a key whose byte order is the paths' order (component by component,
// type then name, a prefix first) and in which an ancestor's key is a prefix
// of its descendants'. Each text ends with a 0 byte, and its bytes 0 and 1 are
// written as 1 1 and 1 2, so that the end sorts before any character.
void appendSortKey(std::string& keys, const KSLPath& path)
{
    const auto appendText = [&keys](const std::string& text) {
        const bool plain = !std::memchr(text.data(), '\0', text.size()) && !std::memchr(text.data(), '\1', text.size());
        if (plain) {
            keys += text;
        } else {
            for (const char c : text) {
                if (c == '\0' || c == '\1') {
                    keys += '\1';
                    keys += char(c + 1);
                } else {
                    keys += c;
                }
            }
        }
        keys += '\0';
    };
    for (std::size_t i = 0; i < path.size(); ++i) {
        appendText(path.getType(i));
        appendText(path.getName(i));
    }
}

} // namespace

EIKSLTreeController::EIKSLTreeController(EngineInterface* ei)
    : m_ei(ei)
{
}

EIKSLTreeController::~EIKSLTreeController() = default;

void EIKSLTreeController::deleteObjects(const std::vector<KSLPath>& paths)
{
    if (paths.empty())
        ExpectImpl::expectFail("! p_list.empty()", __FILE__, __LINE__);
    // Large lists are sorted by keys in one buffer: comparing the paths
    // themselves chases several pointers per comparison.
    std::size_t keySize = 0;
    for (const KSLPath& path : paths) {
        if (unchecked(path, "deleted path", "deleteObjects"))
            return;
        keySize += path.getFullPath().size(); // the key's size, but for singletons
    }
    std::string keys;
    keys.reserve(keySize);
    std::vector<SortEntry> sorted;
    sorted.reserve(paths.size());
    for (const KSLPath& path : paths) {
        const std::size_t begin = keys.size();
        appendSortKey(keys, path);
        sorted.push_back({begin, keys.size() - begin, &path});
    }
    const std::string_view allKeys(keys);
    const auto key = [allKeys](const SortEntry& entry) { return allKeys.substr(entry.begin, entry.length); };
    // Equal keys are equal paths, which print alike: their order does not matter.
    std::sort(sorted.begin(), sorted.end(),
              [&key](const SortEntry& a, const SortEntry& b) { return key(a) < key(b); });

    // Sorting puts every object directly before its descendants, so comparing
    // each path with the last one kept finds them all: an ancestor's key is a
    // shorter prefix of its descendant's. Equal paths stay.
    std::size_t kept = 0;
    std::size_t textSize = 0;
    std::string_view lastKept;
    for (const SortEntry& entry : sorted) {
        const std::string_view current = key(entry);
        if (kept > 0 && lastKept.size() < current.size() && current.substr(0, lastKept.size()) == lastKept)
            continue;
        sorted[kept++] = entry;
        lastKept = current;
        textSize += entry.path->getFullPath().size() + 2;
    }
    // A bare ">delete " is a malformed request: never send one.
    if (kept == 0) {
        ExpectImpl::expectFail("! items.empty()", __FILE__, __LINE__);
        return;
    }
    std::string().swap(keys); // released before the text is built: a lower peak of memory

    std::string text = ">delete ";
    text.reserve(text.size() + textSize);
    for (std::size_t i = 0; i < kept; ++i) {
        if (i > 0)
            text += ", ";
        text += sorted[i].path->getFullPath();
    }
    send(text);
}

void EIKSLTreeController::copyObject(const KSLPath& source, const KSLPath& target)
{
    // "from=" and "to=" are the items of one list separated by ",".
    if (unchecked(source, "copied path", "copyObject") || unchecked(target, "path of the copy", "copyObject"))
        return;
    send(">copy from=" + source.getFullPath() + ", to=" + target.getFullPath());
}

// The paths are items of the command's list. The tree's actions refuse the
// paths the list cannot carry before they change anything, so one that
// reaches here is reported as their fault, and nothing is sent.
bool EIKSLTreeController::unchecked(const KSLPath& path, const char* what, const char* function)
{
    const std::string refusal = KSLList::itemRefusal(path.getFullPath(), what);
    if (refusal.empty())
        return false;
    reportUncheckedKSL(QStringLiteral("EIKSLTreeController::") + QLatin1String(function),
                       QString::fromStdString(refusal));
    return true;
}

void EIKSLTreeController::send(const std::string& text)
{
    ZEL_ASSERT(m_ei);
    m_ei->sendKSL(QString::fromStdString(text));
}

} // namespace zel
