#pragma once

#include <QString>
#include <QStringList>

// Command lines taken apart into words, and put together again, the way a
// POSIX shell quotes them, without running a shell: no variables, no patterns.
namespace ShellWords {

// The words of text. Blanks, tabs and line breaks separate words. Inside
// '...' every character stands for itself; inside "..." a backslash before
// " \ $ or ` stands for that character, before anything else for itself;
// outside quotes a backslash takes the next character as it is. Quoted parts
// and plain text next to each other make one word; '' is an empty word.
// False, with the reason in error, for an unclosed quote or a backslash at
// the end.
bool split(const QString& text, QStringList* words, QString* error);

// The words joined with blanks: a word that is empty or holds a blank, a
// quote, a backslash or another character a shell treats specially is put in
// single quotes (a single quote in it as '\''), so split gives the words back.
QString join(const QStringList& words);

} // namespace ShellWords
