#include <zel/KSLValueRefusal.h>

#include <zel/QUserMsg.h>
#include <zel/StringUtilities.h>

#include "core/MessageBoxes.h"

namespace zel {

QString kslValueRefusal(const QString& value, const QString& what, QChar separator, QChar quote)
{
    const auto byte = [](QChar character) { return character.isNull() ? '\0' : character.toLatin1(); };
    return QString::fromStdString(
        StringUtilities::kslValueRefusal(value.toStdString(), what.toStdString(), byte(separator), byte(quote)));
}

bool refuseKSLValue(const QString& value, const QString& what, QChar separator, QChar quote)
{
    const QString refusal = kslValueRefusal(value, what, separator, quote);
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
