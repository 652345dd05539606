#pragma once

#include <zel/ZELGuiApplicationExport.h>

#include <QString>

#include <memory>

class QByteArray;
class QImage;

namespace zel {

// Writes a user's file so that a file of that name stays as it was until the
// whole new content is written, and stays what it was to its other users. A
// save under a link's name writes the file at the end of the link chain.
// Where a new file can fully take the old one's place, the content goes to a
// new file beside it, given the old one's owner, group, extended attributes
// (its access-control list among them) and mode, which takes its place on
// commit. Where it cannot (any of these cannot be given, the file has other
// names, the folder takes no new file or no name of that length), the old
// file is written itself, its content kept first in a named copy (beside
// it, in the user's cache folder or in the temporary folder) that a record
// of the save in the user's own state folder names, put back when the save
// fails and removed once it is done; a crash leaves the copy and its record,
// by which the user's next save of the file tells it instead of writing the
// file. Either way the old file
// is locked until the new content is in its place: a second save waits a
// bounded time, then fails. A failed save leaves the old file and no
// fragment behind, or names the copy that holds the old content. A device holds nothing to keep and is
// written directly; a named pipe or socket is refused at once. Each failure
// is told by the system's reason, or by a phrase of the same kind.
class ZELGUIAPPLICATION_EXPORT FileSaver
{
public:
    explicit FileSaver(const QString& fileName);
    ~FileSaver(); // without a successful commit, nothing of the new content stays
    FileSaver(const FileSaver&) = delete;
    FileSaver& operator=(const FileSaver&) = delete;

    // False once opening or any write failed; later writes then do nothing.
    bool write(const char* data, qint64 size);
    bool write(const QByteArray& data);
    // Puts the new file in the old one's place; false when anything failed.
    bool commit();

    bool hasError() const { return !m_error.isEmpty(); }
    QString errorString() const { return m_error; } // the first failure's reason

    // The whole content at once; on failure *reason, when given, holds why.
    static bool save(const QString& fileName, const QByteArray& data, QString* reason = nullptr);
    // The picture in the format given, or else the one the file name's suffix names.
    static bool saveImage(const QString& fileName, const QImage& image, const char* format = nullptr,
                          QString* reason = nullptr);

private:
    class Target; // the file being written and how it takes the old one's place

    void fail(const QString& reason);

    std::unique_ptr<Target> m_target;
    QString m_error;
};

} // namespace zel
