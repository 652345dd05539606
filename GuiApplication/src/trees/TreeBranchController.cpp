#include <zel/TreeBranchController.h>

#include <zel/KSLTreeAdaptor.h>

namespace zel {

TreeBranchController::TreeBranchController(KSLTreeAdaptor* adaptor)
    : m_adaptor(adaptor)
{
}

bool TreeBranchController::isParent(const QString& path)
{
    return !m_adaptor->getChildren(path).empty();
}

std::vector<QString> TreeBranchController::getChildren(const QString& path)
{
    return m_adaptor->getChildren(path);
}

void TreeBranchController::collapseBranch(const QString& path)
{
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
    m_adaptor->setOpen(path, true);
}

void TreeBranchController::expandChildren(const QString& path, bool withPath)
{
    for (const QString& child : getChildren(path))
        expandBranch(child);
    if (withPath)
        expandBranch(path);
}

void TreeBranchController::renameObject(const QString& path, const QString& validNamePattern,
                                        const NameValidatorIF* validator)
{
    m_adaptor->renameObject(path, validNamePattern, validator);
}

} // namespace zel
