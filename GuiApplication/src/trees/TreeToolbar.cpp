/*
 * Shows a column of buttons beside a tree view, each running an action on what is selected there.
 * A MenuSource fills it through insertAction, which stores button and action under one name;
 * enabling, running and placing all go by that name. The toolbar attaches itself to the view,
 * which reports selection changes and its own destruction. Sub-menus, separators and toggle states
 * are not supported.
 */
#include <zel/TreeToolbar.h>

#include "trees/ExternalPath.h"

#include <zel/Error.h>
#include <zel/ExpectImpl.h>
#include <zel/MenuSource.h>
#include <zel/NamedToolButton.h>
#include <zel/PathContextAction.h>
#include <zel/StringConversions.h>
#include <zel/TreeView.h>

#include <QVBoxLayout>

#include <algorithm>

namespace zel {

namespace {

constexpr int c_buttonWidth = 25;
constexpr int c_buttonHeight = 28;

} // namespace

// The view may be null: the toolbar can then be filled, but its buttons run nothing.
TreeToolbar::TreeToolbar(::TreeView* view, IconProvider* iconProvider, QWidget* parent, const char* name)
    : QFrame(parent)
    , m_tree(view)
    , m_iconProvider(iconProvider)
    , m_barLayout(new QVBoxLayout)
{
    if (name)
        setObjectName(QString::fromLatin1(name));
    if (m_tree)
        m_tree->attach(this);

    // The outer layout holds a spacer, the button column and a stretch. A header 24 high gives a
    // spacer of 24 - 5 = 19; with no header or no view the -5 is raised to 0.
    auto* barLayout = new QVBoxLayout(this);
    barLayout->setContentsMargins(3, 3, 3, 3);
    // The first button level with the tree's first row; a hidden header is 0 high.
    barLayout->addSpacing(std::max(0, (m_tree ? m_tree->headerHeight() : 0) - 5));
    m_barLayout->setSpacing(2);
    barLayout->addLayout(m_barLayout);
    // Takes up the spare height, so the buttons stay together at the top.
    barLayout->addStretch(1);
    // This finds the column only once it has been added to the outer layout, so it must follow
    // addLayout.
    if (!barLayout->setStretchFactor(m_barLayout, 0))
        ExpectImpl::expectFail("barLayout->setStretchFactor( m_barLayout, 0 )", __FILE__, __LINE__);
}

// A toolbar that goes first must not hear of the view again.
TreeToolbar::~TreeToolbar()
{
    if (m_tree)
        m_tree->detach(this);
}

// Fills the bar at once, with an empty selection. The source must not be null and is not kept.
void TreeToolbar::fillFromSource(const std::string& menuName, MenuSource* source)
{
    std::vector<KSLPath> extra;
    source->fill(this, menuName, std::vector<KSLPath>(), extra);
}

void TreeToolbar::insertAction(const std::string& name, QIcon icon, const std::string& tip,
                               refcnt_ptr<PathContextAction> action, const std::string& before)
{
    // A second button under a taken name would be the only one to follow the
    // selection, leaving the first enabled for selections its action refuses.
    if (m_actionInfoMap.count(name) > 0) {
        ExpectImpl::expectFail("insertResult.second", __FILE__, __LINE__);
        return;
    }
    QWidget* next = nullptr;
    // A name given in before that is not on the bar is reported, and the button goes to the end.
    if (!before.empty()) {
        const auto precedingAction = m_actionInfoMap.find(before);
        if (ZEL_EXPECT(precedingAction != m_actionInfoMap.end()))
            next = precedingAction->second.first;
    }

    auto* button = new NamedToolButton(name, this, "toolbar button");
    button->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    button->setFixedSize(c_buttonWidth, c_buttonHeight);
    button->setAutoRaise(true);
    // With buttons A, B and C and before naming B, the index is 1 and the order becomes A, new, B,
    // C. An index of -1 appends.
    m_barLayout->insertWidget(next ? m_barLayout->indexOf(next) : -1, button);
    button->setToolTip(MakeQString(tip.empty() ? name : tip));
    button->setIcon(icon);
    connect(button, QOverload<std::string>::of(&NamedToolButton::clicked), this, &TreeToolbar::runAction);
    // Judged for an empty selection; the next selection change reported by the view sets it anew.
    // A button without an action stays disabled.
    button->setEnabled(action && action->isApplicable(std::vector<KSLPath>()));
    // The action is moved away here, so this must come after its last use above. The map's button
    // pointer does not own: the button is a child of the toolbar.
    m_actionInfoMap.emplace(name, std::make_pair(button, std::move(action)));
}

// An unknown name throws, while a button that was added without an action gives a null pointer.
refcnt_ptr<PathContextAction> TreeToolbar::action(const std::string& name) const
{
    const auto found = m_actionInfoMap.find(name);
    if (found == m_actionInfoMap.end())
        throw data::notFound("TreeToolbar", "action", "action not found", 4);
    return found->second.second;
}

KSLPath TreeToolbar::intToExtObjectPath(const KSLPath& path) const
{
    return externalPathOf(m_tree, path);
}

void TreeToolbar::addAction(const std::string& name, QIcon icon, const std::string& tip,
                            refcnt_ptr<PathContextAction> action)
{
    insertAction(name, icon, tip, std::move(action), std::string());
}

// The bar holds buttons only, so the request is reported and nothing is added.
void TreeToolbar::addSubMenu(const std::string&, const std::string&, QIcon, const std::string&,
                             const std::vector<KSLPath>&)
{
    ExpectImpl::expectFail("No submenus in toolbars", __FILE__, __LINE__);
}

void TreeToolbar::addSeparator()
{
    ExpectImpl::expectFail("No separators in toolbars", __FILE__, __LINE__);
}

// Answers without a report, unlike the setter, since no button here can be on.
bool TreeToolbar::isToggleableActionOn(PathContextAction*)
{
    return false;
}

void TreeToolbar::setToggleableActionOn(refcnt_ptr<PathContextAction>, bool)
{
    ExpectImpl::expectFail("No toggleable actions in toolbars", __FILE__, __LINE__);
}

void TreeToolbar::onTreeViewSelectionChange(const ::TreeView* p_origin, const std::vector<KSLPath>& selection)
{
    // A report from another view is flagged but still acted on, using the selection passed in.
    ZEL_EXPECT(p_origin == m_tree);
    for (const auto& [name, buttonAndAction] : m_actionInfoMap) {
        const refcnt_ptr<PathContextAction>& action = buttonAndAction.second;
        setActionEnabled(name, action && action->isApplicable(selection));
    }
}

void TreeToolbar::onTreeViewDestroyed(const ::TreeView* p_origin)
{
    ZEL_EXPECT(p_origin == m_tree);
    // With the pointer cleared, the destructor does not detach from a view that has gone, and
    // runAction returns early.
    m_tree = nullptr;
}

// Nothing runs once the view has gone: there is no selection to run on.
void TreeToolbar::runAction(std::string p_name)
{
    const auto actionInfo = m_actionInfoMap.find(p_name);
    // An unknown name is reported; a missing view or action just ends the call.
    if (!ZEL_EXPECT(actionInfo != m_actionInfoMap.end()) || !m_tree || !actionInfo->second.second)
        return;
    const refcnt_ptr<PathContextAction> action = actionInfo->second.second; // the run may change the toolbar
    // The selection is read from the view at the click, not remembered from the last change.
    runForUser(*action, m_tree->getSelected(), this);
}

void TreeToolbar::setActionEnabled(const std::string& name, bool enabled)
{
    const auto found = m_actionInfoMap.find(name);
    if (found != m_actionInfoMap.end())
        found->second.first->setEnabled(enabled);
}

} // namespace zel
