#pragma once

#include <zel/ZELAssert.h>

#include <QList>
#include <QObject>

namespace zel {

// Appends every descendant of the parent of each listed type, type by type in
// the order listed, each group in the toolkit's child-search order:
// FindChildren<QListView, QTreeView>::append(dialog, widgets).
template<class... Types>
struct FindChildren;

template<>
struct FindChildren<>
{
    template<class Base>
    static void append(const QObject* p_parent, QList<Base*>& /*found*/)
    {
        ZEL_ASSERT(p_parent);
    }
};

template<class First, class... Rest>
struct FindChildren<First, Rest...>
{
    template<class Base>
    static void append(const QObject* p_parent, QList<Base*>& found)
    {
        ZEL_ASSERT(p_parent);
        for (First* child : p_parent->findChildren<First*>(QString()))
            found.append(child);
        FindChildren<Rest...>::append(p_parent, found);
    }
};

} // namespace zel
