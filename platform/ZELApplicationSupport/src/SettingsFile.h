#pragma once

// Writing the settings file so that it stays what it was to its users and
// never holds a mix of two versions. Drafts lie beside the file or in the
// user's own cache folder, named with the process that writes them, so that
// a later start removes those a crash left.

#include <QByteArray>
#include <QString>

namespace zel {
namespace SettingsFile {

// The user's own folder for drafts and copies of old content:
// $XDG_CACHE_HOME/Tarvo, else ~/.cache/Tarvo (the home folder from the
// account when HOME is unset), made for the user alone when missing. Never a
// relative name or the root folder. Empty, with *reason, when there is none.
QString ownFolder(QString* reason);

// "settings-<process id>-": the start of a draft's name in ownFolder().
QString draftPrefix();

// Writes `bytes` into the file itself, which keeps its owner, group,
// attributes and other names. The file is locked for the write (another save
// is waited for a bounded time), and its old content is kept in a named copy
// (see SharedFile::keepCopy) until the new content is whole, so that a crash
// leaves it to a later start. A copy that a stopped save left is told
// instead of saving. The reason of a failure; the file is then as it was, or
// the reason names the copy that holds its old content.
QString writeInPlace(const QString& target, const QByteArray& bytes);

// Puts the draft in the file's place under the same lock on the old file
// that a save in place takes, so that one waits for the other; a copy that a
// stopped save left is told instead. The reason of a failure.
QString replaceBy(const QString& target, const QString& draft);

// At a start: removes the drafts of processes that no longer run, and puts
// back the old content of `target` from a copy that a save stopped before
// its end left (one of the library's own name form, made by the user or the
// file's owner), when no save of it runs now.
void cleanAfterCrash(const QString& target);

} // namespace SettingsFile
} // namespace zel
