/*
 * Walks a tree depth first with an explicit stack, one level per depth, each holding a list of
 * siblings and the index of the current one. begin and operator++ may leave an index past its
 * list; dropFinishedLevels then repairs the stack, so between calls the top index is valid or the
 * stack is empty, which is the end.
 */
#include <zel/TreeReadModelIterator.h>

namespace zel {

TreeReadModelIterator::TreeReadModelIterator(const TreeAndLeafReadModel& model)
    : m_model(&model)
{
}

TreeReadModelIterator TreeReadModelIterator::begin(const TreeAndLeafReadModel& model, const KSLPath& root)
{
    TreeReadModelIterator it(model);
    it.m_levels.emplace_back();
    model.getChildObjectPaths(root, it.m_levels.back().first);
    it.dropFinishedLevels();
    return it;
}

TreeReadModelIterator TreeReadModelIterator::end(const TreeAndLeafReadModel& model)
{
    return TreeReadModelIterator(model);
}

// Must not be called at the end, where there is no level to read.
TreeReadModelIterator::reference TreeReadModelIterator::operator*() const
{
    const auto& level = m_levels.back();
    return level.first[level.second];
}

// Down into the current object's children when it has any, else on to the
// next sibling, climbing up past finished levels.
TreeReadModelIterator& TreeReadModelIterator::operator++()
{
    if (atEnd())
        return *this;
    TreeAndLeafReadModel::PathVector children;
    m_model->getChildObjectPaths(**this, children);
    // On the way down the parent's index stays put; it moves on only when the level below is
    // dropped.
    if (children.empty())
        ++m_levels.back().second;
    else
        m_levels.emplace_back(std::move(children), 0);
    dropFinishedLevels();
    return *this;
}

TreeReadModelIterator TreeReadModelIterator::operator++(int)
{
    TreeReadModelIterator before = *this;
    ++*this;
    return before;
}

bool TreeReadModelIterator::operator==(const TreeReadModelIterator& other) const
{
    if (atEnd() || other.atEnd())
        return atEnd() == other.atEnd();
    return m_model == other.m_model && **this == *other;
}

// With A and B on top and A1 below A, stepping on from A1 finishes the lower level: it is popped,
// the upper index goes from 0 to 1, and B is current. The loop repeats as long as that step
// finishes the next level too.
void TreeReadModelIterator::dropFinishedLevels()
{
    while (!m_levels.empty() && m_levels.back().second >= m_levels.back().first.size()) {
        m_levels.pop_back();
        if (!m_levels.empty())
            ++m_levels.back().second;
    }
}

} // namespace zel
