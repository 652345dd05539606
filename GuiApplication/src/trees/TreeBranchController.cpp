#include <zel/TreeBranchController.h>

#include <zel/ExpectImpl.h>
#include <zel/KSLObjectTree.h>
#include <zel/KSLTreeAdaptor.h>

namespace zel {

TreeBranchController::TreeBranchController(KSLTreeAdaptor* adaptor)
    : m_adaptor(adaptor)
{
}

// A controller made without a tree is reported and does nothing.
bool TreeBranchController::hasAdaptor() const
{
    return ZEL_EXPECT(m_adaptor != nullptr);
}

bool TreeBranchController::isParent(const QString& path)
{
    return hasAdaptor() && !m_adaptor->getChildren(path).empty();
}

std::vector<QString> TreeBranchController::getChildren(const QString& path)
{
    if (!hasAdaptor())
        return {};
    return m_adaptor->getChildren(path);
}

// The view lays its rows out once, when next needed, however many branches
// open or close before: laid out after each one, opening every branch of a
// large tree would cost the square of its rows.
void TreeBranchController::collapseBranch(const QString& path)
{
    if (!hasAdaptor())
        return;
    m_adaptor->tree()->layOutLater();
    m_adaptor->setOpen(path, false);
}

void TreeBranchController::collapseChildren(const QString& path, bool withPath)
{
    for (const QString& child : getChildren(path))
        collapseBranch(child);
    if (withPath)
        collapseBranch(path);
}

void TreeBranchController::expandBranch(const QString& path)
{
    if (!hasAdaptor())
        return;
    m_adaptor->tree()->layOutLater();
    m_adaptor->setOpen(path, true);
}

// Each opened child may add rows: their columns are fitted once, at the end.
void TreeBranchController::expandChildren(const QString& path, bool withPath)
{
    const KSLObjectTree::ColumnFitBatch batch(m_adaptor ? m_adaptor->tree() : nullptr);
    std::vector<QString> children = getChildren(path);
    // A tree that adds items as their parents open has none below a branch
    // never opened: opening it adds them.
    const bool openedToFindChildren = children.empty();
    if (openedToFindChildren) {
        expandBranch(path);
        children = getChildren(path);
    }
    for (const QString& child : children)
        expandBranch(child);
    if (withPath && !openedToFindChildren)
        expandBranch(path);
    else if (!withPath && openedToFindChildren)
        collapseBranch(path);
}

void TreeBranchController::renameObject(const QString& path, const QString& validNamePattern,
                                        const NameValidatorIF* validator)
{
    if (hasAdaptor())
        m_adaptor->renameObject(path, validNamePattern, validator);
}

} // namespace zel
