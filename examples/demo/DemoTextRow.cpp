/*
 * A labelled line edit whose text is the row's value as it stands, reported on each edit and again
 * when editing finishes.
 */
#include "DemoTextRow.h"

#include <QLineEdit>

DemoTextRow::DemoTextRow(QWidget* parent, const QString& name, const QString& objectPath)
    : FullParamWgt(parent, nullptr, objectPath) // names may be non-Latin-1: set as QString below
    , m_edit(new QLineEdit(this))
{
    setName(name);
    setObjectName(name);
    setLabel(name);
    setEditor(m_edit);
    // textEdited fires for the user's typing but not for setText, so doSetValue triggers no report
    // through this connection.
    connect(m_edit, &QLineEdit::textEdited, this, qOverload<const QString&>(&DemoTextRow::valueChange));
    connect(m_edit, &QLineEdit::editingFinished, this, &DemoTextRow::emitValueChange);
}

QString DemoTextRow::getValue() const
{
    return m_edit->text();
}

bool DemoTextRow::doSetValue(const QString& value)
{
    m_edit->setText(value);
    return true;
}
