#include <zel/PrintEditor.h>

PrintEditor::PrintEditor(QWidget* parent, const char* name)
    : KSLObjectEditor(parent, name, QString(), false, QStringLiteral(">print"), false, true)
{
    setType(QStringLiteral("HARDCOPY"));
    setName(QStringLiteral("HARDCOPY"));
}

PrintEditor::~PrintEditor() = default;
