#pragma once

#include <zel/TreeAndLeafReadModel.h>

#include <cstddef>
#include <iterator>
#include <utility>
#include <vector>

namespace zel {

// Walks the objects below a path of a tree model depth first, each object
// before its children, children in the model's order. The path itself is not
// visited. The model must not change during the walk.
class TreeReadModelIterator
{
public:
    using iterator_category = std::forward_iterator_tag;
    using value_type = KSLPath;
    using difference_type = std::ptrdiff_t;
    using pointer = const KSLPath*;
    using reference = const KSLPath&;

    // The first object below root (the model's root by default).
    static TreeReadModelIterator begin(const TreeAndLeafReadModel& model, const KSLPath& root = KSLPath());
    static TreeReadModelIterator end(const TreeAndLeafReadModel& model);

    reference operator*() const;
    pointer operator->() const { return &**this; }
    TreeReadModelIterator& operator++();
    TreeReadModelIterator operator++(int);

    // Equal when both are past the end, or both are at the same path of the same model.
    bool operator==(const TreeReadModelIterator& other) const;
    bool operator!=(const TreeReadModelIterator& other) const { return !(*this == other); }

private:
    explicit TreeReadModelIterator(const TreeAndLeafReadModel& model);

    bool atEnd() const { return m_levels.empty(); }
    void dropFinishedLevels();

    const TreeAndLeafReadModel* m_model;
    // Per level from the top: the children being walked and the current one.
    std::vector<std::pair<TreeAndLeafReadModel::PathVector, std::size_t>> m_levels;
};

} // namespace zel
