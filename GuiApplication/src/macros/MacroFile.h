#pragma once

#include <QString>
#include <QStringList>

#include <string>
#include <vector>

// Reading a macro file, a session file whose leading comment block may hold
// a form description between "Macro Gui Begin" and "Macro Gui End" and
// whose "!sub NAME" lines declare the subroutines a macro call may name.
namespace zel::MacroFile {

// The form description's lines, normalised (comment character dropped,
// blanks simplified), from the leading comment block only; empty when the
// block does not open and close a description.
QStringList headerLines(const std::vector<std::string>& lines);

// The names of the declared subroutines in file order, repeats included.
QStringList subroutines(const std::vector<std::string>& lines);

// "key = value": the key trimmed and in lower case, the value trimmed (text
// after a second "=" dropped). False, with nothing written, for a line
// without both a key and a value ("key", "key =", "= value").
bool splitHeaderLine(const QString& line, QString& key, QString& value);

// Whether a macro name marks a macro that is shown only with beta features on.
bool isBetaName(const QString& name);

} // namespace zel::MacroFile
