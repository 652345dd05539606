/*
 * Builds the parameter rows that a colouring object's editor needs. The range group is created
 * before it knows which object it belongs to, so it finds that out when shown, by climbing to the
 * editor around it; the colour row gets its object path directly.
 */
#include "DemoColouringRows.h"

#include <zel/ColourParamWgt.h>
#include <zel/KSLObjectEditor.h>
#include <zel/VariableParamWgtGroup.h>

namespace DemoColouring {

namespace {

// Looks up local ranges on the object its editor edits.
class RangeGroup : public VariableParamWgtGroup
{
public:
    explicit RangeGroup(QWidget* parent)
        : VariableParamWgtGroup(true, "Colour Variable", "Colour Range", parent, "Colouring", false, true,
                                QStringLiteral("wall"), true, true, QString())
    {
    }

protected:
    void showEvent(QShowEvent* event) override
    {
        VariableParamWgtGroup::showEvent(event);
        for (QWidget* above = parentWidget(); above; above = above->parentWidget()) {
            auto* editor = qobject_cast<KSLObjectEditor*>(above);
            if (!editor)
                continue;
            // The path is compared so that showing the group again for the same object does not
            // update its range anew; if no editor is found above, nothing happens.
            if (editor->getPath() != m_path) {
                m_path = editor->getPath();
                setObjectPath(m_path);
                updateRange(QString());
            }
            return;
        }
    }

private:
    // The path last handed to the group; empty until the first show inside an editor.
    QString m_path;
};

} // namespace

const QStringList& rangeGroupParameters()
{
    static const QStringList names{QStringLiteral("Colour Range"), QStringLiteral("Min"), QStringLiteral("Max"),
                                   QStringLiteral("Value List"), QStringLiteral("Colour Variable Boundary Values"),
                                   QStringLiteral("Colour Scale"), QStringLiteral("Colour Map")};
    return names;
}

ParamWgt* createRangeGroup(QWidget* parent)
{
    return new RangeGroup(parent);
}

ParamWgt* createColourRow(QWidget* parent, const QString& parameter, const QString& objectPath)
{
    auto* row = new ColourParamWgt(parent, nullptr, objectPath);
    row->setName(parameter);
    row->setObjectName(parameter);
    row->setLabel(parameter);
    return row;
}

} // namespace DemoColouring
