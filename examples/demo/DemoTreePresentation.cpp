#include "DemoTreePresentation.h"

#include <zel/TreeAndLeafReadModel.h>
#include <zel/TreeView.h>

const std::string DemoTreePresentation::c_changed = "changed";

std::string DemoTreePresentation::formatCode(const zel::KSLPath& path, const zel::TreeAndLeafReadModel*)
{
    if (m_changed.contains(QString::fromStdString(path.getFullPath())))
        return c_changed;
    return path.isSingleton() ? TreeView::c_nonEdit : std::string();
}

namespace {

// "TYPE: name", a singleton's type alone.
std::string typeAndName(const zel::KSLPath& path)
{
    return path.isSingleton() ? path.getLastType() : path.getLastType() + ": " + path.getLastName();
}

} // namespace

// A parameter row's path ends in the parameter's name: its tip names the
// parameter and its object, never the name twice.
std::string DemoTreePresentation::tip(const zel::KSLPath& path, const zel::TreeAndLeafReadModel* model)
{
    if (!path.isRoot() && !model->hasObject(path) && model->hasObject(path.getParentObject()))
        return path.getLastType() + " of " + typeAndName(path.getParentObject());
    const std::string description = model->hasParameter(path, "Variable Description")
                                        ? model->getParameterValue(path, "Variable Description")
                                        : std::string();
    return description.empty() ? typeAndName(path) : description;
}
