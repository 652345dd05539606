#pragma once

#include <zel/ZELGuiApplicationExport.h>

namespace zel {

class KSLObjectTree;

// Lives on the stack around an operation that takes items out of a tree and
// puts them back: when that changed the tree's selection, the items selected
// at its start are selected again at its end. Only the outermost one counts.
class ZELGUIAPPLICATION_EXPORT TreeSelectionSentry
{
public:
    explicit TreeSelectionSentry(KSLObjectTree* tree);
    ~TreeSelectionSentry();
    TreeSelectionSentry(const TreeSelectionSentry&) = delete;
    TreeSelectionSentry& operator=(const TreeSelectionSentry&) = delete;

private:
    KSLObjectTree* m_tree;
};

} // namespace zel
