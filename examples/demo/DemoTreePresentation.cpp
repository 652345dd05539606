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

std::string DemoTreePresentation::tip(const zel::KSLPath& path, const zel::TreeAndLeafReadModel* model)
{
    const std::string description = model->hasParameter(path, "Variable Description")
                                        ? model->getParameterValue(path, "Variable Description")
                                        : std::string();
    return description.empty() ? path.getLastType() + ": " + path.getLastName() : description;
}
