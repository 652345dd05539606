#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace zel {

// The path of a KSL object, "/TYPE:name/TYPE:name", as UTF-8 text.
//
// A component without a name ("/UNIT SYSTEM") is a singleton: its name is its
// type, and it prints as the bare type. The empty path and "/" are both the
// root, whose full path is "/". Paths order component by component, type then
// name, so an object sorts directly before all of its descendants.
//
// A path is one shared, immutable block: its normalised text and where each
// component's type and name lie in it. Copies share the block (a copy costs a
// pointer and a count), and a change makes a new one; the root has none.
class KSLPath
{
public:
    struct Component
    {
        std::string type;
        std::string name;

        bool isSingleton() const { return name == type; }
    };

    KSLPath() = default;
    explicit KSLPath(const std::string& path);
    // The child of parent named by one component, "TYPE:name" or a bare singleton "TYPE".
    KSLPath(const KSLPath& parent, const std::string& component);
    KSLPath(const KSLPath& other) noexcept;
    KSLPath(KSLPath&& other) noexcept;
    KSLPath& operator=(const KSLPath& other) noexcept;
    KSLPath& operator=(KSLPath&& other) noexcept;
    ~KSLPath();

    // The normalised text: "/" for the root, singletons as their bare type.
    const std::string& getFullPath() const;

    std::size_t size() const;
    std::size_t numComponent() const { return size(); }
    bool isRoot() const { return m_data == nullptr; }

    // Component i counts from the root; out-of-range indexes give "".
    std::string getType(std::size_t i) const { return std::string(typeView(i)); }
    std::string getName(std::size_t i) const { return std::string(nameView(i)); }
    std::string getLastType() const { return isRoot() ? std::string() : getType(size() - 1); }
    std::string getLastName() const { return isRoot() ? std::string() : getName(size() - 1); }
    // The same texts where they lie in the full path, valid while this path lives.
    std::string_view typeView(std::size_t i) const;
    std::string_view nameView(std::size_t i) const;

    // Whether the last component is a singleton; false for the root.
    bool isSingleton() const;

    // The full path text of count components from first on (clipped to the path).
    std::string getSubPath(std::size_t first, std::size_t count) const;
    // The path of the first count components.
    KSLPath getSubObject(std::size_t first, std::size_t count) const;
    // The path with its types only: "/A:x/B:y" gives "/A/B".
    std::string getTypePath() const;

    // The parent object's path; the root's parent is the root.
    KSLPath getParentObject() const;
    std::string getParentPath() const { return getParentObject().getFullPath(); }

    // Whether other lies above this path (its parent object or an ancestor).
    bool isParent(const KSLPath& other) const;

    void push_back(const std::string& type, const std::string& name);
    // One component as text, "TYPE:name" or a bare singleton "TYPE".
    void push_back(const std::string& component);
    // Drops the last component; the root stays the root.
    void pop_back();

    bool operator==(const KSLPath& other) const;
    bool operator!=(const KSLPath& other) const { return !(*this == other); }
    bool operator<(const KSLPath& other) const;
    bool operator>(const KSLPath& other) const { return other < *this; }
    bool operator<=(const KSLPath& other) const { return !(other < *this); }
    bool operator>=(const KSLPath& other) const { return !(*this < other); }

private:
    struct Data;
    class Builder;
    explicit KSLPath(Data* data)
        : m_data(data)
    {
    }
    // Where component i lies: its "/" and the end of its type ("TYPE" of
    // "/TYPE:name"); the component ends where the next one begins.
    std::uint32_t componentBegin(std::size_t i) const;
    std::uint32_t typeEnd(std::size_t i) const;
    std::uint32_t componentEnd(std::size_t i) const;
    bool isSingleton(std::size_t i) const { return typeEnd(i) == componentEnd(i); }
    void release() noexcept;

    Data* m_data = nullptr; // shared, never changed; null: the root
};

} // namespace zel
