#include "DemoEditController.h"

#include "DemoRowTable.h"

#include <zel/EngineInterface.h>
#include <zel/KSLObjectEditor.h>
#include <zel/ParamPanel.h>
#include <zel/QStringUtils.h>

#include <QLayout>

DemoEditController::DemoEditController(EngineInterface* engine)
    : m_engine(engine)
{
}

KSLObjectEditor* DemoEditController::createEditor(const QString& type, const QString& name)
{
    auto* editor = new KSLObjectEditor(getContainer(), (type + QLatin1Char(':') + name).toLatin1().constData());
    editor->setCaptionEnabled(true);

    // The catalogue's parameters, then those only the edited object has.
    ParamMap parameters = m_engine->getParamsForObjectType(type);
    if (!getActiveObject().isEmpty()) {
        for (const auto& parameter : m_engine->getObjectParamsByPath(getActiveObject(), EngineInterface::Cache))
            parameters.insert(parameter);
    }
    auto* panel = new ParamPanel(nullptr, "objectPanel");
    panel->setHelpId(QStringUtils::toTitleCase(type) + QStringLiteral(" Editor:Parameters"));
    DemoRows::addRows(panel, type, parameters);
    editor->addPanel(panel, QStringLiteral("Parameters"), true);

    getContainer()->layout()->addWidget(editor);
    return editor;
}

bool DemoEditController::isEditable(const QString& path)
{
    return !path.isEmpty();
}

void DemoEditController::objectEdited(const QString&)
{
    emit editorShown();
}
