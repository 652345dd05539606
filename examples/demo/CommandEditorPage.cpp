/*
 * Puts a KSL editor on a page and gives it an importer that fetches text from a file. An import
 * runs from the file dialog through a readability check to the whole file's text, and an empty
 * string stands for both cancelling and failing.
 */
#include "CommandEditorPage.h"

#include <zel/KSLEditor.h>
#include <zel/QUserMsg.h>
#include <zel/ReadableFile.h>
#include <zel/TypedNameFileDialog.h>
#include <zel/ZELStream.h>

#include <QDir>
#include <QFile>
#include <QMessageBox>
#include <QVBoxLayout>

DemoSnippetImporter::DemoSnippetImporter(QWidget* dialogParent)
    : m_dialogParent(dialogParent)
{
}

QString DemoSnippetImporter::getImportText()
{
    const QString snippet = QDir(QString::fromUtf8(ZEL_DEMO_DATA_DIR)).filePath(QStringLiteral("snippet.ksl"));
    const QString file = zel::TypedNameFileDialog::askOpenFileName(m_dialogParent, zel::QUserMsg("Import KSL"), snippet,
                                                                   zel::QUserMsg("KSL files (*.ksl);;All files (*)"));
    return file.isEmpty() ? QString() : readFile(file);
}

QString DemoSnippetImporter::readFile(const QString& file)
{
    // An empty answer means the file can be read; otherwise it is the reason shown to the user.
    const QString problem = zel::whyNotReadable(file);
    if (!problem.isEmpty()) {
        QMessageBox::warning(m_dialogParent, zel::QUserMsg("Import KSL"), problem);
        return QString();
    }
    // Binary mode leaves line endings as they are in the file. The bytes are then decoded as
    // UTF-8.
    zel::ZELStream input(QFile::encodeName(file).toStdString(), std::ios::in | std::ios::binary);
    return QString::fromStdString(input.getFileAsString());
}

// The editor gets the importer's address, so m_importer must stay declared before m_editor.
CommandEditorPage::CommandEditorPage(QWidget* parent)
    : QWidget(parent)
    , m_importer(this)
    , m_editor(new KSLEditor(this, "commandEditor", true, &m_importer))
{
    setObjectName(QStringLiteral("commandEditorPage"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_editor);
}

CommandEditorPage::~CommandEditorPage() = default;

KSLEditor* CommandEditorPage::editor() const
{
    return m_editor;
}

void CommandEditorPage::showObject(const QString& path)
{
    m_editor->printState(path);
}
