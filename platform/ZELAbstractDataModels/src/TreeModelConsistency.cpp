#include <zel/TreeModelConsistency.h>

#include <zel/TreeAndLeafReadModel.h>

#include <set>

namespace zel {

namespace {

// Checks the children of parent and walks on into the sound ones only: a
// child listed under the wrong parent could lead the walk round in a circle.
void checkChildren(const TreeAndLeafReadModel& model, const KSLPath& parent, std::vector<std::string>& problems)
{
    TreeAndLeafReadModel::PathVector children;
    model.getChildObjectPaths(parent, children);
    const std::string& parentText = parent.getFullPath();
    if (model.hasChildObjects(parent) == children.empty())
        problems.push_back("hasChildObjects of " + parentText + " disagrees with its list of children");

    std::set<KSLPath> seen;
    for (const KSLPath& child : children) {
        const std::string& childText = child.getFullPath();
        if (child.getParentObject() != parent) {
            problems.push_back(childText + " is listed as a child of " + parentText + " but its parent is " +
                               child.getParentPath());
            continue;
        }
        if (!seen.insert(child).second) {
            problems.push_back(childText + " is listed twice as a child of " + parentText);
            continue;
        }
        if (!model.hasObject(child)) {
            problems.push_back(childText + " is listed as a child of " + parentText + " but does not exist");
            continue;
        }
        checkChildren(model, child, problems);
    }
}

} // namespace

std::vector<std::string> testTreeModelConsistency(const TreeAndLeafReadModel& model)
{
    std::vector<std::string> problems;
    checkChildren(model, KSLPath(), problems);
    return problems;
}

} // namespace zel
