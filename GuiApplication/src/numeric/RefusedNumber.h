#pragma once

#include <QString>

namespace zel {

// Tells the user, once the current event is handled, that the typed text was
// refused and the field keeps the value shown as kept. Posted, so that the
// message box never opens in the middle of a focus change.
void tellRefusedNumber(const QString& typed, const QString& kept);

} // namespace zel
