#pragma once

#include <zel/ZELGuiApplicationExport.h>

#include <QString>

#include <vector>

class KSLTreeAdaptor;

namespace zel {

class NameValidatorIF;

// Opens, closes, inspects and renames the branches of a tree by path, so that
// tree actions need not know the tree widget. A small value over an adaptor
// it does not own; the adaptor must outlive it. Subclasses may override any
// operation: expandChildren and collapseChildren go through the others. Made
// without an adaptor, the controller's own operations report an expectation
// failure and do nothing.
class ZELGUIAPPLICATION_EXPORT TreeBranchController
{
public:
    explicit TreeBranchController(KSLTreeAdaptor* adaptor);
    TreeBranchController(const TreeBranchController&) = default;
    TreeBranchController& operator=(const TreeBranchController&) = default;
    virtual ~TreeBranchController() = default; // subclasses may be deleted through this class

    virtual bool isParent(const QString& path);
    virtual std::vector<QString> getChildren(const QString& path);
    virtual void collapseBranch(const QString& path);
    // Closes each direct child, then the path itself when withPath is true.
    virtual void collapseChildren(const QString& path, bool withPath);
    virtual void expandBranch(const QString& path);
    // Opens each direct child, then the path itself when withPath is true. A
    // path without children is opened first, so that a tree which adds items
    // as their parents open has them; it is closed again unless withPath.
    virtual void expandChildren(const QString& path, bool withPath);
    // Starts the in-place rename; the editor takes only validNamePattern.
    virtual void renameObject(const QString& path, const QString& validNamePattern,
                              const zel::NameValidatorIF* validator);

    KSLTreeAdaptor* adaptor() const { return m_adaptor; } // may be null

private:
    bool hasAdaptor() const;

    KSLTreeAdaptor* m_adaptor;
};

} // namespace zel
