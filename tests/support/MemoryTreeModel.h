#pragma once

#include <zel/TreeAndLeafReadModel.h>

#include <map>
#include <string>
#include <unordered_map>
#include <vector>

// An in-memory tree model for tests: objects with text parameters, children in
// the order they were added (or rearranged), and a notify trigger. Changes do
// not notify by themselves; notifyChange() tells the observers, as the engine
// model does after a batch of commands.
class MemoryTreeModel : public zel::TreeAndLeafReadModel
{
public:
    using Parameters = std::map<std::string, std::string>;

    MemoryTreeModel();

    // Appends the object as the last child of its parent, which must exist.
    // An object already there keeps its place and gets the parameters added.
    void add(const std::string& path, const Parameters& parameters = {});
    // Adds each path, parents before children.
    void addAll(const std::vector<std::string>& paths);
    // The object and everything below it.
    void remove(const std::string& path);
    // Puts the children of parent in the order of names ("TYPE:name" components);
    // children not named keep their order after them.
    void reorder(const std::string& parent, const std::vector<std::string>& names);
    void setParameter(const std::string& path, const std::string& name, const std::string& value);
    void removeParameter(const std::string& path, const std::string& name);
    // Lists child under parent without making it an object: an inconsistent model.
    void listStrayChild(const std::string& parent, const std::string& child);

    void notifyChange(); // notify(TreeModelChange())
    int childQueries() const { return m_childQueries; } // child queries so far
    // Whether getChildObjects answers, as the engine model does: each child by
    // its last component with its has-children flag. Off: it answers false.
    void setAnswersChildObjects(bool on) { m_answersChildObjects = on; }
    // Whether getObjectsWithNewChildren names the objects whose children were
    // added, removed or rearranged since the last notifyChange, as the engine
    // model does. Off: it answers false.
    void setKeepsNewChildren(bool on) { m_keepsNewChildren = on; }

    bool hasObject(const zel::KSLPath& path) const override;
    void getChildObjectPaths(const zel::KSLPath& path, PathVector& out) const override;
    bool hasChildObjects(const zel::KSLPath& path) const override;
    bool getChildObjects(const zel::KSLPath& path, std::vector<ChildObject>& out) const override;
    void getChildObjectNamesByType(const zel::KSLPath& path, const std::string& type,
                                   std::vector<std::string>& out) const override;
    void getChildObjectPathsByType(const zel::KSLPath& path, const std::string& type, PathVector& out) const override;
    using zel::TreeAndLeafReadModel::getParameterValue;
    using zel::TreeAndLeafReadModel::hasParameter;
    bool hasParameter(const zel::KSLPath& objectPath, const std::string& name) const override;
    std::string getParameterValue(const zel::KSLPath& objectPath, const std::string& name) const override;
    void getParameterNames(const zel::KSLPath& objectPath, std::vector<std::string>& out) const override;
    bool getObjectsWithNewChildren(PathVector& out) const override;

private:
    struct Node
    {
        PathVector children;
        std::vector<const Node*> childNodes; // the children's own, in the same order
        Parameters parameters;
        bool isObject = true;
    };

    Node& node(const std::string& path); // fails the test program when missing
    const Node* find(const zel::KSLPath& path) const;
    void forget(const zel::KSLPath& path);
    void noteNewChildren(const zel::KSLPath& parent);

    std::unordered_map<std::string, Node> m_nodes; // by full path, the root ("/") included
    mutable int m_childQueries = 0;
    bool m_answersChildObjects = false;
    bool m_keepsNewChildren = false;
    PathVector m_newChildren; // of these objects since the last notifyChange
    bool m_newChildrenKnown = true; // m_newChildren holds every one of them
};
