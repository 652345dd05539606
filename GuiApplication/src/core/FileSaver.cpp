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

// The kind of file the path is (S_IFREG, S_IFCHR, ...); 0 where there is none.
mode_t fileType(const QString& fileName)
{
    struct stat status = {};
    if (::stat(QFile::encodeName(fileName).constData(), &status) != 0)
        return 0;
    return status.st_mode & S_IFMT;
}

} // namespace

FileSaver::FileSaver(const QString& fileName)
{
    const mode_t type = fileType(fileName);
    // A named pipe would hold the save until something reads it; a socket takes no content.
    if (type == S_IFIFO || type == S_IFSOCK) {
        fail(whatIsNoFile(fileName)); // later writes and the commit do nothing
        return;
    }
    // Unbuffered, so each write meets the system and a failure is seen where it happens.
    const QIODevice::OpenMode mode = QIODevice::WriteOnly | QIODevice::Unbuffered;
    // A new file put in a device's place would replace the node itself.
    if (type == S_IFCHR || type == S_IFBLK)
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
