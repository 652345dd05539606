#include <zel/TreeBranchController.h>

#include <zel/ExpectImpl.h>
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

void TreeBranchController::collapseBranch(const QString& path)
{
    if (hasAdaptor())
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
    if (hasAdaptor())
        m_adaptor->setOpen(path, true);
}

void TreeBranchController::expandChildren(const QString& path, bool withPath)
{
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
