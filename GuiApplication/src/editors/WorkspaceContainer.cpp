/*
 * Shows several workspaces as tabs and reaches them by id. Object workspaces and plain pages are
 * wrapped in holders with one common interface, so refreshing and preferences run through the same
 * loops for both. m_workspaces owns the holders by id, and m_removable maps the removable ones
 * back to their id. Closing takes two steps: a tab's close request is emitted as
 * closeWorkspaceRequested, and removeWorkspace does the actual removal.
 */
#include <zel/WorkspaceContainer.h>

#include <zel/ExpectImpl.h>
#include <zel/ObjectWorkspace.h>
#include <zel/WorkspaceEventHandler.h>
#include <zel/WorkspaceTabWidget.h>
#include <zel/ZELFontMetrics.h>

#include <QEvent>
#include <QPointer>
#include <QVBoxLayout>

// A workspace's page and the road to its refresh and settings.
class WorkspaceContainer::WorkspaceHolder : public WorkspaceEventHandler
{
public:
    // Gives null once the page has been destroyed, so searches must not compare it with a null
    // page.
    virtual QWidget* page() const = 0;
};

// Forwards to the workspace while it exists; after its destruction the calls do nothing.
class WorkspaceContainer::ObjectWorkspaceHolder : public WorkspaceHolder
{
public:
    explicit ObjectWorkspaceHolder(ObjectWorkspace* workspace) : m_workspace(workspace) {}

    QWidget* page() const override { return m_workspace; }
    void updateWorkspace() override
    {
        if (m_workspace)
            m_workspace->updatePanels();
    }
    void readPreferences() override
    {
        if (m_workspace)
            m_workspace->readPreferences();
    }
    void writePreferences() override
    {
        if (m_workspace)
            m_workspace->writePreferences();
    }

private:
    QPointer<ObjectWorkspace> m_workspace;
};

// Pairs a page with a separate handler, which may be null if the page needs no refresh or
// settings.
class WorkspaceContainer::QWidgetWorkspaceHolder : public WorkspaceHolder
{
public:
    QWidgetWorkspaceHolder(QWidget* page, WorkspaceEventHandler* handler) : m_page(page), m_handler(handler) {}

    QWidget* page() const override { return m_page; }
    void updateWorkspace() override
    {
        if (m_handler)
            m_handler->updateWorkspace();
    }
    void readPreferences() override
    {
        if (m_handler)
            m_handler->readPreferences();
    }
    void writePreferences() override
    {
        if (m_handler)
            m_handler->writePreferences();
    }

private:
    QPointer<QWidget> m_page;
    // Not owned and, unlike the page, not tracked: the handler must live as long as this holder
    // can be called.
    WorkspaceEventHandler* m_handler;
};

WorkspaceContainer::WorkspaceContainer(QWidget* parent, const char* name)
    : QWidget(parent)
    , m_tabs(new WorkspaceTabWidget(this, "Workspace Tabs"))
{
    setObjectName(QString::fromLatin1(name));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    // With no tab left the index is -1 and the widget null, which currentTabChange ignores.
    connect(m_tabs, &QTabWidget::currentChanged, this, [this](int index) { currentTabChange(m_tabs->widget(index)); });
    layout->addWidget(m_tabs);
    applyCharWidth();
    m_tabs->addCloseButton();
    connect(m_tabs, &WorkspaceTabWidget::deleteTabRequested, this, &WorkspaceContainer::closeRequestedFor);
}

// The tab widget reports its pages' removal while this object is half destroyed.
WorkspaceContainer::~WorkspaceContainer()
{
    m_tabs->blockSignals(true);
}

void WorkspaceContainer::addWorkspace(const QString& id, QWidget* page, WorkspaceEventHandler* handler,
                                      const QString& label, bool removable)
{
    addHolder(id, std::make_unique<QWidgetWorkspaceHolder>(page, handler), label, removable);
}

void WorkspaceContainer::addWorkspace(const QString& id, ObjectWorkspace* workspace, const QString& label,
                                      bool removable)
{
    addHolder(id, std::make_unique<ObjectWorkspaceHolder>(workspace), label, removable);
}

// The label doubles as the id, so it must be unique among the workspaces.
void WorkspaceContainer::addWorkspace(ObjectWorkspace* workspace, const QString& label, bool removable)
{
    addWorkspace(label, workspace, label, removable);
}

void WorkspaceContainer::addHolder(const QString& id, std::unique_ptr<WorkspaceHolder> holder, const QString& label,
                                   bool removable)
{
    // A reused id would leave the old holder registered under it in the
    // removable map, and removing the old page would unregister the new one.
    const auto existing = m_workspaces.find(id);
    if (!ZEL_EXPECT(existing == m_workspaces.end())) {
        m_removable.erase(existing->second.get());
        m_workspaces.erase(existing);
    }
    // The plain pointer is taken before the move empties holder; it serves as the key in
    // m_removable.
    WorkspaceHolder* added = holder.get();
    m_workspaces[id] = std::move(holder);
    if (removable)
        m_removable[added] = id;
    // The holder is registered before its tab is added, because the first tab becomes current at
    // once and currentTabChange then looks up its id.
    m_tabs->addTab(added->page(), label);
    // Needs the tab in place, since the tab widget finds removable tabs by the page's index.
    if (removable)
        m_tabs->setTabRemovable(added->page());
}

void WorkspaceContainer::showWorkspace(const QString& id)
{
    // An unknown id changes nothing, here and in enableWorkspace.
    const auto found = m_workspaces.find(id);
    if (found != m_workspaces.end())
        m_tabs->setCurrentWidget(found->second->page());
}

void WorkspaceContainer::enableWorkspace(const QString& id, bool enabled)
{
    const auto found = m_workspaces.find(id);
    if (found != m_workspaces.end())
        m_tabs->setTabEnabled(m_tabs->indexOf(found->second->page()), enabled);
}

// Hands back the page, which is taken out of the tabs but not deleted. The result is null for an
// unknown id and for a workspace that was not added as removable.
QWidget* WorkspaceContainer::removeWorkspace(const QString& id)
{
    const auto found = m_workspaces.find(id);
    return found == m_workspaces.end() ? nullptr : removeHolder(found->second.get());
}

bool WorkspaceContainer::removeWorkspace(QWidget* page)
{
    WorkspaceHolder* holder = holderOfPage(page);
    return holder && removeHolder(holder);
}

QWidget* WorkspaceContainer::removeHolder(WorkspaceHolder* holder)
{
    const auto removable = m_removable.find(holder);
    if (removable == m_removable.end())
        return nullptr;
    // Copied, because erasing the map entry below destroys the original string.
    const QString id = removable->second;
    ZEL_EXPECT(m_workspaces.count(id));
    QWidget* page = holder->page();
    m_removable.erase(removable);
    // Keeps the holder alive to the end of the function after it leaves the map.
    std::unique_ptr<WorkspaceHolder> owned;
    const auto registered = m_workspaces.find(id);
    // The id alone is not enough: the entry is dropped only if it still belongs to this holder.
    if (registered != m_workspaces.end() && registered->second.get() == holder) {
        owned = std::move(registered->second);
        m_workspaces.erase(registered);
    }
    // The maps are updated first, so slots that run on the tab change no longer find the removed
    // workspace.
    m_tabs->removePage(page);
    return page;
}

WorkspaceContainer::WorkspaceHolder* WorkspaceContainer::holderOfPage(const QWidget* page) const
{
    // A holder whose page was destroyed also reports null and would otherwise match.
    if (!page)
        return nullptr;
    for (const auto& [id, holder] : m_workspaces) {
        if (holder->page() == page)
            return holder.get();
    }
    return nullptr;
}

// Finds the id from the visible page; empty when there is no tab or the page belongs to no holder.
QString WorkspaceContainer::currentTab() const
{
    const QWidget* page = m_tabs->currentWidget();
    for (const auto& [id, holder] : m_workspaces) {
        if (page && holder->page() == page)
            return id;
    }
    return QString();
}

void WorkspaceContainer::updateWorkspaces()
{
    for (const auto& [id, holder] : m_workspaces)
        holder->updateWorkspace();
}

void WorkspaceContainer::readPreferences()
{
    for (const auto& [id, holder] : m_workspaces)
        holder->readPreferences();
}

void WorkspaceContainer::writePreferences()
{
    for (const auto& [id, holder] : m_workspaces)
        holder->writePreferences();
}

void WorkspaceContainer::setCharWidth(int characters)
{
    // Zero releases the width: -1 makes applyCharWidth return early, and the present width stays.
    m_charWidth = characters == 0 ? -1 : characters;
    applyCharWidth();
}

void WorkspaceContainer::applyCharWidth()
{
    if (m_charWidth <= 0)
        return;
    // The same formula as in PanelWindow: 40 characters of at most 9 pixels give 9 * 40 + 70 =
    // 430.
    const int target = int(ZELFontMetrics::maxWidth(font())) * m_charWidth + 70;
    if (width() != target)
        resize(target, height());
}

void WorkspaceContainer::useBottomTabs(bool bottom)
{
    m_tabs->setTabPosition(bottom ? QTabWidget::South : QTabWidget::North);
}

// Does nothing here; currentTabChange calls it with the id of the tab that became current.
void WorkspaceContainer::workspaceChange(const QString&)
{
}

void WorkspaceContainer::changeEvent(QEvent* event)
{
    // The target width depends on the font's widest character, so it is worked out again.
    if (event->type() == QEvent::FontChange)
        applyCharWidth();
    QWidget::changeEvent(event);
}

void WorkspaceContainer::currentTabChange(QWidget* page)
{
    for (const auto& [id, holder] : m_workspaces) {
        if (page && holder->page() == page) {
            workspaceChange(id);
            return;
        }
    }
}

// Only asks for the closing: the tab stays until removeWorkspace is called. Pages that are unknown
// or not removable are ignored.
void WorkspaceContainer::closeRequestedFor(QWidget* page)
{
    WorkspaceHolder* holder = holderOfPage(page);
    if (!holder)
        return;
    const auto removable = m_removable.find(holder);
    if (removable != m_removable.end())
        emit closeWorkspaceRequested(removable->second);
}
