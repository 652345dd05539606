#include "widgets/TabChain.h"

#include <QHash>
#include <QLayout>
#include <QPoint>
#include <QRect>
#include <QScrollArea>
#include <QSet>
#include <QStackedWidget>
#include <QTabBar>
#include <QTabWidget>
#include <QWidget>

#include <algorithm>

namespace zel {
namespace TabChain {

namespace {

bool takesTab(const QWidget* widget)
{
    return widget->focusPolicy() & Qt::TabFocus;
}

// The widget that gets the focus when widget is given it.
QWidget* focusTaker(QWidget* widget)
{
    QWidget* taker = widget;
    while (QWidget* proxy = taker->focusProxy())
        taker = proxy;
    return taker;
}

// Where a widget is shown, in the coordinates of one of its ancestors.
QRect shownRect(const QWidget* widget, const QWidget* ancestor)
{
    return QRect(widget->mapTo(ancestor, QPoint(0, 0)), widget->size());
}

// Reading order: a line above comes first, and on one line the left.
bool readsBefore(const QRect& first, const QRect& second)
{
    if (first.bottom() < second.top())
        return true;
    if (second.bottom() < first.top())
        return false;
    return first.left() < second.left();
}

// The widgets of one window in the order of its focus chain.
QList<QWidget*> chainOf(QWidget* window)
{
    QList<QWidget*> chain;
    const int most = window->findChildren<QWidget*>().size() + 1;
    QWidget* widget = window;
    do {
        chain.append(widget);
        widget = widget->nextInFocusChain();
    } while (widget && widget != window && chain.size() <= most);
    return chain;
}

// Walks a tree of widgets in the order it is shown: each widget before the
// widgets it shows, and the Tab stops among them noted.
class Walk
{
public:
    explicit Walk(const QHash<QWidget*, int>& chainPlace)
        : m_chainPlace(chainPlace)
    {
    }

    void root(QWidget* root, QList<QWidget*>& order)
    {
        m_seen.insert(root);
        order.append(root);
        children(root, order);
    }

    bool isStop(QWidget* widget) const { return m_stops.contains(widget); }

private:
    void widget(QWidget* widget, QList<QWidget*>& order)
    {
        if (widget->isWindow() || m_seen.contains(widget))
            return;
        m_seen.insert(widget);
        order.append(widget);
        if (auto* scroll = qobject_cast<QScrollArea*>(widget)) {
            if (scroll->widget())
                this->widget(scroll->widget(), order);
            rest(widget, order);
            return;
        }
        if (auto* tabs = qobject_cast<QTabWidget*>(widget)) {
            this->widget(tabs->tabBar(), order);
            for (int index = 0; index < tabs->count(); ++index)
                this->widget(tabs->widget(index), order);
            rest(widget, order);
            return;
        }
        if (auto* stack = qobject_cast<QStackedWidget*>(widget)) {
            for (int index = 0; index < stack->count(); ++index)
                this->widget(stack->widget(index), order);
            rest(widget, order);
            return;
        }
        // A widget that takes Tab and lays out nothing is one stop; what it
        // holds inside (a spin box's line edit) keeps the order it has.
        if (!widget->layout() && takesTab(widget)) {
            m_stops.insert(widget);
            inside(widget, order);
            return;
        }
        if (widget->layout() && takesTab(widget) && !widget->focusProxy())
            m_stops.insert(widget);
        children(widget, order);
    }

    void children(QWidget* parent, QList<QWidget*>& order)
    {
        QList<QWidget*> shown;
        QSet<QWidget*> laidOut;
        if (const QLayout* layout = parent->layout())
            this->layout(layout, shown, laidOut);
        int front = 0;
        for (QObject* object : parent->children()) {
            auto* child = qobject_cast<QWidget*>(object);
            if (!child || laidOut.contains(child))
                continue;
            QList<QWidget*> own;
            widget(child, own);
            if (own.isEmpty())
                continue;
            const int at = freePlace(parent, child, shown, front);
            if (at <= front)
                front += own.size();
            for (int index = 0; index < own.size(); ++index)
                shown.insert(at + index, own[index]);
        }
        order.append(shown);
    }

    void layout(const QLayout* layout, QList<QWidget*>& order, QSet<QWidget*>& laidOut)
    {
        for (int index = 0; index < layout->count(); ++index) {
            QLayoutItem* item = layout->itemAt(index);
            if (QWidget* child = item->widget()) {
                laidOut.insert(child);
                widget(child, order);
            } else if (const QLayout* inner = item->layout()) {
                this->layout(inner, order, laidOut);
            }
        }
    }

    // The children a special container does not show through its pages.
    void rest(QWidget* parent, QList<QWidget*>& order)
    {
        for (QObject* object : parent->children()) {
            if (auto* child = qobject_cast<QWidget*>(object))
                widget(child, order);
        }
    }

    void inside(QWidget* stop, QList<QWidget*>& order)
    {
        QList<QWidget*> held;
        for (QWidget* descendant : stop->findChildren<QWidget*>()) {
            if (m_chainPlace.contains(descendant) && !m_seen.contains(descendant))
                held.append(descendant);
        }
        std::sort(held.begin(), held.end(),
                  [this](QWidget* a, QWidget* b) { return m_chainPlace.value(a) < m_chainPlace.value(b); });
        for (QWidget* descendant : held) {
            m_seen.insert(descendant);
            order.append(descendant);
        }
    }

    // A child outside the layout goes after the last stop shown before it,
    // and what that stop holds; hidden, or before all, it goes first.
    int freePlace(const QWidget* parent, const QWidget* child, const QList<QWidget*>& shown, int front) const
    {
        if (!child->isVisible())
            return front;
        const QRect place = shownRect(child, parent);
        int last = -1;
        for (int index = 0; index < shown.size(); ++index) {
            QWidget* stop = shown[index];
            if (isStop(stop) && stop->isVisible() && readsBefore(shownRect(stop, parent), place))
                last = index;
        }
        if (last < 0)
            return front;
        int after = last + 1;
        while (after < shown.size() && shown[last]->isAncestorOf(shown[after]))
            ++after;
        return after;
    }

    const QHash<QWidget*, int>& m_chainPlace;
    QSet<QWidget*> m_seen;
    QSet<QWidget*> m_stops;
};

// While it lives, the widgets given to it can be moved in the focus chain one
// by one: QWidget::setTabOrder leaves a widget without a focus policy where
// it is, and moves a widget that hands its focus to a child together with
// the widgets after that child, which breaks the chain if they are apart.
class Movable
{
public:
    Movable() = default;
    Movable(const Movable&) = delete;
    Movable& operator=(const Movable&) = delete;

    ~Movable()
    {
        for (const Kept& kept : m_kept) {
            kept.widget->setFocusPolicy(kept.policy);
            if (kept.proxy)
                kept.widget->setFocusProxy(kept.proxy);
        }
    }

    void add(QWidget* widget)
    {
        const Kept kept{widget, widget->focusProxy(), widget->focusPolicy()};
        if (!kept.proxy && kept.policy != Qt::NoFocus)
            return;
        m_kept.append(kept);
        // The proxy first: a widget passes its new policy on to its proxy.
        if (kept.proxy)
            widget->setFocusProxy(nullptr);
        if (kept.policy == Qt::NoFocus)
            widget->setFocusPolicy(Qt::ClickFocus);
    }

private:
    struct Kept
    {
        QWidget* widget;
        QWidget* proxy;
        Qt::FocusPolicy policy;
    };
    QList<Kept> m_kept;
};

} // namespace

QList<QWidget*> shownOrder(QWidget* root)
{
    QList<QWidget*> stops;
    if (!root)
        return stops;
    QHash<QWidget*, int> chainPlace;
    const QList<QWidget*> chain = chainOf(root->window());
    for (int index = 0; index < chain.size(); ++index)
        chainPlace.insert(chain[index], index);
    Walk walk(chainPlace);
    QList<QWidget*> order;
    walk.root(root, order);
    for (QWidget* widget : order) {
        if (walk.isStop(widget))
            stops.append(widget);
    }
    return stops;
}

void link(const QList<QWidget*>& widgets)
{
    QWidget* previous = nullptr;
    for (QWidget* widget : widgets) {
        if (!widget || !(widget->focusPolicy() & Qt::TabFocus))
            continue;
        if (previous)
            QWidget::setTabOrder(previous, widget);
        previous = widget;
    }
}

void follow(QWidget* root)
{
    if (!root)
        return;
    QWidget* window = root->window();
    QHash<QWidget*, int> chainPlace;
    const QList<QWidget*> chain = chainOf(window);
    for (int index = 0; index < chain.size(); ++index)
        chainPlace.insert(chain[index], index);

    // Root's widgets of this window, each before what it shows; any the walk
    // missed right after root, where Tab does not meet them after the stops.
    Walk walk(chainPlace);
    QList<QWidget*> order;
    walk.root(root, order);
    const QSet<QWidget*> walked(order.cbegin(), order.cend());
    QList<QWidget*> missed;
    for (QWidget* widget : root->findChildren<QWidget*>()) {
        if (widget->window() == window && chainPlace.contains(widget) && !walked.contains(widget))
            missed.append(widget);
    }
    std::sort(missed.begin(), missed.end(),
              [&chainPlace](QWidget* a, QWidget* b) { return chainPlace.value(a) < chainPlace.value(b); });
    for (int index = 0; index < missed.size(); ++index)
        order.insert(1 + index, missed[index]);

    // A widget that hands its focus to a stop (a row to its input) comes
    // right before that stop: Tab reaching it goes on to the stop, and
    // Shift+Tab passes over it.
    const QList<QWidget*> shown = order;
    for (QWidget* widget : shown) {
        if (!widget->focusProxy())
            continue;
        QWidget* stop = focusTaker(widget);
        while (stop && !walk.isStop(stop))
            stop = stop->parentWidget();
        if (!stop || stop == widget || stop->isAncestorOf(widget))
            continue;
        order.removeOne(widget);
        order.insert(order.indexOf(stop), widget);
    }

    // The frame around a scrolled page shows no input of its own.
    for (QWidget* widget : order) {
        auto* scroll = qobject_cast<QScrollArea*>(widget);
        if (scroll && scroll->widget() && takesTab(scroll))
            scroll->setFocusPolicy((scroll->focusPolicy() & Qt::ClickFocus) ? Qt::ClickFocus : Qt::NoFocus);
    }

    // Root's part of the chain starts after the widget before root that is
    // not root's own; in a window of its own, the window keeps its place.
    const QSet<QWidget*> members(order.cbegin(), order.cend());
    QWidget* anchor = nullptr;
    if (root != window) {
        for (QWidget* before = root->previousInFocusChain(); before && before != root;
             before = before->previousInFocusChain()) {
            if (!members.contains(before)) {
                anchor = before;
                break;
            }
        }
    }

    Movable movable;
    if (anchor)
        movable.add(anchor);
    for (QWidget* widget : order)
        movable.add(widget);
    QWidget* previous = anchor;
    for (QWidget* widget : order) {
        if (previous)
            QWidget::setTabOrder(previous, widget);
        previous = widget;
    }
}

} // namespace TabChain
} // namespace zel
