#pragma once

#include <zel/KSLImportInterface.h>

#include <QPointer>
#include <QWidget>

class KSLEditor;

// Imports a KSL file the user picks, starting at the snippet shipped with the demo.
class DemoSnippetImporter : public zel::KSLImportInterface
{
public:
    explicit DemoSnippetImporter(QWidget* dialogParent);
    QString getImportText() override; // empty when the user cancels or the file cannot be read
    // The file's text; empty, having told the user why, when it is no file to read.
    QString readFile(const QString& file);

private:
    QWidget* m_dialogParent;
};

// The "Command Editor" page: the KSL command editor in replace mode, so an
// object shown in it and processed replaces the engine's object.
class CommandEditorPage : public QWidget
{
    Q_OBJECT

public:
    explicit CommandEditorPage(QWidget* parent = nullptr);
    ~CommandEditorPage() override;

    KSLEditor* editor() const; // null once a floating window took it along
    void showObject(const QString& path);

private:
    DemoSnippetImporter m_importer;
    QPointer<KSLEditor> m_editor;
};
