#pragma once

#include <zel/ExternalisableWidget.h>
#include <zel/FileDialogExtension.h>
#include <zel/HelpLink.h>
#include <zel/InternalQFileDialogWidgets.h>
#include <zel/TypedNameFileDialog.h>
#include <zel/ZELFileType.h>
#include <zel/ZELGuiApplicationExport.h>

#include <QMap>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <vector>

class FileDialogOptionsInterface;
class QFileIconProvider;
class QFrame;
class QStackedWidget;

// The application's one file dialog. Callers name a file type and give a start
// path; the registered type decides the title, filters, open mode, acceptance
// checks and extension rule. The dialog remembers the directories of accepted
// choices, moves each type's default directory to where the user went, can show
// an options frame per type, and can carry the remote extension with which a
// path on the engine's machine is named. Applications derive their dialog from
// it, register their types, and reuse one dialog for every request. A name
// typed into its field is one name, quotes and all; a request for several
// files reads names each between double quotes (see zel::TypedNameFileDialog).
class ZELGUIAPPLICATION_EXPORT FileSelectionDialogBase : public zel::TypedNameFileDialog,
                                                         public HelpLink,
                                                         public zel::ExternalisableWidget
{
    Q_OBJECT

public:
    ~FileSelectionDialogBase() override;

    // The chosen path, or an empty text when the user cancelled. checkExists:
    // refuse a missing file of an open type and ask before overwriting for a
    // save type; addExtension: a saved name may get an extension; noExtensions:
    // the remote options are hidden and unchecked for this run.
    virtual QString getFileName(const QString& typeName, const QString& startPath, bool checkExists, bool addExtension,
                        bool noExtensions = false);
    // Several files; filter, when not empty, is selected first.
    QStringList getMultiFileNames(const QString& typeName, const QString& startPath, bool checkExists,
                                  bool addExtension, const QString& filter = QString(), bool noExtensions = false);

    // Judges the paths chosen in the next run as the user accepts them: the
    // text of a path's refusal, or an empty text for a path that goes (see
    // zel::kslValueRefusal). A refused choice is told in a box over the
    // dialog, which stays open for another choice. The run ends it.
    using ChoiceRefusal = std::function<QString(const QString& path)>;
    void refuseChoicesBy(ChoiceRefusal refusal);

    QStringList getFiltersForType(const QString& typeName) const; // of the first type of that name
    bool isRemoteMode() const; // the remote path or the mappings option is checked

    // Accepting a choice for a type of that name makes it the current directory.
    virtual void addWorkDirType(const ZELFileType& type);

    QString getHelpId() const override; // the current type's title

    // The directory history and the remote option boxes, under "FileSelectionDialogBase".
    void saveObjectState(zel::ObjectStateUser& user) const override;
    void restoreObjectState(const zel::ObjectStateProvider& provider) override;

    static const QString s_objectKey; // "FileSelectionDialogBase"
    static const int s_historyLimit = 5;
    static bool s_widthExtended; // kept for the applications; the dialog never reads it

protected:
    FileSelectionDialogBase(FileDialogOptionsInterface* options, QWidget* parent, const char* name, bool modal,
                            zel::FileDialogExtension::FileDialogExtensionID extensionId);

    // Registers a copy under dialogName; an options frame, when given, is shown
    // beside the dialog whenever the type is asked for.
    void addFileType(const ZELFileType& type, const QString& dialogName, QFrame* options = nullptr);
    // Registers a copy under dialogName that a type of the same name
    // registered with addFileType replaces, before or after this call.
    void addFallbackFileType(const ZELFileType& type, const QString& dialogName);
    bool setFileType(const QString& typeName, ZELFileType& out) const; // false, out untouched, when unknown
    const ZELFileType& currentType() const { return m_currentType; }

    zel::FileDialogExtension::LocationMode locationMode() const;
    bool isDialogExtensionSelected() const;
    void clearFileSelection();
    InternalQFileDialogWidgets& dialogWidgets() { return m_widgets; }

    // Lengthens a name being saved by the extension its filter or type calls for.
    virtual void addFileExtension(const ZELFileType& type, QString& fileName);
    // Runs at the end of every initialisation for a request; does nothing here.
    virtual void customInitializeDialog(const QString& typeName, const QString& startPath);

protected Q_SLOTS:
    void accept() override;

private Q_SLOTS:
    void applyRemoteFileMode();
    void keepRemotePathAcceptable();

private:
    enum class StartDirectory { Kept, Set };

    void initializeDialog(const QString& typeName, const QString& startPath);
    StartDirectory initializeOpen(const QString& typeName, const QString& startPath, QString& fileName);
    StartDirectory initializeSave(const QString& typeName, const QString& startPath, QString& fileName);
    void initializeDirectory(const QString& typeName, const QString& startPath, QString& fileName);
    void openInDefaultDirectory(const QString& defaultDir);
    void selectFilterForExtension(const QString& startPath);
    void showOptionsPage();

    QStringList getUserSelection(bool checkExists, bool addExtension, bool multiSelection, bool noExtensions);
    bool isOpenType() const;
    enum class Answer { Accept, Skip, CancelAll };
    Answer checkCandidate(QString& name, bool checkExists, bool addExtension, QStringList& result);
    void layoutAddedWidgets();
    void externaliseExtensionWidgets(zel::FileDialogExtension::FileDialogExtensionID extensionId);
    bool fileTypeValidForWorkDir(const ZELFileType& type) const;
    bool refuseUnmappedPaths(const QStringList& selection);

    virtual void setFile(const QString& path);
    virtual void refreshHistory();
    virtual void setDefaultPath(const QString& dir, const QString& typeName);
    void addToDirHistory(const QStringList& paths);
    QStringList getDirHistory() const { return m_dirHistory; }

    QStackedWidget* m_optionsStack;
    int m_pageCount = 0;
    ZELFileType m_currentType;
    std::vector<ZELFileType> m_fileTypes;
    std::vector<ZELFileType> m_fallbackTypes; // looked up only where m_fileTypes has no type of the name
    QMap<QString, int> m_optionPages; // type name -> page of the options stack
    std::vector<ZELFileType> m_workDirTypes;
    QStringList m_dirHistory; // newest first
    InternalQFileDialogWidgets m_widgets;
    std::unique_ptr<zel::FileDialogExtension> m_extension; // null without one
    FileDialogOptionsInterface* m_options; // the configuration store; not owned
    // Qt's file-system model asks it from a worker thread until the dialog's
    // own destruction has ended: it is released after that.
    std::shared_ptr<QFileIconProvider> m_iconProvider;
    // While a remote path is typed the dialog runs in any-file mode; the
    // request's own mode comes back when the option is cleared.
    bool m_remoteFileMode = false;
    QFileDialog::FileMode m_localFileMode = QFileDialog::AnyFile;
    bool m_localDirsOnly = false;
    ChoiceRefusal m_choiceRefusal; // for the run under way
};
