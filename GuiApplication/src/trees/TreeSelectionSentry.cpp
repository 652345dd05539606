#include <zel/TreeSelectionSentry.h>

#include <zel/KSLObjectTree.h>

namespace zel {

TreeSelectionSentry::TreeSelectionSentry(KSLObjectTree* tree)
    : m_tree(tree)
{
    m_tree->registerSelectionSentry(this);
}

TreeSelectionSentry::~TreeSelectionSentry()
{
    try {
        m_tree->deregisterSelectionSentry(this);
    } catch (...) {
        // A destructor that runs while an error unwinds must not throw again.
    }
}

} // namespace zel
