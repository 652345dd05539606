#pragma once

#include <QStringList>

#include <functional>

// The styles the options dialog offers, from the style keys Qt's style
// factory reports. The source of the keys can be replaced (tests feed their own).
namespace zel::OptionStyles {

// In a fixed order, each entry offered only when its style keys are there.
QStringList entriesFor(const QStringList& styleKeys);

using KeySource = std::function<QStringList()>;
void setKeySource(KeySource source); // an empty function: QStyleFactory::keys
QStringList keys();

} // namespace zel::OptionStyles
