#include <zel/SimpleParamWgt.h>

#include <zel/ZELFontMetrics.h>

#include <QEvent>
#include <QHBoxLayout>
#include <QVBoxLayout>

SimpleParamWgt::SimpleParamWgt(QWidget* parent, const char* name, QString objectPath)
    : ParamWgt(parent, name, std::move(objectPath))
    , m_editorHolder(new QWidget(this))
{
    auto* holderLayout = new QHBoxLayout(m_editorHolder);
    holderLayout->setContentsMargins(0, 0, 0, 0);
    paramLayout()->addWidget(m_editorHolder);
}

SimpleParamWgt::~SimpleParamWgt()
{
    // The editor dies with the QWidget part: its last signals must not reach this row.
    if (m_editor)
        disconnect(m_editor, nullptr, this, nullptr);
}

void SimpleParamWgt::setEditor(QWidget* editor)
{
    if (!editor)
        return;
    if (editor->parent() != m_editorHolder) {
        editor->setParent(m_editorHolder);
        setFocusProxy(editor);
        m_editorHolder->setFocusProxy(editor);
        m_editorHolder->layout()->addWidget(editor);
    }
    m_editor = editor;
}

void SimpleParamWgt::setLabelWidth(int chars)
{
    m_labelWidth = chars;
    applyEditorWidth();
}

void SimpleParamWgt::applyEditorWidth()
{
    // Without an editor, or before a width was given, there is nothing to size.
    if (m_editor && m_labelWidth > 0)
        m_editor->setFixedWidth(m_labelWidth * int(ZELFontMetrics::maxWidth(font())));
}

void SimpleParamWgt::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::FontChange)
        applyEditorWidth();
    ParamWgt::changeEvent(event);
}
