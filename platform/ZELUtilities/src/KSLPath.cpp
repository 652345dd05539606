#include <zel/KSLPath.h>

#include <algorithm>
#include <atomic>
#include <limits>
#include <new>
#include <stdexcept>
#include <utility>

namespace zel {

// The block a path and its copies share: the count of holders, the
// components' count, the normalised text, and then two marks per component
// (its "/" and the end of its type) in the same allocation.
struct KSLPath::Data
{
    std::atomic<std::uint32_t> holders{1};
    std::uint32_t count = 0;
    std::string text;

    std::uint32_t* marks() { return reinterpret_cast<std::uint32_t*>(this + 1); }
    const std::uint32_t* marks() const { return reinterpret_cast<const std::uint32_t*>(this + 1); }
};

// Makes a block with room for a number of components and fills it one
// component at a time; an empty one gives the root.
class KSLPath::Builder
{
public:
    Builder(std::size_t components, std::size_t textSize)
    {
        // The marks are 32-bit offsets: a longer text cannot be a path.
        if (textSize > std::numeric_limits<std::uint32_t>::max() - 2)
            throw std::length_error("KSLPath: the path text is too long");
        void* memory = ::operator new(sizeof(Data) + 2 * components * sizeof(std::uint32_t));
        m_data = new (memory) Data;
        m_data->text.reserve(textSize);
    }
    ~Builder()
    {
        if (m_data)
            destroy(m_data);
    }
    Builder(const Builder&) = delete;
    Builder& operator=(const Builder&) = delete;

    // Components [first, end) of path, as they are, after those made so far.
    void appendRange(const KSLPath& path, std::size_t first, std::size_t end)
    {
        if (first >= end)
            return;
        const std::uint32_t from = path.componentBegin(first);
        const auto shift = static_cast<std::uint32_t>(m_data->text.size()) - from;
        m_data->text.append(path.getFullPath(), from, path.componentEnd(end - 1) - from);
        std::uint32_t* marks = m_data->marks() + 2 * m_data->count;
        for (std::size_t i = first; i < end; ++i) {
            *marks++ = path.componentBegin(i) + shift;
            *marks++ = path.typeEnd(i) + shift;
        }
        m_data->count += static_cast<std::uint32_t>(end - first);
    }
    // A singleton, whose name is its type, is written as the bare type.
    void append(std::string_view type, std::string_view name)
    {
        std::string& text = m_data->text;
        std::uint32_t* marks = m_data->marks() + 2 * m_data->count;
        marks[0] = static_cast<std::uint32_t>(text.size());
        text += '/';
        text.append(type.data(), type.size());
        marks[1] = static_cast<std::uint32_t>(text.size());
        if (name != type) {
            text += ':';
            text.append(name.data(), name.size());
        }
        ++m_data->count;
    }
    // "TYPE:name" or a bare "TYPE" (which may hold further colons in its name).
    void appendComponent(std::string_view component)
    {
        const std::size_t colon = component.find(':');
        if (colon == std::string_view::npos)
            append(component, component);
        else
            append(component.substr(0, colon), component.substr(colon + 1));
    }
    KSLPath take()
    {
        if (m_data->count == 0)
            return KSLPath();
        return KSLPath(std::exchange(m_data, nullptr));
    }

    static void destroy(Data* data) noexcept
    {
        data->~Data();
        ::operator delete(data);
    }

private:
    Data* m_data;
};

namespace {

const std::string& rootText()
{
    static const std::string root = "/";
    return root;
}

} // namespace

// Paths are parsed in bulk (selections, model answers): the components are
// counted first, so that the block is allocated once.
KSLPath::KSLPath(const std::string& path)
{
    const std::size_t slashes = static_cast<std::size_t>(std::count(path.begin(), path.end(), '/'));
    Builder builder(slashes + 1, path.size() + 1);
    std::size_t start = 0;
    while (start <= path.size()) {
        std::size_t end = path.find('/', start);
        if (end == std::string::npos)
            end = path.size();
        if (end > start) // empty components ("//", a trailing "/") are no components
            builder.appendComponent(std::string_view(path.data() + start, end - start));
        start = end + 1;
    }
    *this = builder.take();
}

KSLPath::KSLPath(const KSLPath& parent, const std::string& component)
{
    Builder builder(parent.size() + 1, (parent.isRoot() ? 0 : parent.getFullPath().size()) + component.size() + 1);
    builder.appendRange(parent, 0, parent.size());
    builder.appendComponent(component);
    *this = builder.take();
}

KSLPath::KSLPath(const KSLPath& other) noexcept
    : m_data(other.m_data)
{
    if (m_data)
        m_data->holders.fetch_add(1, std::memory_order_relaxed);
}

KSLPath::KSLPath(KSLPath&& other) noexcept
    : m_data(std::exchange(other.m_data, nullptr))
{
}

KSLPath& KSLPath::operator=(const KSLPath& other) noexcept
{
    if (other.m_data)
        other.m_data->holders.fetch_add(1, std::memory_order_relaxed);
    release();
    m_data = other.m_data;
    return *this;
}

KSLPath& KSLPath::operator=(KSLPath&& other) noexcept
{
    if (this != &other) {
        release();
        m_data = std::exchange(other.m_data, nullptr);
    }
    return *this;
}

KSLPath::~KSLPath()
{
    release();
}

void KSLPath::release() noexcept
{
    if (m_data && m_data->holders.fetch_sub(1, std::memory_order_acq_rel) == 1)
        Builder::destroy(m_data);
    m_data = nullptr;
}

const std::string& KSLPath::getFullPath() const
{
    return m_data ? m_data->text : rootText();
}

std::size_t KSLPath::size() const
{
    return m_data ? m_data->count : 0;
}

std::uint32_t KSLPath::componentBegin(std::size_t i) const
{
    return m_data->marks()[2 * i];
}

std::uint32_t KSLPath::typeEnd(std::size_t i) const
{
    return m_data->marks()[2 * i + 1];
}

std::uint32_t KSLPath::componentEnd(std::size_t i) const
{
    return i + 1 < m_data->count ? componentBegin(i + 1) : static_cast<std::uint32_t>(m_data->text.size());
}

std::string_view KSLPath::typeView(std::size_t i) const
{
    if (i >= size())
        return {};
    const std::size_t begin = componentBegin(i) + 1;
    return std::string_view(m_data->text).substr(begin, typeEnd(i) - begin);
}

std::string_view KSLPath::nameView(std::size_t i) const
{
    if (i >= size())
        return {};
    if (isSingleton(i))
        return typeView(i);
    const std::size_t begin = typeEnd(i) + 1;
    return std::string_view(m_data->text).substr(begin, componentEnd(i) - begin);
}

bool KSLPath::isSingleton() const
{
    return !isRoot() && isSingleton(size() - 1);
}

std::string KSLPath::getSubPath(std::size_t first, std::size_t count) const
{
    const std::size_t begin = std::min(first, size());
    const std::size_t end = begin + std::min(count, size() - begin);
    if (begin == end)
        return rootText();
    return m_data->text.substr(componentBegin(begin), componentEnd(end - 1) - componentBegin(begin));
}

KSLPath KSLPath::getSubObject(std::size_t first, std::size_t count) const
{
    const std::size_t begin = std::min(first, size());
    const std::size_t end = begin + std::min(count, size() - begin);
    if (begin == 0 && end == size())
        return *this;
    if (begin == end)
        return KSLPath();
    Builder builder(end - begin, componentEnd(end - 1) - componentBegin(begin));
    builder.appendRange(*this, begin, end);
    return builder.take();
}

std::string KSLPath::getTypePath() const
{
    std::string text;
    for (std::size_t i = 0; i < size(); ++i) {
        text += '/';
        text += typeView(i);
    }
    return text.empty() ? rootText() : text;
}

KSLPath KSLPath::getParentObject() const
{
    return getSubObject(0, isRoot() ? 0 : size() - 1);
}

// Equal texts and marks up to the end of other's last component are equal
// components: each component's text is written from its type and name alone.
bool KSLPath::isParent(const KSLPath& other) const
{
    if (other.size() >= size())
        return false;
    if (other.isRoot())
        return true;
    const std::uint32_t end = other.componentEnd(other.size() - 1);
    if (componentBegin(other.size()) != end || m_data->text.compare(0, end, other.m_data->text) != 0)
        return false;
    return std::equal(other.m_data->marks(), other.m_data->marks() + 2 * other.size(), m_data->marks());
}

void KSLPath::push_back(const std::string& type, const std::string& name)
{
    Builder builder(size() + 1, getFullPath().size() + type.size() + name.size() + 2);
    builder.appendRange(*this, 0, size());
    builder.append(type, name);
    *this = builder.take();
}

void KSLPath::push_back(const std::string& component)
{
    *this = KSLPath(*this, component);
}

void KSLPath::pop_back()
{
    if (!isRoot())
        *this = getParentObject();
}

// Paths are equal as their texts are.
bool KSLPath::operator==(const KSLPath& other) const
{
    if (m_data == other.m_data)
        return true;
    return getFullPath() == other.getFullPath();
}

bool KSLPath::operator<(const KSLPath& other) const
{
    // UTF-8 byte order is code point order, component by component; a shorter
    // path that is a prefix sorts first.
    if (m_data == other.m_data)
        return false;
    const std::size_t common = std::min(size(), other.size());
    // Components that lie, with equal marks, wholly within the texts' equal
    // start are equal: siblings and cousins are compared from where they
    // differ, not from the root.
    const std::string& text = m_data ? m_data->text : rootText();
    const std::string& otherText = other.m_data ? other.m_data->text : rootText();
    const std::size_t equal = static_cast<std::size_t>(
        std::mismatch(text.begin(), text.begin() + static_cast<std::ptrdiff_t>(std::min(text.size(), otherText.size())),
                      otherText.begin())
            .first
        - text.begin());
    std::size_t first = 0;
    while (first < common && componentEnd(first) <= equal && componentEnd(first) == other.componentEnd(first)
           && typeEnd(first) == other.typeEnd(first))
        ++first;
    for (std::size_t i = first; i < common; ++i) {
        if (const int order = typeView(i).compare(other.typeView(i)))
            return order < 0;
        if (const int order = nameView(i).compare(other.nameView(i)))
            return order < 0;
    }
    return size() < other.size();
}

} // namespace zel
