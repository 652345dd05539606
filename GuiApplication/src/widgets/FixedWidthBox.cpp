/*
 * Holds child widgets side by side without margins, at a width counted in characters of the
 * current font. The width is worked out again when the font changes, and a count of 0 frees it.
 */
#include <zel/FixedWidthBox.h>

#include <zel/ZELFontMetrics.h>

#include <QChildEvent>
#include <QHBoxLayout>

namespace {
constexpr int c_freeWidth = 32767;
} // namespace

FixedWidthBox::FixedWidthBox(QWidget* parent, const char* name)
    : QWidget(parent)
{
    setObjectName(QString::fromLatin1(name));
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
}

FixedWidthBox::~FixedWidthBox() = default;

void FixedWidthBox::setCharWidth(int chars)
{
    if (chars == 0) {
        // A negative count marks the width as free, which makes updateWidth return early on later
        // font changes.
        m_charWidth = -1;
        setMinimumWidth(0);
        setMaximumWidth(c_freeWidth);
        return;
    }
    m_charWidth = chars;
    if (chars > 0)
        updateWidth();
}

void FixedWidthBox::updateWidth()
{
    if (m_charWidth < 0)
        return;
    const int wanted = int(ZELFontMetrics::maxWidth(font())) * m_charWidth;
    // The width is set only when it differs, which spares a needless new layout. With a widest
    // character of 9 and 10 characters, all three must be 90.
    if (width() != wanted || minimumWidth() != wanted || maximumWidth() != wanted)
        setFixedWidth(wanted);
}

void FixedWidthBox::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::FontChange)
        updateWidth();
    QWidget::changeEvent(event);
}

void FixedWidthBox::childEvent(QChildEvent* event)
{
    QWidget::childEvent(event);
    if (event->type() == QEvent::ChildAdded && event->child()->isWidgetType())
        static_cast<QHBoxLayout*>(layout())->addWidget(static_cast<QWidget*>(event->child()), 1);
}
