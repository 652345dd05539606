/*
 * Edits the caller's list of absolute paths in place, with the most recently added file first.
 */
#include <zel/AbsolutePathInfo.h>
#include <zel/RecentFileList.h>
#include <zel/ZELFile.h>

namespace zel {

void RecentFileList::addFileToMruList(const QString& file, int maximum, QStringList& list)
{
    if (!ZELFile::exists(file.toStdString()))
        return;
    const QString path = absoluteFilePath(file.toStdString());
    // Removing before prepending avoids duplicates: adding B to A, B gives B, A.
    list.removeAll(path);
    list.prepend(path);
    while (list.size() > maximum && !list.isEmpty())
        list.removeLast();
}

void RecentFileList::removeFileFromMruList(const QString& file, int length, QStringList& list)
{
    if (!ZELFile::exists(file.toStdString()))
        return;
    list.removeAll(absoluteFilePath(file.toStdString()));
    // Empty strings fill the list up to length again.
    while (list.size() < length)
        list.append(QString());
}

} // namespace zel
