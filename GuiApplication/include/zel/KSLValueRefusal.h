#pragma once

#include <zel/ZELGuiApplicationExport.h>

#include <QChar>
#include <QString>

namespace zel {

// Why the value cannot go into a KSL command as it is, for the user, or the
// empty text when it can: the KSL writers' own rule
// (StringUtilities::kslValueRefusal), which names what the value is ("macro
// file", "deleted path") and shows the offending character. separator: the
// separator of the list the value is one item of, none by default; quote: the
// quote the value is written between, none by default.
ZELGUIAPPLICATION_EXPORT QString kslValueRefusal(const QString& value, const QString& what,
                                                  QChar separator = QChar(), QChar quote = QChar());

// Where the user chooses a value bound for a KSL command: shows the refusal
// in a message box and answers true when the value cannot be carried;
// answers false, showing nothing, when it can.
ZELGUIAPPLICATION_EXPORT bool refuseKSLValue(const QString& value, const QString& what, QChar separator = QChar(),
                                             QChar quote = QChar());

// Shows the text of a value refused by a KSL writer (zel::data::refusedValue)
// in a message box. The user's action sent nothing; the application goes on.
ZELGUIAPPLICATION_EXPORT void showKSLRefusal(const QString& text);

} // namespace zel
