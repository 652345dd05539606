#include <zel/KSLPath.h>

#include <algorithm>

namespace zel {

namespace {

const std::string& emptyText()
{
    static const std::string empty;
    return empty;
}

void appendComponent(std::string& text, const KSLPath::Component& component)
{
    text += '/';
    text += component.type;
    if (!component.isSingleton()) {
        text += ':';
        text += component.name;
    }
}

} // namespace

// Paths are parsed in bulk (selections, model answers): the components are
// counted first, so that the list is allocated once. A text that is already
// in the normalised form, as nearly every one is, becomes the full path as it
// is instead of being written again.
KSLPath::KSLPath(const std::string& path)
{
    m_components.reserve(static_cast<std::size_t>(std::count(path.begin(), path.end(), '/')) + 1);
    bool normalised = !path.empty() && path.front() == '/' && path.size() > 1;
    std::size_t start = 0;
    while (start <= path.size()) {
        std::size_t end = path.find('/', start);
        if (end == std::string::npos)
            end = path.size();
        if (end > start) {
            m_components.push_back(parseComponent(path, start, end));
            const Component& added = m_components.back();
            // A singleton written with its name repeated prints as the bare type.
            if (added.isSingleton() && added.type.size() != end - start)
                normalised = false;
        } else if (start > 0) {
            normalised = false; // an empty component: "//" or a trailing "/"
        }
        start = end + 1;
    }
    if (normalised)
        m_fullPath = path;
    else
        rebuildFullPath();
}

KSLPath::KSLPath(const KSLPath& parent, const std::string& component)
{
    m_components.reserve(parent.size() + 1);
    m_components = parent.m_components;
    m_components.push_back(parseComponent(component, 0, component.size()));
    m_fullPath.clear(); // the root's "/"
    if (!parent.isRoot()) {
        m_fullPath.reserve(parent.m_fullPath.size() + component.size() + 1);
        m_fullPath = parent.m_fullPath;
    }
    appendComponent(m_fullPath, m_components.back());
}

KSLPath::Component KSLPath::parseComponent(const std::string& text)
{
    return parseComponent(text, 0, text.size());
}

KSLPath::Component KSLPath::parseComponent(const std::string& text, std::size_t begin, std::size_t end)
{
    const std::size_t colon = text.find(':', begin);
    if (colon == std::string::npos || colon >= end) {
        std::string whole(text, begin, end - begin);
        return {whole, whole};
    }
    return {std::string(text, begin, colon - begin), std::string(text, colon + 1, end - colon - 1)};
}

void KSLPath::rebuildFullPath()
{
    std::size_t length = 0;
    for (const Component& component : m_components)
        length += 2 + component.type.size() + component.name.size();
    m_fullPath.clear();
    m_fullPath.reserve(length);
    for (const Component& component : m_components)
        appendComponent(m_fullPath, component);
    if (m_fullPath.empty())
        m_fullPath = "/";
}

const std::string& KSLPath::getType(std::size_t i) const
{
    return i < m_components.size() ? m_components[i].type : emptyText();
}

const std::string& KSLPath::getName(std::size_t i) const
{
    return i < m_components.size() ? m_components[i].name : emptyText();
}

const std::string& KSLPath::getLastType() const
{
    return isRoot() ? emptyText() : m_components.back().type;
}

const std::string& KSLPath::getLastName() const
{
    return isRoot() ? emptyText() : m_components.back().name;
}

bool KSLPath::isSingleton() const
{
    return !isRoot() && m_components.back().isSingleton();
}

std::string KSLPath::getSubPath(std::size_t first, std::size_t count) const
{
    return getSubObject(first, count).getFullPath();
}

KSLPath KSLPath::getSubObject(std::size_t first, std::size_t count) const
{
    KSLPath sub;
    const std::size_t begin = std::min(first, m_components.size());
    const std::size_t end = begin + std::min(count, m_components.size() - begin);
    sub.m_components.assign(m_components.begin() + static_cast<std::ptrdiff_t>(begin),
                            m_components.begin() + static_cast<std::ptrdiff_t>(end));
    sub.rebuildFullPath();
    return sub;
}

std::string KSLPath::getTypePath() const
{
    std::string text;
    for (const Component& component : m_components)
        appendComponent(text, {component.type, component.type});
    return text.empty() ? "/" : text;
}

KSLPath KSLPath::getParentObject() const
{
    return getSubObject(0, isRoot() ? 0 : size() - 1);
}

bool KSLPath::isParent(const KSLPath& other) const
{
    if (other.size() >= size())
        return false;
    for (std::size_t i = 0; i < other.size(); ++i) {
        if (m_components[i].type != other.m_components[i].type
            || m_components[i].name != other.m_components[i].name)
            return false;
    }
    return true;
}

// Children's paths are built one component at a time: the text grows in
// place instead of being written again.
void KSLPath::push_back(const std::string& type, const std::string& name)
{
    m_components.push_back({type, name});
    if (m_components.size() == 1)
        m_fullPath.clear(); // the root's "/"
    appendComponent(m_fullPath, m_components.back());
}

void KSLPath::push_back(const std::string& component)
{
    const Component parsed = parseComponent(component);
    push_back(parsed.type, parsed.name);
}

void KSLPath::pop_back()
{
    if (isRoot())
        return;
    m_components.pop_back();
    rebuildFullPath();
}

bool KSLPath::operator<(const KSLPath& other) const
{
    // UTF-8 byte order is code point order, component by component; a shorter
    // path that is a prefix sorts first. One three-way comparison per text:
    // paths are compared in bulk (sorted lists, sets, searches).
    const std::size_t common = std::min(size(), other.size());
    for (std::size_t i = 0; i < common; ++i) {
        const Component& mine = m_components[i];
        const Component& theirs = other.m_components[i];
        if (const int order = mine.type.compare(theirs.type))
            return order < 0;
        if (const int order = mine.name.compare(theirs.name))
            return order < 0;
    }
    return size() < other.size();
}

} // namespace zel
