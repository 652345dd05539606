#include <zel/KSLValueRefusal.h>

#include <zel/QUserMsg.h>
#include <zel/StringUtilities.h>

#include "core/MessageBoxes.h"

namespace zel {

QString kslValueRefusal(const QString& value, const QString& what, QChar separator)
{
    const char separatorByte = separator.isNull() ? '\0' : separator.toLatin1();
    return QString::fromStdString(
        StringUtilities::kslValueRefusal(value.toStdString(), what.toStdString(), separatorByte));
}

bool refuseKSLValue(const QString& value, const QString& what, QChar separator)
{
    const QString refusal = kslValueRefusal(value, what, separator);
    if (refusal.isEmpty())
        return false;
    showKSLRefusal(refusal);
    return true;
}

void showKSLRefusal(const QString& text)
{
    MessageBoxes::showMessageBox(QUserMsg("Error"), text, ErrorTypeError);
}

} // namespace zel
