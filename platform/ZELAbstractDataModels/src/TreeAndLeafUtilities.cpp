/*
 * Writes a model as KSL text by recursion. treeToKSL starts at the children of the empty path, so
 * the root gets no lines of its own, and writeObject appends each object to one shared vector,
 * nested objects between their parent's header and END. The recursion ends only if the model lists
 * no object below itself.
 */
#include <zel/TreeAndLeafUtilities.h>

#include <zel/TreeAndLeafReadModel.h>

namespace zel::TreeAndLeafUtilities {

namespace {

void writeObject(const TreeAndLeafReadModel& model, const KSLPath& path, std::size_t level,
                 std::vector<std::string>& lines)
{
    // At level 1 the header and END get two blanks and the parameters four, in line with the
    // headers of child objects.
    const std::string indent(2 * level, ' ');
    lines.push_back(indent + path.getLastType() + ':' + (path.isSingleton() ? std::string() : path.getLastName()) + '\n');

    std::vector<std::string> names;
    model.getParameterNames(path, names);
    for (const std::string& name : names)
        lines.push_back(indent + "  " + name + " = " + model.getParameterValue(path, name) + '\n');

    TreeAndLeafReadModel::PathVector children;
    model.getChildObjectPaths(path, children);
    for (const KSLPath& child : children)
        writeObject(model, child, level + 1, lines);
    lines.push_back(indent + "END\n");
}

} // namespace

std::vector<std::string> treeToKSL(const TreeAndLeafReadModel& model)
{
    std::vector<std::string> lines;
    TreeAndLeafReadModel::PathVector topLevel;
    model.getChildObjectPaths(KSLPath(), topLevel);
    for (const KSLPath& object : topLevel)
        writeObject(model, object, 0, lines);
    return lines;
}

} // namespace zel::TreeAndLeafUtilities
