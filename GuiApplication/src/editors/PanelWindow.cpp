#include <zel/PanelWindow.h>

#include <zel/KSLObjectWidget.h>
#include <zel/ZELFontMetrics.h>

#include <QCloseEvent>
#include <QFontMetrics>
#include <QKeyEvent>

namespace {
const int c_widthMargin = 70;
const int c_freeMaximumWidth = 32767;
} // namespace

PanelWindow::PanelWindow(QWidget* parent, const char* name, Qt::WindowFlags flags, bool fixedWidth)
    : WorkspaceWindow(parent, name, flags)
    , m_fixedWidth(fixedWidth)
{
}

PanelWindow::~PanelWindow() = default;

void PanelWindow::setWidget(KSLObjectWidget* widget)
{
    if (widget == m_widget)
        return;
    delete m_widget.data();
    setCentralWidget(widget); // re-parents it to the window
    if (widget)
        widget->show();
    m_widget = widget;
}

KSLObjectWidget* PanelWindow::getWidget() const
{
    return m_widget;
}

int PanelWindow::getPixelWidthOf(int characters) const
{
    return int(ZELFontMetrics::maxWidth(font())) * characters + c_widthMargin;
}

void PanelWindow::setCharWidth(int characters)
{
    if (characters == 0) {
        m_charWidth = -1;
        setMinimumWidth(0);
        setMaximumWidth(c_freeMaximumWidth);
        return;
    }
    m_charWidth = characters;
    applyCharWidth();
}

void PanelWindow::applyCharWidth()
{
    const int target = getPixelWidthOf(m_charWidth);
    if (width() == target)
        return;
    // Fixing the width alone is not a resize to Qt: once the width is freed
    // again, the next show would shrink the window to its natural size.
    if (m_fixedWidth)
        setFixedWidth(target);
    resize(target, height());
}

void PanelWindow::setCharHeight(int lines)
{
    if (lines == 0) {
        m_lineCount = -1;
        return;
    }
    m_lineCount = lines;
    applyCharHeight();
    if (m_showAfterResize)
        show();
}

void PanelWindow::applyCharHeight()
{
    const int target = QFontMetrics(font()).height() * m_lineCount;
    if (height() != target)
        resize(width(), target);
}

QString PanelWindow::getHelpId() const
{
    return m_widget ? m_widget->getHelpId() : QString();
}

void PanelWindow::closeEvent(QCloseEvent* e)
{
    WorkspaceWindow::closeEvent(e);
    emit closingPanelWindow();
}

// Escape hides a floating window without closing it.
void PanelWindow::keyPressEvent(QKeyEvent* event)
{
    if (isWindow() && event->key() == Qt::Key_Escape) {
        event->accept();
        hide();
        return;
    }
    WorkspaceWindow::keyPressEvent(event);
}

// The window is resized to its characters and lines in the new font while hidden.
void PanelWindow::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::FontChange) {
        const bool wasShown = !isHidden();
        if (wasShown)
            hide();
        m_showAfterResize = wasShown;
        if (m_charWidth > 0)
            applyCharWidth();
        if (m_lineCount > 0)
            applyCharHeight();
        if (wasShown)
            show();
    }
    WorkspaceWindow::changeEvent(event);
}
