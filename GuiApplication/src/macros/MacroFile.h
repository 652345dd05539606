#pragma once

#include <QString>
#include <QStringList>

#include <string>
#include <vector>

#include <zel/ZELGuiApplicationExport.h>

// Reading a macro file, a session file whose leading comment block may hold
// a form description between "Macro Gui Begin" and "Macro Gui End" and
// whose "!sub NAME" lines declare the subroutines a macro call may name.
namespace zel::MacroFile {

// The form description's lines, normalised (comment character dropped,
// blanks simplified), from the leading comment block only; empty when the
// block does not open and close a description.
ZELGUIAPPLICATION_TEST_EXPORT QStringList headerLines(const std::vector<std::string>& lines);

// The names of the declared subroutines in file order, repeats included.
ZELGUIAPPLICATION_TEST_EXPORT QStringList subroutines(const std::vector<std::string>& lines);

// "key = value": the key trimmed and in lower case, the value trimmed (text
// after a second "=" dropped). False, with nothing written, for a line
// without both a key and a value ("key", "key =", "= value").
ZELGUIAPPLICATION_TEST_EXPORT bool splitHeaderLine(const QString& line, QString& key, QString& value);

// Whether a macro name marks a macro that is shown only with beta features on.
ZELGUIAPPLICATION_TEST_EXPORT bool isBetaName(const QString& name);

} // namespace zel::MacroFile
