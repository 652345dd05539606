/*
 * Checks whether a file or directory can be written to, and tells the user in a box why not. The
 * checks go from the name to the path to write access and stop at the first failure, so a refusal
 * shows one box with the most basic reason.
 */
#include <zel/FileChecker.h>

#include <zel/QUserMsg.h>
#include <zel/StringConversions.h>
#include <zel/ZELFile.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMessageBox>
#include <QPushButton>

namespace {

void showError(QWidget* parent, const QString& text)
{
    QMessageBox::critical(parent, zel::QUserMsg("Error"), text, QMessageBox::Ok);
}

// The message with "%1" filled by the description and, where it has one, "%2" by the name.
QString message(const char* text, const QString& what, const QString& name = QString())
{
    zel::QUserMsg result(text);
    result.arg(zel::MakeStdString(what));
    // A null name means the text has no "%2"; an empty one that is not null is still filled in.
    if (!name.isNull())
        result.arg(zel::MakeStdString(name));
    return result;
}

// A box of its own, modal for the whole application, whoever asks.
bool userAllowsOverwrite(const QString& fileName, const QString& what)
{
    QMessageBox question(QMessageBox::Warning, zel::QUserMsg("Warning"),
                         message("%1 already exists:\n%2", what, fileName), QMessageBox::Yes | QMessageBox::Cancel);
    question.setWindowModality(Qt::ApplicationModal);
    question.button(QMessageBox::Yes)->setText(zel::QUserMsg("Overwrite"));
    question.button(QMessageBox::Cancel)->setText(zel::QUserMsg("Cancel"));
    // Enter overwrites, while Escape or closing the box counts as Cancel.
    question.setDefaultButton(QMessageBox::Yes);
    question.setEscapeButton(QMessageBox::Cancel);
    return question.exec() == QMessageBox::Yes;
}

} // namespace

bool FileChecker::isGoodForWriting(const QString& fileName, const QString& what, QWidget* parent)
{
    if (fileName.trimmed().isEmpty()) {
        showError(parent, message("%1 name is not specified.", what));
        return false;
    }
    const std::string name = zel::MakeStdString(fileName);
    if (!QDir(zel::MakeQString(zel::ZELFile::getPath(name))).exists()) {
        showError(parent, message("Invalid path to %1.", what));
        return false;
    }
    // For an existing file the user's answer is the result; the open test below is for new names
    // only.
    if (zel::ZELFile(name, true).exists())
        return userAllowsOverwrite(fileName, what);

    QFile file(fileName);
    // Opening with ReadWrite creates the missing file, so a name that passes exists as an empty
    // file afterwards.
    if (!file.open(QIODevice::ReadWrite)) {
        showError(parent, message("%1\nis not writable or name is not valid.", what));
        return false;
    }
    file.close();
    return true;
}

bool FileChecker::dirIsGoodForWriting(const QString& dir, const QString& what, QWidget* parent)
{
    if (dir.trimmed().isEmpty()) {
        showError(parent, message("%1 name is not specified.", what));
        return false;
    }
    const zel::ZELFile directory(zel::MakeStdString(dir), true);
    // Asked before isDirectory(), so that a missing path and a plain file get different messages.
    if (!directory.exists()) {
        showError(parent, message("Invalid path to %1.", what));
        return false;
    }
    if (!directory.isDirectory()) {
        showError(parent, message("'%1' is not a directory.", what));
        return false;
    }
    if (!QFileInfo(dir).isWritable()) {
        showError(parent, message("'%1' directory is not writable.", what));
        return false;
    }
    return true;
}
