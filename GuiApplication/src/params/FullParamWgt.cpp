/*
 * Lays out one parameter row: a fixed-width label box, an editor slot that takes the spare width,
 * and a small extension area. The constructor builds the frame with both slots empty; setEditor
 * and setExtension fill them later and keep plain pointers, which the enabling code then uses.
 * Reading and writing a value are stubs here. The path getters derive the object's path from the
 * row's own path or, failing that, from an enclosing editor.
 */
#include <zel/FullParamWgt.h>

#include <zel/FixedWidthBox.h>
#include <zel/QStringUtils.h>

#include "core/LabelWidth.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>
#include <QVariant>

namespace {

constexpr int c_extensionSize = 25;
constexpr int c_rowSpacing = 6;

} // namespace

FullParamWgt::FullParamWgt(QWidget* parent, const char* name, QString objectPath)
    : ParamWgt(parent, name, std::move(objectPath))
    , m_labelBox(new FixedWidthBox(this))
    , m_label(new QLabel(m_labelBox))
    , m_editorLayout(new QHBoxLayout)
    , m_extensionArea(new QWidget(this))
    , m_extensionLayout(new QBoxLayout(QBoxLayout::LeftToRight, m_extensionArea))
{
    m_labelBox->setCharWidth(zel::LabelWidth::configured());
    if (name)
        m_label->setText(QString::fromLatin1(name));

    // The area keeps its 25 x 25 room even while empty, so the editor's width does not depend on
    // whether an extension is set.
    m_extensionArea->setFixedSize(c_extensionSize, c_extensionSize);
    m_extensionLayout->setContentsMargins(0, 0, 0, 0);
    m_extensionLayout->setSpacing(0);

    auto* row = new QHBoxLayout;
    row->setSpacing(c_rowSpacing);
    paramLayout()->addLayout(row, 0);
    row->addWidget(m_labelBox, 0);
    row->addLayout(m_editorLayout, 1);
    row->addWidget(m_extensionArea, 0);
}

FullParamWgt::~FullParamWgt()
{
    // Editor and extension die with the QWidget part, after this row's own
    // part: a focused editor's last signals (editingFinished) must not reach it.
    if (m_editor)
        disconnect(m_editor, nullptr, this, nullptr);
    // This also drops the destroyed connection made in setExtension, so extDestroyed cannot run on
    // a half-destroyed row.
    if (m_extension)
        disconnect(m_extension, nullptr, this, nullptr);
}

QString FullParamWgt::getValue() const
{
    return QString();
}

bool FullParamWgt::doSetValue(const QString& /*value*/)
{
    return false;
}

void FullParamWgt::setLabel(const QString& text)
{
    m_label->setText(text);
}

QString FullParamWgt::label() const
{
    return m_label->text();
}

void FullParamWgt::setLabelWidth(int chars)
{
    m_labelBox->setCharWidth(chars);
}

// The built-in label is only hidden and keeps its text, so label() still returns it.
void FullParamWgt::setLabelWidget(QWidget* widget)
{
    if (!widget)
        return;
    m_label->hide();
    if (widget->parent() != m_labelBox)
        widget->setParent(m_labelBox); // the box lays it out
    m_labelWidget = widget;
}

void FullParamWgt::setEditor(QWidget* editor)
{
    if (!editor)
        return;
    if (editor->parentWidget() && editor->parentWidget() != this)
        editor->setParent(this);
    m_editorLayout->addWidget(editor, 0);
    // A frame around inputs, or a label, takes no focus and shows no input of
    // its own: Tab stops on the inputs it holds (the shown ones), never on it.
    if (editor->focusPolicy() != Qt::NoFocus)
        editor->setFocusPolicy(Qt::StrongFocus);
    setFocusProxy(editor);
    m_editor = editor;
}

void FullParamWgt::setEditorEnabled(bool p_isEnabled)
{
    if (m_editor)
        m_editor->setEnabled(p_isEnabled);
}

void FullParamWgt::setExtension(QWidget* widget)
{
    if (m_extension && widget != m_extension) {
        // Without this, deleting the replaced widget later would run extDestroyed and clear the
        // pointer to its successor.
        disconnect(m_extension, &QObject::destroyed, this, &FullParamWgt::extDestroyed);
        m_extensionLayout->removeWidget(m_extension);
    }
    if (!widget)
        return;
    connect(widget, &QObject::destroyed, this, &FullParamWgt::extDestroyed, Qt::UniqueConnection);
    // Only the first extension, or the first after one was destroyed, resets the width:
    // setExtensionWidth(60) called before it falls back to 25, but called after it survives a
    // replacement.
    if (!m_extension)
        m_extensionArea->setFixedWidth(c_extensionSize);
    m_extension = widget;
    if (widget->parentWidget() && widget->parentWidget() != m_extensionArea)
        widget->setParent(m_extensionArea);
    m_extensionLayout->addWidget(widget, 0);
    widget->setFocusPolicy(Qt::NoFocus);
}

void FullParamWgt::extDestroyed()
{
    m_extension = nullptr;
}

// Acts on the area, so it also holds for an extension added later.
void FullParamWgt::setExtensionEnabled(bool p_isEnabled)
{
    m_extensionArea->setEnabled(p_isEnabled);
}

void FullParamWgt::setExtensionWidth(int width)
{
    m_extensionArea->setFixedWidth(width);
}

void FullParamWgt::setExtensionHeight(int height)
{
    m_extensionArea->setFixedHeight(height);
}

void FullParamWgt::setExtensionOrientation(bool leftToRight)
{
    m_extensionLayout->setDirection(leftToRight ? QBoxLayout::LeftToRight : QBoxLayout::TopToBottom);
}

void FullParamWgt::setEditorWidth(int /*width*/) {}

// Call this after setExtension: an empty area is hidden, and setExtension does not show it again.
void FullParamWgt::useMinimalGui()
{
    paramLayout()->setContentsMargins(0, 0, 0, 0);
    m_labelBox->setCharWidth(0);
    m_labelBox->hide();
    if (!m_extension)
        m_extensionArea->hide();
}

// The parts follow the row: enabling the row also undoes an earlier
// setEditorEnabled(false) or setExtensionEnabled(false).
void FullParamWgt::changeEvent(QEvent* event)
{
    ParamWgt::changeEvent(event);
    if (event->type() == QEvent::EnabledChange)
        enableParts();
}

// Runs on disabling too. There setEnabled(true) only clears a part's own disabled flag; the part
// stays disabled until the row is enabled.
void FullParamWgt::enableParts()
{
    // The casts give the braced list a single element type, which the loop needs.
    for (QWidget* part : {static_cast<QWidget*>(m_labelBox), static_cast<QWidget*>(m_label), m_labelWidget,
                          m_extensionArea, m_editor, m_extension}) {
        if (part)
            part->setEnabled(true);
    }
}

QString FullParamWgt::getObjectPath() const
{
    if (getPath() != QLatin1Char('/') + getName())
        return QStringUtils::splitRelativePathName(getPath()).first;
    // A path of just "/" plus the name holds no object, so the nearest ancestor of this class
    // supplies it through its "path" property; with no such ancestor the result is empty.
    for (QObject* ancestor = parent(); ancestor; ancestor = ancestor->parent()) {
        if (ancestor->inherits("KSLObjectEditor"))
            return ancestor->property("path").toString();
    }
    return QString();
}

// For the name "gain", the object paths "/obj" and "/obj/" both give "/obj/gain", and an empty one
// gives "/gain".
QString FullParamWgt::getParameterPath() const
{
    QString path = getObjectPath();
    if (!path.endsWith(QLatin1Char('/')))
        path += QLatin1Char('/');
    return path + getName();
}
