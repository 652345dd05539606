#include <zel/FileSaver.h>

#include <zel/ReadableFile.h>

#include <QBuffer>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QImageWriter>
#include <QSaveFile>

#include <sys/stat.h>

namespace zel {

namespace {

// A device or pipe: a new file put in its place would replace the node itself.
bool isSpecialFile(const QString& fileName)
{
    const QFileInfo info(fileName);
    return info.exists() && !info.isFile() && !info.isDir();
}

// A named pipe would hold the save until something reads it; a socket takes no content.
bool isPipeOrSocket(const QString& fileName)
{
    struct stat status = {};
    return ::stat(QFile::encodeName(fileName).constData(), &status) == 0
        && (S_ISFIFO(status.st_mode) || S_ISSOCK(status.st_mode));
}

} // namespace

FileSaver::FileSaver(const QString& fileName)
{
    if (isPipeOrSocket(fileName)) {
        fail(whatIsNoFile(fileName)); // later writes and the commit do nothing
        return;
    }
    // Unbuffered, so each write meets the system and a failure is seen where it happens.
    const QIODevice::OpenMode mode = QIODevice::WriteOnly | QIODevice::Unbuffered;
    if (isSpecialFile(fileName))
        m_file = std::make_unique<QFile>(fileName);
    else
        m_file = std::make_unique<QSaveFile>(fileName);
    if (!m_file->open(mode))
        fail(m_file->errorString());
}

FileSaver::~FileSaver() = default; // an uncommitted QSaveFile removes its new file

bool FileSaver::write(const char* data, qint64 size)
{
    // A short write (the file system full, the size limit reached) is followed
    // by one for the rest, which fails with the system's reason.
    while (!hasError() && size > 0) {
        const qint64 written = m_file->write(data, size);
        if (written <= 0) {
            fail(m_file->errorString());
            break;
        }
        data += written;
        size -= written;
    }
    return !hasError();
}

bool FileSaver::write(const QByteArray& data)
{
    return write(data.constData(), data.size());
}

bool FileSaver::commit()
{
    if (hasError())
        return false;
    if (auto* saveFile = dynamic_cast<QSaveFile*>(m_file.get())) {
        if (!saveFile->commit())
            fail(saveFile->errorString());
    } else {
        m_file->close();
        if (m_file->error() != QFileDevice::NoError)
            fail(m_file->errorString());
    }
    return !hasError();
}

void FileSaver::fail(const QString& reason)
{
    if (m_error.isEmpty())
        m_error = reason.isEmpty() ? QStringLiteral("Unknown error") : reason;
}

bool FileSaver::save(const QString& fileName, const QByteArray& data, QString* reason)
{
    FileSaver file(fileName);
    file.write(data);
    const bool saved = file.commit();
    if (!saved && reason)
        *reason = file.errorString();
    return saved;
}

bool FileSaver::saveImage(const QString& fileName, const QImage& image, const char* format, QString* reason)
{
    // Encoded whole first: an image writer stopped by a failing device leaves no clear reason.
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, format ? QByteArray(format) : QFileInfo(fileName).suffix().toLatin1());
    if (!writer.write(image)) {
        if (reason)
            *reason = writer.errorString();
        return false;
    }
    return save(fileName, bytes, reason);
}

} // namespace zel
