#pragma once

// Writing the settings file so that it stays what it was to its users and
// never holds a mix of two versions. The draft lies in a folder of the save's
// own in the user's state folder, and the new file beside the settings file
// is named only for the moment it takes the old one's place; a record of the
// save names each (see SaveRecord), so that a later start removes what a
// stopped save left, and nothing else.

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <zel/SaveRecord.h>

namespace zel {
namespace SettingsFile {

// A folder of one save's own for its draft, made in the user's state folder
// for the user alone and recorded before anything is put in it. It goes,
// with all that lies in it, when the save ends.
class DraftFolder
{
public:
    DraftFolder();
    ~DraftFolder();
    DraftFolder(const DraftFolder&) = delete;
    DraftFolder& operator=(const DraftFolder&) = delete;

    QString path() const { return m_path; } // empty when none could be made
    QString reason() const { return m_reason; } // why none could be made

private:
    QString m_path;
    QString m_reason;
    SaveRecord::Record m_record;
};

// Writes `bytes` into the file itself, which keeps its owner, group,
// attributes and other names. The file is locked for the write (another save
// is waited for a bounded time), and its old content is kept in a copy that
// the save's record names (see SharedFile::keepCopy) until the new content is
// whole, so that a crash leaves it to a later start. A save of the file that
// the user's stopped process left is told instead of saving. The reason of a
// failure; the file is then as it was, or the reason names the copy that
// holds its old content.
QString writeInPlace(const QString& target, const QByteArray& bytes);

// Puts `bytes` in the file's place: in a new file beside it, given the old
// one's owner, group, attributes and mode, which takes its place under the
// same lock on the old file that a save in place takes, so that one waits for
// the other. Where no new file can fully take its place (other names, a
// folder that takes no new file, an owner, group or attribute that cannot be
// given), the file is written in place instead. The reason of a failure.
QString replaceBy(const QString& target, const QByteArray& bytes);

// At a start: puts back the old content of `target` from the copy that its
// stopped save in place left, where the user's own record of that save says
// so and no save of it runs now; removes what the user's stopped saves left
// as drafts; and tells the copies that the user's other stopped saves left.
// What the start did, for the user, one line each.
QStringList cleanAfterCrash(const QString& target);

} // namespace SettingsFile
} // namespace zel
