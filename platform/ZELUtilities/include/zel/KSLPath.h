#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace zel {

// The path of a KSL object, "/TYPE:name/TYPE:name", as UTF-8 text.
//
// A component without a name ("/UNIT SYSTEM") is a singleton: its name is its
// type, and it prints as the bare type. The empty path and "/" are both the
// root, whose full path is "/". Paths order component by component, type then
// name, so an object sorts directly before all of its descendants.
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

    // The normalised text: "/" for the root, singletons as their bare type.
    const std::string& getFullPath() const { return m_fullPath; }

    std::size_t size() const { return m_components.size(); }
    std::size_t numComponent() const { return size(); }
    bool isRoot() const { return m_components.empty(); }

    // Component i counts from the root; out-of-range indexes give "".
    const std::string& getType(std::size_t i) const;
    const std::string& getName(std::size_t i) const;
    const std::string& getLastType() const;
    const std::string& getLastName() const;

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

    bool operator==(const KSLPath& other) const { return m_fullPath == other.m_fullPath; }
    bool operator!=(const KSLPath& other) const { return !(*this == other); }
    bool operator<(const KSLPath& other) const;
    bool operator>(const KSLPath& other) const { return other < *this; }
    bool operator<=(const KSLPath& other) const { return !(other < *this); }
    bool operator>=(const KSLPath& other) const { return !(*this < other); }

private:
    static Component parseComponent(const std::string& text);
    static Component parseComponent(const std::string& text, std::size_t begin, std::size_t end); // of text[begin, end)
    void rebuildFullPath();

    std::vector<Component> m_components;
    std::string m_fullPath = "/";
};

} // namespace zel
