/*
 * Checks the running system's type before its version: macOS 14 fails on type, Windows 6.0 itself
 * passes.
 */
#include "widgets/WindowsVersion.h"

#include <QOperatingSystemVersion>

namespace zel::detail {

bool isNewerWindows()
{
    const QOperatingSystemVersion current = QOperatingSystemVersion::current();
    return current.type() == QOperatingSystemVersion::Windows
        && current >= QOperatingSystemVersion(QOperatingSystemVersion::Windows, 6, 0);
}

} // namespace zel::detail
