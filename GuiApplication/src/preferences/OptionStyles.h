#pragma once

#include <QStringList>

#include <functional>

#include <zel/ZELGuiApplicationExport.h>

// The styles the options dialog offers, from the style keys Qt's style
// factory reports. The source of the keys can be replaced (tests feed their own).
namespace zel::OptionStyles {

// In a fixed order, each entry offered only when its style keys are there.
// The style the application started with leads under its own key when none
// of those entries stands for it ("Fusion"), so it can always be chosen again.
ZELGUIAPPLICATION_TEST_EXPORT QStringList entriesFor(const QStringList& styleKeys,
                                                     const QString& startStyle = QString());

// The style key an entry or a stored name stands for ("Windows Classic" is
// "Windows"): the first of the entry's keys that is there; any other name is
// taken as a key itself.
ZELGUIAPPLICATION_TEST_EXPORT QString keyFor(const QString& name, const QStringList& styleKeys);

// The entry that stands for a style, given by its key or object name in any
// letter case: an entry of the fixed list, else the style's key; empty when
// the keys do not hold the style.
ZELGUIAPPLICATION_TEST_EXPORT QString entryForStyle(const QString& style, const QStringList& styleKeys);

// The object name of the style the application ran with when this was first
// asked, before the options changed it. Ask before the first change of style.
ZELGUIAPPLICATION_TEST_EXPORT QString startStyle();
// The entry of the start style among the offered keys: what the dialog shows
// when no style is stored, and what its defaults bring back.
ZELGUIAPPLICATION_TEST_EXPORT QString startEntry();

using KeySource = std::function<QStringList()>;
ZELGUIAPPLICATION_TEST_EXPORT void setKeySource(KeySource source); // an empty function: QStyleFactory::keys
ZELGUIAPPLICATION_TEST_EXPORT QStringList keys();

} // namespace zel::OptionStyles
