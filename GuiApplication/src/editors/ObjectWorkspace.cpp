/*
 * Arranges an editor's panels in a vertical splitter or in separate dialog windows and refreshes
 * them together. addPanel both places a panel and registers it for updatePanels, while addWidget
 * just registers and addToLayout just places. The dialogs follow the workspace when it is shown or
 * hidden.
 */
#include <zel/ObjectWorkspace.h>

#include <zel/KSLObjectWidget.h>
#include <zel/PanelWindow.h>

#include <QEvent>
#include <QSplitter>
#include <QVBoxLayout>

ObjectWorkspace::ObjectWorkspace(QWidget* parent, const char* name)
    : QWidget(parent)
    , m_splitter(new QSplitter(Qt::Vertical, this))
{
    setObjectName(QString::fromLatin1(name));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_splitter);
}

ObjectWorkspace::~ObjectWorkspace() = default;

void ObjectWorkspace::addPanel(KSLObjectWidget* widget, bool inDialog)
{
    if (!widget)
        return;
    if (inDialog)
        placeInDialog(widget);
    else
        m_splitter->addWidget(widget);
    m_panels.append(widget);
}

void ObjectWorkspace::addWidget(KSLObjectWidget* widget)
{
    m_panels.append(widget);
}

void ObjectWorkspace::addToLayout(QWidget* widget)
{
    if (widget)
        m_splitter->addWidget(widget);
}

void ObjectWorkspace::placeInDialog(QWidget* widget)
{
    auto* window = new PanelWindow(this, nullptr, Qt::Dialog, false);
    // PanelWindow::setWidget also remembers the panel, which getWidget and getHelpId need; a plain
    // widget merely becomes the central widget.
    if (auto* objectWidget = qobject_cast<KSLObjectWidget*>(widget))
        window->setWidget(objectWidget);
    else if (widget)
        window->setCentralWidget(widget);
    m_windows.append(window);
}

void ObjectWorkspace::updatePanels()
{
    for (const QPointer<KSLObjectWidget>& panel : qAsConst(m_panels)) {
        // The QPointer turns null when a panel is destroyed elsewhere, so the list needs no
        // cleanup.
        if (panel)
            panel->updateKSL();
    }
}

void ObjectWorkspace::showEvent(QShowEvent* event)
{
    // Qt does not show or hide child windows along with their parent, so the dialogs are switched
    // by hand here and in hideEvent.
    for (const QPointer<QWidget>& window : qAsConst(m_windows)) {
        if (window)
            window->show();
    }
    QWidget::showEvent(event);
}

void ObjectWorkspace::hideEvent(QHideEvent* event)
{
    for (const QPointer<QWidget>& window : qAsConst(m_windows)) {
        if (window)
            window->hide();
    }
    QWidget::hideEvent(event);
}

void ObjectWorkspace::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::FontChange)
        updateHeights();
    QWidget::changeEvent(event);
}
