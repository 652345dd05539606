/*
 * Keeps a tree in a hash map from full path to node, so a lookup needs no walk from the root. Each
 * node lists its children twice, as paths and as pointers to their nodes, and every edit of a
 * child list must change both in step. Such edits also note the parent, and the notes last until
 * notifyChange has told the observers. Queries on an unknown path add nothing, or return false or
 * an empty value, while edits that go through node() stop the program.
 */
#include "MemoryTreeModel.h"

#include <zel/TreeModelChange.h>

#include <QtGlobal>

#include <algorithm>

MemoryTreeModel::MemoryTreeModel()
{
    m_nodes.emplace(zel::KSLPath().getFullPath(), Node());
}

void MemoryTreeModel::add(const std::string& path, const Parameters& parameters)
{
    const zel::KSLPath object(path);
    Q_ASSERT_X(!object.isRoot(), "MemoryTreeModel::add", "the root is always there");
    auto existing = m_nodes.find(object.getFullPath());
    // An entry made by listStrayChild counts as missing here, so it is listed under its parent and
    // becomes a real object.
    if (existing == m_nodes.end() || !existing->second.isObject) {
        Node& parent = node(object.getParentObject().getFullPath()); // stays where it is while nodes are added
        parent.children.push_back(object);
        noteNewChildren(object.getParentObject());
        // Assigning over a stray entry keeps its address, so pointers to it in childNodes stay
        // valid. A plain emplace would leave isObject false.
        existing = m_nodes.insert_or_assign(object.getFullPath(), Node()).first;
        parent.childNodes.push_back(&existing->second);
    }
    // A parameter of the same name is overwritten, and the others stay.
    for (const auto& [name, value] : parameters)
        existing->second.parameters[name] = value;
}

void MemoryTreeModel::addAll(const std::vector<std::string>& paths)
{
    for (const std::string& path : paths)
        add(path);
}

void MemoryTreeModel::remove(const std::string& path)
{
    const zel::KSLPath object(path);
    Node& parent = node(object.getParentObject().getFullPath());
    noteNewChildren(object.getParentObject());
    // Runs from the back so that erasing does not shift the entries still to be checked; a child
    // listed twice loses both places.
    for (std::size_t i = parent.children.size(); i-- > 0;) {
        if (parent.children[i] == object) {
            parent.children.erase(parent.children.begin() + static_cast<std::ptrdiff_t>(i));
            parent.childNodes.erase(parent.childNodes.begin() + static_cast<std::ptrdiff_t>(i));
        }
    }
    // Comes after the parent's pointers are gone, since it destroys the nodes they point to.
    forget(object);
}

void MemoryTreeModel::forget(const zel::KSLPath& path)
{
    const auto found = m_nodes.find(path.getFullPath());
    if (found == m_nodes.end())
        return;
    // A copy, because erasing the node destroys its own list before the recursion has used it.
    const PathVector children = found->second.children;
    m_nodes.erase(found);
    for (const zel::KSLPath& child : children)
        forget(child);
}

void MemoryTreeModel::reorder(const std::string& parent, const std::vector<std::string>& names)
{
    Node& object = node(parent);
    noteNewChildren(zel::KSLPath(parent));
    PathVector& children = object.children;
    PathVector ordered;
    std::vector<const Node*> orderedNodes;
    for (const std::string& name : names) {
        zel::KSLPath child(parent);
        child.push_back(name);
        const auto found = std::find(children.begin(), children.end(), child);
        Q_ASSERT_X(found != children.end(), "MemoryTreeModel::reorder", "no such child");
        // Found by offset before either erase, which would invalidate the iterators. Both lists
        // therefore lose the same position.
        const auto at = object.childNodes.begin() + (found - children.begin());
        ordered.push_back(*found);
        orderedNodes.push_back(*at);
        children.erase(found);
        object.childNodes.erase(at);
    }
    // Only the children not named are left by now. With children a, b, c and names c, a the result
    // is c, a, b.
    ordered.insert(ordered.end(), children.begin(), children.end());
    orderedNodes.insert(orderedNodes.end(), object.childNodes.begin(), object.childNodes.end());
    children = std::move(ordered);
    object.childNodes = std::move(orderedNodes);
}

void MemoryTreeModel::setParameter(const std::string& path, const std::string& name, const std::string& value)
{
    node(path).parameters[name] = value;
}

void MemoryTreeModel::removeParameter(const std::string& path, const std::string& name)
{
    node(path).parameters.erase(name);
}

void MemoryTreeModel::listStrayChild(const std::string& parent, const std::string& child)
{
    Node& object = node(parent);
    noteNewChildren(zel::KSLPath(parent));
    object.children.push_back(zel::KSLPath(child));
    Node stray;
    stray.isObject = false;
    // The entry is marked as no object, so hasObject denies a child that the parent's list shows.
    // If the path is already in the map, emplace leaves that node unchanged.
    object.childNodes.push_back(&m_nodes.emplace(zel::KSLPath(child).getFullPath(), stray).first->second);
}

void MemoryTreeModel::notifyChange()
{
    // Observers are told before the notes are cleared, so they can still ask
    // getObjectsWithNewChildren during the call.
    notify(zel::TreeModelChange());
    m_newChildren.clear();
    m_newChildrenKnown = true;
}

// Children are mostly added one parent's after another: each parent is kept
// once in a row. Beyond a few thousand, they are no longer kept.
void MemoryTreeModel::noteNewChildren(const zel::KSLPath& parent)
{
    // Only the last entry is compared, so edits under A, A, B, A are kept as A, B, A and a parent
    // can appear twice.
    if (!m_newChildrenKnown || (!m_newChildren.empty() && m_newChildren.back() == parent))
        return;
    // A cut-off list would miss parents, so it is dropped whole and getObjectsWithNewChildren
    // answers false until the next notifyChange.
    if (m_newChildren.size() >= 4096) {
        m_newChildrenKnown = false;
        m_newChildren.clear();
        return;
    }
    m_newChildren.push_back(parent);
}

bool MemoryTreeModel::getObjectsWithNewChildren(PathVector& out) const
{
    if (!m_keepsNewChildren || !m_newChildrenKnown)
        return false;
    out.insert(out.end(), m_newChildren.begin(), m_newChildren.end());
    return true;
}

MemoryTreeModel::Node& MemoryTreeModel::node(const std::string& path)
{
    const auto found = m_nodes.find(zel::KSLPath(path).getFullPath());
    Q_ASSERT_X(found != m_nodes.end(), "MemoryTreeModel", "no such object");
    // Q_ASSERT_X does nothing in a build without assertions, and this check keeps such a build
    // from using the end iterator.
    if (found == m_nodes.end())
        qFatal("MemoryTreeModel: no object %s", path.c_str());
    return found->second;
}

const MemoryTreeModel::Node* MemoryTreeModel::find(const zel::KSLPath& path) const
{
    const auto found = m_nodes.find(path.getFullPath());
    return found == m_nodes.end() ? nullptr : &found->second;
}

bool MemoryTreeModel::hasObject(const zel::KSLPath& path) const
{
    const Node* found = find(path);
    return found && found->isObject;
}

void MemoryTreeModel::getChildObjectPaths(const zel::KSLPath& path, PathVector& out) const
{
    // Counted even when the path is unknown. hasChildObjects and the queries by type are not
    // counted.
    ++m_childQueries;
    if (const Node* found = find(path))
        out.insert(out.end(), found->children.begin(), found->children.end());
}

bool MemoryTreeModel::hasChildObjects(const zel::KSLPath& path) const
{
    const Node* found = find(path);
    return found && !found->children.empty();
}

bool MemoryTreeModel::getChildObjects(const zel::KSLPath& path, std::vector<ChildObject>& out) const
{
    // False means the question is not answered, and it is not counted. An unknown path is answered
    // with true and no children.
    if (!m_answersChildObjects)
        return false;
    ++m_childQueries;
    const Node* found = find(path);
    if (!found)
        return true;
    // Length of the parent's path and the slash after it, cut off to leave the last component: for
    // "/A:b" it is 5, which turns "/A:b/C:d" into "C:d". The root's path is the slash itself, so
    // 1.
    const std::size_t prefix = path.isRoot() ? 1 : path.getFullPath().size() + 1;
    out.reserve(out.size() + found->children.size());
    for (std::size_t i = 0; i < found->children.size(); ++i)
        out.push_back({found->children[i].getFullPath().substr(prefix), !found->childNodes[i]->children.empty()});
    return true;
}

void MemoryTreeModel::getChildObjectNamesByType(const zel::KSLPath& path, const std::string& type,
                                                std::vector<std::string>& out) const
{
    if (const Node* found = find(path)) {
        for (const zel::KSLPath& child : found->children) {
            if (child.getLastType() == type)
                out.push_back(child.getLastName());
        }
    }
}

void MemoryTreeModel::getChildObjectPathsByType(const zel::KSLPath& path, const std::string& type,
                                                PathVector& out) const
{
    if (const Node* found = find(path)) {
        for (const zel::KSLPath& child : found->children) {
            if (child.getLastType() == type)
                out.push_back(child);
        }
    }
}

bool MemoryTreeModel::hasParameter(const zel::KSLPath& objectPath, const std::string& name) const
{
    const Node* found = find(objectPath);
    return found && found->parameters.count(name) > 0;
}

std::string MemoryTreeModel::getParameterValue(const zel::KSLPath& objectPath, const std::string& name) const
{
    const Node* found = find(objectPath);
    // A missing object, a missing parameter and an empty value all read as an empty string;
    // hasParameter tells them apart.
    if (!found)
        return std::string();
    const auto parameter = found->parameters.find(name);
    return parameter == found->parameters.end() ? std::string() : parameter->second;
}

void MemoryTreeModel::getParameterNames(const zel::KSLPath& objectPath, std::vector<std::string>& out) const
{
    if (const Node* found = find(objectPath)) {
        for (const auto& [name, value] : found->parameters)
            out.push_back(name);
    }
}
