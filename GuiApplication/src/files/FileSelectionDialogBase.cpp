/*
 * Runs a Qt file dialog for named kinds of request, each described by a registered ZELFileType,
 * and returns the paths the user settled on. getFileName and getMultiFileNames set the dialog up
 * through initializeDialog, then loop in getUserSelection until a choice passes the checks or the
 * user cancels. The steps share m_currentType, so initializeDialog has to run before anything that
 * depends on the mode, title or message. An optional extension can switch to mapped or remote
 * paths, which changes the file mode, the checks and the way the dialog is accepted. The directory
 * history is kept here, while default directories live in the options interface.
 */
#include <zel/FileSelectionDialogBase.h>

#include <zel/AbsolutePathInfo.h>
#include <zel/FileDialogOptionsInterface.h>
#include <zel/FilePathFunctions.h>
#include <zel/KSLValueRefusal.h>
#include <zel/ObjectStateProvider.h>
#include <zel/ObjectStateUser.h>
#include <zel/QUserMsg.h>
#include <zel/RemoteEngineInterface.h>
#include <zel/StringConversions.h>
#include <zel/TarvoFileIconProvider.h>
#include <zel/ZELFile.h>

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QApplication>
#include <QDialogButtonBox>
#include <QItemSelectionModel>
#include <QDir>
#include <QFrame>
#include <QGridLayout>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QScopeGuard>
#include <QStackedWidget>
#include <QStandardPaths>
#include <QUrl>

// Saving, restoring and the extension's two buttons share this key, so a changed text no longer
// finds state stored under the old one.
const QString FileSelectionDialogBase::s_objectKey = QStringLiteral("FileSelectionDialogBase");
bool FileSelectionDialogBase::s_widthExtended = false;

namespace {

// The dialog's inner widgets exist only for the widget-based dialog; it must be
// chosen before they are looked up.
QFileDialog* widgetBased(QFileDialog* dialog)
{
    dialog->setOption(QFileDialog::DontUseNativeDialog);
    return dialog;
}

bool pathExists(const QString& path)
{
    return zel::ZELFile::exists(zel::MakeStdString(path));
}

// Makes two spellings of one directory compare equal: "/data/run/../out" and "/data/out" both give
// "/data/out". The work is on the text only, so symbolic links are not resolved.
QString cleanAbsolute(const QString& dir)
{
    return QDir::cleanPath(QDir(dir).absolutePath());
}

// A default of "*" counts as none, because addFileExtension would otherwise append a literal ".*"
// to the name.
bool hasDefaultExtension(const ZELFileType& type)
{
    return !type.defaultExtension.isEmpty() && type.defaultExtension != QLatin1String("*");
}

// The extensions of the patterns of a filter, "Text (*.txt *.csv)" giving
// "txt" and "csv", in order; patterns without a dot give nothing.
QStringList filterExtensions(const QString& filter)
{
    QStringList extensions;
    // For "Text (*.txt *.csv)" the text after the first star is ".txt *.csv)". The first pass
    // takes "txt" up to the space, the second "csv" up to the bracket. Starting at the star keeps
    // dots in the description out of the result.
    const int star = filter.indexOf(QLatin1Char('*'));
    if (star < 0)
        return extensions;
    QString rest = filter.mid(star + 1);
    for (;;) {
        const int dot = rest.indexOf(QLatin1Char('.'));
        if (dot < 0)
            break;
        rest = rest.mid(dot + 1);
        // The space is tried first because the bracket follows only the last pattern; searching
        // for the bracket first would give "txt *.csv" as one extension.
        int end = rest.indexOf(QLatin1Char(' '));
        if (end < 0)
            end = rest.indexOf(QLatin1Char(')'));
        if (end < 0)
            break;
        extensions << rest.left(end).simplified();
        rest = rest.mid(end + 1);
    }
    return extensions;
}

QMessageBox* warningBox(const QString& text)
{
    auto* box = new QMessageBox(QMessageBox::Warning, zel::QUserMsg("Warning"), text, QMessageBox::NoButton, nullptr,
                                Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint);
    // Callers hold the box in a unique_ptr and ask for clickedButton() after exec(), so closing it
    // must not delete it.
    box->setAttribute(Qt::WA_DeleteOnClose, false);
    return box;
}

} // namespace

// The steps build on one another: the extension is given m_widgets, layoutAddedWidgets then places
// the extension's buttons, and the signals are connected last. Qt's overwrite question is switched
// off because checkCandidate asks its own, with the message of the type. The unrestricted type is
// registered here, ahead of the types a derived constructor adds.
FileSelectionDialogBase::FileSelectionDialogBase(FileDialogOptionsInterface* options, QWidget* parent,
                                                 const char* name, bool modal,
                                                 zel::FileDialogExtension::FileDialogExtensionID extensionId)
    : TypedNameFileDialog(parent, QString::fromLatin1(name))
    , m_optionsStack(new QStackedWidget(this))
    , m_widgets(widgetBased(this))
    , m_options(options)
    , m_iconProvider(std::make_shared<TarvoFileIconProvider>())
{
    setObjectName(QString::fromLatin1(name));
    if (extensionId != zel::FileDialogExtension::NoExtension)
        m_extension.reset(
            createFileDialogExtension(extensionId, &m_widgets, RemoteEngineInterface::derivedInstance(), this));
    setModal(modal);
    // The dialog does not take ownership of the provider, so m_iconProvider has to keep it alive.
    setIconProvider(m_iconProvider.get());
    setOption(QFileDialog::DontConfirmOverwrite);
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    layoutAddedWidgets();
    m_optionsStack->hide();
    addFileType(ZELFileType::unrestricted(), QStringLiteral("Unrestricted Dialog"));
    externaliseExtensionWidgets(extensionId);
    if (QAbstractButton* remote = m_extension ? m_extension->getRemoteOptionButton() : nullptr)
        connect(remote, &QAbstractButton::toggled, this, &FileSelectionDialogBase::applyRemoteFileMode);
    // After Qt's own handling of the typed text, which it connected first.
    if (QLineEdit* field = m_widgets.getLineEdit())
        connect(field, &QLineEdit::textChanged, this, &FileSelectionDialogBase::keepRemotePathAcceptable);
}

// Members are destroyed before the QFileDialog base class, whose model still holds the raw
// provider pointer at that point. Moving the shared pointer into a queued call lets the provider
// outlive the base destructor.
FileSelectionDialogBase::~FileSelectionDialogBase()
{
    // Released on the event loop's next pass, when the file-system model and
    // its worker thread are gone; with no loop left, when the application ends.
    if (QCoreApplication* app = QCoreApplication::instance())
        QMetaObject::invokeMethod(app, [provider = std::move(m_iconProvider)] {}, Qt::QueuedConnection);
}

// Extends the grid of Qt's widget dialog without moving what is already in it. With an extension,
// its buttons go beside the name field and the option pages above them; without one, the pages
// take a new last column over the full height.
void FileSelectionDialogBase::layoutAddedWidgets()
{
    auto* grid = qobject_cast<QGridLayout*>(layout());
    if (!grid)
        return;
    QLineEdit* field = m_widgets.getLineEdit();
    const int fieldIndex = field ? grid->indexOf(field) : -1;
    if (m_extension && fieldIndex >= 0) {
        int row = 0, column = 0, rowSpan = 0, columnSpan = 0;
        grid->getItemPosition(fieldIndex, &row, &column, &rowSpan, &columnSpan);
        // Leaves the column right after the field alone. A field in column 1 that spans one column
        // gives option column 3, and column 2 stays as it was.
        const int optionColumn = column + columnSpan + 1;
        const Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignTop;
        grid->addWidget(m_extension->getRemoteOptionButton(), row, optionColumn, rowSpan, 1, alignment);
        if (QAbstractButton* mapping = m_extension->getMappingOptionButton())
            grid->addWidget(mapping, row + 1, optionColumn, rowSpan, 1, alignment);
        // The row span equals the field's row number, so the pages end just above the remote
        // button: with the field in row 2 they cover rows 0 and 1.
        grid->addWidget(m_optionsStack, 0, optionColumn, row, 1, Qt::AlignLeft);
        return;
    }
    grid->addWidget(m_optionsStack, 0, grid->columnCount(), -1, 1, Qt::AlignLeft);
}

void FileSelectionDialogBase::externaliseExtensionWidgets(zel::FileDialogExtension::FileDialogExtensionID extensionId)
{
    if (extensionId != zel::FileDialogExtension::RemoteFileExtension || !m_extension)
        return;
    externaliseButton(m_extension->getRemoteOptionButton(), s_objectKey, QStringLiteral("remoteExtWidget1"));
    externaliseButton(m_extension->getMappingOptionButton(), s_objectKey, QStringLiteral("remoteExtWidget2"));
}

// Stores a copy of the type under the given dialog name. A type with an options frame also gets a
// page in the stack; m_pageCount is both the number of pages so far and the index of the next one,
// so pages must be inserted only here.
void FileSelectionDialogBase::addFileType(const ZELFileType& type, const QString& dialogName, QFrame* options)
{
    m_fileTypes.push_back(type);
    m_fileTypes.back().dialogName = dialogName;
    if (!options)
        return;
    m_optionPages.insert(type.name, m_pageCount);
    m_optionsStack->insertWidget(m_pageCount, options);
    ++m_pageCount;
}

// Fallback types are searched after all the regular ones, so a regular type of the same name wins
// even when it is registered later. They have no options page.
void FileSelectionDialogBase::addFallbackFileType(const ZELFileType& type, const QString& dialogName)
{
    m_fallbackTypes.push_back(type);
    m_fallbackTypes.back().dialogName = dialogName;
}

// The first match is copied to out, regular types before fallback ones, and the earlier of two
// equal names wins. On a miss out is left untouched, which initializeDialog relies on when it
// tries a second name.
bool FileSelectionDialogBase::setFileType(const QString& typeName, ZELFileType& out) const
{
    for (const std::vector<ZELFileType>* types : {&m_fileTypes, &m_fallbackTypes}) {
        for (const ZELFileType& type : *types) {
            if (type.name == typeName) {
                out = type;
                return true;
            }
        }
    }
    return false;
}

QStringList FileSelectionDialogBase::getFiltersForType(const QString& typeName) const
{
    ZELFileType type;
    return setFileType(typeName, type) ? type.filters : QStringList();
}

void FileSelectionDialogBase::addWorkDirType(const ZELFileType& type)
{
    m_workDirTypes.push_back(type);
}

// Types are compared by name alone; accept() uses the answer to decide whether a choice also
// becomes the current directory of the process.
bool FileSelectionDialogBase::fileTypeValidForWorkDir(const ZELFileType& type) const
{
    for (const ZELFileType& workDirType : m_workDirTypes)
        if (workDirType.name == type.name)
            return true;
    return false;
}

QString FileSelectionDialogBase::getHelpId() const
{
    return m_currentType.title;
}

zel::FileDialogExtension::LocationMode FileSelectionDialogBase::locationMode() const
{
    return m_extension ? m_extension->getLocationMode() : zel::FileDialogExtension::LocalFileSystem;
}

// True for mapped local paths as well as for server paths. Code that concerns server paths alone
// compares locationMode() with RemoteServerPath instead.
bool FileSelectionDialogBase::isRemoteMode() const
{
    return locationMode() != zel::FileDialogExtension::LocalFileSystem;
}

bool FileSelectionDialogBase::isDialogExtensionSelected() const
{
    return m_extension && m_extension->isExtensionSelected();
}

void FileSelectionDialogBase::clearFileSelection()
{
    m_widgets.resetSelection();
}

// Hook for derived classes. It runs as the last step of initializeDialog, so an override finds the
// mode, directory, filters and name in place and can still change them.
void FileSelectionDialogBase::customInitializeDialog(const QString&, const QString&) {}

// Prepares the dialog for one request. The type is settled first because everything after it reads
// m_currentType; the helper for the mode then picks the directory and hands back the text for the
// name field, which setFile enters once the directory is known.
void FileSelectionDialogBase::initializeDialog(const QString& typeName, const QString& startPath)
{
    // An unknown name falls back to "Unrestricted". If that is not found either, the type of the
    // previous request stays in force.
    if (!setFileType(typeName, m_currentType))
        setFileType(QStringLiteral("Unrestricted"), m_currentType);
    setWindowTitle(m_currentType.title);
    setNameFilters(m_currentType.filters);
    refreshHistory();
    // Forgets any file mode remembered from an earlier request, so that applyRemoteFileMode later
    // records the mode set below and not a stale one.
    m_remoteFileMode = false;

    QString fileName;
    switch (m_currentType.mode) {
    case ZELFileType::OpenExistingFile:
        setFileMode(QFileDialog::ExistingFile);
        setAcceptMode(QFileDialog::AcceptOpen);
        initializeOpen(typeName, startPath, fileName);
        break;
    case ZELFileType::SaveAnyFile:
        setFileMode(QFileDialog::AnyFile);
        setAcceptMode(QFileDialog::AcceptSave);
        initializeSave(typeName, startPath, fileName);
        break;
    case ZELFileType::SelectDirectoryOnly:
    case ZELFileType::SelectDirectory:
        setFileMode(QFileDialog::Directory);
        setOption(QFileDialog::ShowDirsOnly, m_currentType.mode == ZELFileType::SelectDirectoryOnly);
        setAcceptMode(QFileDialog::AcceptOpen);
        initializeDirectory(typeName, startPath, fileName);
        break;
    }
    showOptionsPage();
    setFile(fileName);
    customInitializeDialog(typeName, startPath);
}

// A configured default directory takes precedence over the start path. Without one, the start path
// decides: an existing directory is opened itself, otherwise the directory that contains it, if
// that exists. With no default and "/data/run1/a.csv" the dialog opens in /data/run1 and the name
// field stays empty.
FileSelectionDialogBase::StartDirectory FileSelectionDialogBase::initializeOpen(const QString& typeName,
                                                                                const QString& startPath,
                                                                                QString& fileName)
{
    const QString defaultDir = m_options->getOpenFileDefaultDir(typeName);
    if (defaultDir.isEmpty() && !startPath.isEmpty()) {
        const zel::ZELFile start(zel::MakeStdString(startPath), true);
        QString startDir;
        if (start.exists() && start.isDirectory())
            startDir = zel::absoluteFilePath(zel::MakeStdString(startPath)); // relative ones too: the named directory
        else if (zel::absoluteDir(zel::MakeStdString(startPath)).exists())
            startDir = zel::absoluteDirPath(zel::MakeStdString(startPath));
        if (!startDir.isEmpty()) {
            setDirectory(startDir);
            m_widgets.resetSelection();
            return StartDirectory::Set;
        }
    }
    openInDefaultDirectory(defaultDir);
    // Here the start path goes into the name field, and setFile sees to it that entering it does
    // not leave the directory just opened.
    fileName = startPath;
    m_widgets.resetSelection();
    return StartDirectory::Kept;
}

// Only an absolute start path that exists can move the dialog away from the default directory.
// With default "/home/data" and an existing "/tmp/out.csv" the dialog opens in /tmp with "out.csv"
// in the field; if that file does not exist, it opens in the default directory with the same name.
FileSelectionDialogBase::StartDirectory FileSelectionDialogBase::initializeSave(const QString& typeName,
                                                                                const QString& startPath,
                                                                                QString& fileName)
{
    const QString defaultDir = m_options->getSaveFileDefaultDir(typeName);
    if (startPath.isEmpty()) {
        openInDefaultDirectory(defaultDir);
        m_widgets.resetSelection();
        return StartDirectory::Kept;
    }
    const std::string start = zel::MakeStdString(startPath);
    bool directorySet = false;
    if (!zel::isRelativePath(start) && pathExists(startPath)) {
        const QString startDir = zel::absoluteDirPath(start);
        // The start path's own directory, unless it is the default one anyway.
        if (defaultDir.isEmpty() || cleanAbsolute(startDir) != cleanAbsolute(defaultDir)) {
            setDirectory(startDir);
            directorySet = true;
        }
    }
    selectFilterForExtension(startPath);
    fileName = zel::fileNamePart(start);
    if (directorySet)
        return StartDirectory::Set;
    openInDefaultDirectory(defaultDir);
    return StartDirectory::Kept;
}

// An existing default directory wins. Otherwise the parent of the start path is opened and its
// last part selected, so "/data/run1" shows /data with "run1" chosen. With neither, the directory
// is left as it was.
void FileSelectionDialogBase::initializeDirectory(const QString& typeName, const QString& startPath,
                                                  QString& fileName)
{
    const QString defaultDir = m_options->getOpenFileDefaultDir(typeName);
    if (!defaultDir.isEmpty() && QDir(defaultDir).exists()) {
        setDirectory(defaultDir);
    } else if (!startPath.isEmpty()) {
        const std::string start = zel::MakeStdString(startPath);
        setDirectory(zel::absoluteDirPath(start));
        fileName = zel::fileNamePart(start);
        selectFile(fileName);
    } else {
        m_widgets.resetSelection();
    }
}

// Tries the default, then the current directory of the process, then the home directory. The
// second test matters because the current directory may have been deleted while the program runs.
void FileSelectionDialogBase::openInDefaultDirectory(const QString& defaultDir)
{
    if (!defaultDir.isEmpty() && QDir(defaultDir).exists())
        setDirectory(defaultDir);
    else if (QDir::current().exists())
        setDirectory(QDir::currentPath());
    else
        setDirectory(QDir::homePath());
}

void FileSelectionDialogBase::selectFilterForExtension(const QString& startPath)
{
    const QString pattern = QStringLiteral("*.") + zel::fileExtension(zel::MakeStdString(startPath));
    const QStringList filters = nameFilters();
    for (const QString& filter : filters) {
        // The first filter that contains the pattern wins, so the order of the type's filters
        // counts: for "plot.png" a "PNG (*.png)" listed before a combined picture filter is the
        // one selected. Without a match the selected filter stays.
        if (filter.contains(pattern)) {
            selectNameFilter(filter);
            return;
        }
    }
}

// Shows the page registered for the current type. The whole stack is hidden for a type without
// one, so the options of an earlier request cannot remain on view.
void FileSelectionDialogBase::showOptionsPage()
{
    const auto page = m_optionPages.constFind(m_currentType.name);
    if (page != m_optionPages.constEnd()) {
        m_optionsStack->setCurrentIndex(*page);
        m_optionsStack->show();
    } else {
        m_optionsStack->setCurrentIndex(0);
        m_optionsStack->hide();
    }
}

void FileSelectionDialogBase::setFile(const QString& path)
{
    // Selecting an absolute path would move the dialog away from the
    // directory this request chose.
    const QString requestDirectory = directory().absolutePath();
    selectFile(QStringLiteral("."));
    if (!path.isEmpty())
        selectFile(path);
    if (directory().absolutePath() != requestDirectory)
        setDirectory(requestDirectory);
    m_widgets.setFileName(path);
}

// Runs a request for one path and returns an empty string when the user cancels. A successful
// choice may also move the stored default directory, see setDefaultPath.
QString FileSelectionDialogBase::getFileName(const QString& typeName, const QString& startPath, bool checkExists,
                                             bool addExtension, bool noExtensions)
{
    initializeDialog(typeName, startPath);
    // Qt emits this signal when the user picks a filter, not when code selects one, so listeners
    // are told of the starting filter here.
    emit filterSelected(selectedNameFilter());
    const QStringList chosen = getUserSelection(checkExists, addExtension, false, noExtensions);
    if (chosen.isEmpty())
        return QString();
    // getUserSelection puts the raw choice first and the checked name after it. For "report" saved
    // under "*.dat" the list is "report", "report.dat", and only the last entry carries the added
    // extension.
    const QString result = chosen.last();
    const std::string path = zel::MakeStdString(result);
    // A chosen directory is remembered itself; for a chosen file it is the directory that contains
    // it.
    const bool directoryType = m_currentType.mode == ZELFileType::SelectDirectoryOnly ||
                               m_currentType.mode == ZELFileType::SelectDirectory;
    setDefaultPath(directoryType ? zel::absoluteFilePath(path) : zel::absoluteDir(path).path(), typeName);
    return result;
}

QStringList FileSelectionDialogBase::getMultiFileNames(const QString& typeName, const QString& startPath,
                                                       bool checkExists, bool addExtension, const QString& filter,
                                                       bool noExtensions)
{
    initializeDialog(typeName, startPath);
    // Has to follow initializeDialog, which replaces the filters and with them the selected one.
    if (!filter.isEmpty())
        selectNameFilter(filter);
    emit filterSelected(selectedNameFilter());
    // Only opening existing files has a form for several names; the save and directory modes stay
    // as they are. The change comes before getUserSelection so that applyRemoteFileMode remembers
    // the multi-file mode.
    if (fileMode() == QFileDialog::ExistingFile)
        setFileMode(QFileDialog::ExistingFiles);
    const QStringList chosen = getUserSelection(checkExists, addExtension, true, noExtensions);
    if (!chosen.isEmpty())
        setDefaultPath(zel::absoluteDir(zel::MakeStdString(chosen.first())).path(), typeName);
    return chosen;
}

// Choosing a directory counts as opening: checkCandidate then tests that it exists, and
// setDefaultPath updates the default for opening.
bool FileSelectionDialogBase::isOpenType() const
{
    return m_currentType.mode == ZELFileType::OpenExistingFile ||
           m_currentType.mode == ZELFileType::SelectDirectoryOnly ||
           m_currentType.mode == ZELFileType::SelectDirectory;
}

// Shows the dialog again and again until a choice is accepted or the user cancels, which gives an
// empty list. Each pass starts with a fresh result, so nothing from a refused choice carries over
// into the next one.
QStringList FileSelectionDialogBase::getUserSelection(bool checkExists, bool addExtension, bool multiSelection,
                                                      bool noExtensions)
{
    // Options hidden for this run are shown again however the run ends, and
    // its judge of the choices goes with it.
    struct OptionsShownAgain
    {
        zel::FileDialogExtension* extension;
        ChoiceRefusal& refusal;
        ~OptionsShownAgain()
        {
            if (extension)
                extension->hideOptions(false);
            refusal = nullptr;
        }
    } shownAgain{nullptr, m_choiceRefusal};
    // A single file's field holds one name; the run's end leaves the dialog so.
    takeSeveralFiles(multiSelection);
    const auto oneFileAgain = qScopeGuard([this] { takeSeveralFiles(false); });
    if (m_extension) {
        if (noExtensions) {
            m_extension->hideOptions(true);
            shownAgain.extension = m_extension.get();
        } else {
            m_extension->refreshSelectionMode();
        }
    }
    // The extension may still be in server mode from an earlier run, and then its button does not
    // toggle; the file mode has to be brought into line before the dialog is shown.
    applyRemoteFileMode();

    for (;;) {
        if (exec() != QDialog::Accepted)
            return {};
        // Paths chosen through the extension leave by this branch. They get neither the existence
        // test nor an added extension and do not enter the directory history.
        if (isDialogExtensionSelected()) {
            const QStringList selection = chosenFiles();
            if (refuseUnmappedPaths(selection))
                continue;
            return m_extension->getSelectedFiles(selection);
        }

        QStringList result;
        QStringList candidates = chosenFiles();
        // With a single selection the raw choice is put in the result first and only its first
        // name is checked; checkCandidate appends the checked form behind it.
        if (!multiSelection) {
            result = candidates;
            candidates = candidates.mid(0, 1);
        }
        bool accepted = false;
        for (QString& name : candidates) {
            switch (checkCandidate(name, checkExists, addExtension, result)) {
            case Answer::Accept: accepted = true; break;
            case Answer::Skip: break;
            case Answer::CancelAll: return {};
            }
        }
        // One accepted name is enough to end the run. When none was accepted, the loop shows the
        // dialog again.
        if (accepted) {
            addToDirHistory(result);
            return result;
        }
    }
}

// Judges one name and appends it to result when it is accepted. The name is passed by reference
// because a save may add an extension to it, and the existence test and the question must concern
// that longer name.
FileSelectionDialogBase::Answer FileSelectionDialogBase::checkCandidate(QString& name, bool checkExists,
                                                                        bool addExtension, QStringList& result)
{
    if (isOpenType()) {
        if (!checkExists || pathExists(name)) {
            result << name;
            return Answer::Accept;
        }
        std::unique_ptr<QMessageBox> box(warningBox(m_currentType.message));
        box->setObjectName(QStringLiteral("missingFileBox"));
        QPushButton* ok = box->addButton(zel::QUserMsg("OK"), QMessageBox::AcceptRole);
        QPushButton* cancel = box->addButton(zel::QUserMsg("Cancel"), QMessageBox::RejectRole);
        box->setDefaultButton(ok);
        box->setEscapeButton(cancel);
        box->exec();
        if (box->clickedButton() == cancel)
            result.clear();
        return Answer::Skip;
    }

    // Comes before the existence test: "report" may be free while "report.dat", the file that
    // would be written, exists.
    if (addExtension)
        addFileExtension(m_currentType, name);
    // The normalised form serves only the existence test; the result keeps the name as it was
    // chosen or extended.
    const QString normalised = zel::MakeQString(zel::ZELFile::getFilePath(zel::MakeStdString(name)));
    if (!checkExists || !pathExists(normalised)) {
        result << name;
        return Answer::Accept;
    }
    // The type's message is used as a lead-in, so a message for a save type should end where the
    // file name is to follow.
    std::unique_ptr<QMessageBox> box(warningBox(m_currentType.message + name));
    box->setObjectName(QStringLiteral("overwriteBox"));
    QPushButton* overwrite = box->addButton(zel::QUserMsg("Overwrite"), QMessageBox::AcceptRole);
    QPushButton* reselect = box->addButton(zel::QUserMsg("Re-select"), QMessageBox::NoRole);
    QPushButton* cancel = box->addButton(QMessageBox::Cancel);
    // Enter re-selects, so overwriting takes a deliberate click. Escape counts as Cancel and ends
    // the whole run with an empty list.
    box->setDefaultButton(reselect);
    box->setEscapeButton(cancel);
    box->exec();
    if (box->clickedButton() == overwrite) {
        result << name;
        return Answer::Accept;
    }
    return box->clickedButton() == reselect ? Answer::Skip : Answer::CancelAll;
}

// Returns true when the choice was refused and the user has been told, so the caller shows the
// dialog again. Outside the mapped mode nothing is refused.
bool FileSelectionDialogBase::refuseUnmappedPaths(const QStringList& selection)
{
    if (locationMode() != zel::FileDialogExtension::MappedLocalPath)
        return false;
    QStringList unmapped;
    // Each path is asked about on its own, so that the message can list exactly those without a
    // mapping.
    for (const QString& path : selection)
        if (m_extension->getSelectedFiles({path}).isEmpty())
            unmapped << path;
    if (unmapped.isEmpty())
        return false;
    std::unique_ptr<QMessageBox> box(warningBox(
        zel::QUserMsg("No enabled directory mapping covers:\n%1").arg(zel::MakeStdString(unmapped.join(QLatin1Char('\n'))))));
    box->setObjectName(QStringLiteral("unmappedPathBox"));
    box->setStandardButtons(QMessageBox::Ok);
    box->exec();
    return true;
}

// Tries the selected filter first, then the type's default extension, then the type's first
// filter. Under "Text (*.dat *.txt)" the name "report" becomes "report.dat", while "Report.TXT"
// stays as it is because its extension is compared in lower case.
void FileSelectionDialogBase::addFileExtension(const ZELFileType& type, QString& fileName)
{
    const QString extension = zel::fileExtension(zel::MakeStdString(fileName)).toLower();
    if (hasDefaultExtension(type) && extension == type.defaultExtension)
        return;

    const QString filter = selectedNameFilter();
    if (filter.contains(QLatin1Char('*'))) {
        const QStringList offered = filterExtensions(filter);
        if (offered.contains(extension))
            return;
        // A filter such as "All Files (*)" offers no extension, and the type's default below gets
        // its turn.
        if (!offered.isEmpty()) {
            fileName += QLatin1Char('.') + offered.first();
            return;
        }
    }
    if (hasDefaultExtension(type)) {
        fileName += QLatin1Char('.') + type.defaultExtension;
        return;
    }
    if (type.filters.isEmpty())
        return;
    // A first filter of exactly one pattern with an extension.
    const QString& first = type.filters.first();
    QString rest = first.mid(first.indexOf(QLatin1Char('*')) + 1);
    const int dot = rest.indexOf(QLatin1Char('.'));
    if (dot < 0)
        return;
    rest = rest.mid(dot + 1);
    const QString piece = rest.left(rest.indexOf(QLatin1Char(')'))).simplified();
    // A space means that more patterns follow, which leaves no single extension to pick: "(*.csv)"
    // adds ".csv", "(*.txt *.dat)" adds nothing.
    if (!rest.contains(QLatin1Char(' ')) && rest.contains(QLatin1Char(')')) && !piece.isEmpty())
        fileName += QLatin1Char('.') + piece;
}

// m_remoteFileMode records whether the local mode is currently saved. It makes repeated calls
// harmless: the local mode is stored only on entering server mode and put back only on leaving it,
// so AnyFile is never stored in its place by a second call.
void FileSelectionDialogBase::applyRemoteFileMode()
{
    // Qt's own checks refuse a path that does not exist here, and a remote
    // one need not: while it is typed, the dialog takes any name.
    const bool remote = locationMode() == zel::FileDialogExtension::RemoteServerPath;
    if (remote && !m_remoteFileMode) {
        m_localFileMode = fileMode();
        m_localDirsOnly = testOption(QFileDialog::ShowDirsOnly);
        m_remoteFileMode = true;
        setFileMode(QFileDialog::AnyFile);
        keepRemotePathAcceptable();
    } else if (!remote && m_remoteFileMode) {
        m_remoteFileMode = false;
        setFileMode(m_localFileMode);
        setOption(QFileDialog::ShowDirsOnly, m_localDirsOnly);
    }
}

void FileSelectionDialogBase::keepRemotePathAcceptable()
{
    if (locationMode() != zel::FileDialogExtension::RemoteServerPath)
        return;
    // Qt selects the local entries a typed path names, and judges the Open or
    // Save button by them; a remote path names none.
    if (auto* list = findChild<QAbstractItemView*>(QStringLiteral("listView")))
        if (QItemSelectionModel* selection = list->selectionModel())
            selection->clear();
    if (auto* buttons = findChild<QDialogButtonBox*>(QStringLiteral("buttonBox")))
        if (QPushButton* button = buttons->button(acceptMode() == QFileDialog::AcceptOpen ? QDialogButtonBox::Open
                                                                                          : QDialogButtonBox::Save))
            button->setEnabled(true);
}

// The function gets each chosen path and returns the reason for refusing it, or an empty string to
// let it pass. It lasts for one run, since getUserSelection clears it at the end, so it has to be
// set again before each request.
void FileSelectionDialogBase::refuseChoicesBy(ChoiceRefusal refusal)
{
    m_choiceRefusal = std::move(refusal);
}

// The refusal is asked before anything else changes: the first refused path is reported and the
// dialog stays open, with the current directory untouched.
void FileSelectionDialogBase::accept()
{
    const QStringList selection = chosenFiles();
    if (m_choiceRefusal) {
        for (const QString& path : selection) {
            const QString refusal = m_choiceRefusal(path);
            if (!refusal.isEmpty()) {
                zel::showKSLRefusal(refusal);
                return;
            }
        }
    }
    // This changes the current directory of the whole process. openInDefaultDirectory starts there
    // for later requests that have no default of their own.
    if (fileTypeValidForWorkDir(m_currentType) && !selection.isEmpty())
        QDir::setCurrent(zel::absoluteFilePath(zel::MakeStdString(selection.first())));
    // A server path need not exist on this machine, so the file dialog's own acceptance, which
    // checks names locally, is passed over.
    if (locationMode() == zel::FileDialogExtension::RemoteServerPath)
        QDialog::accept();
    else
        TypedNameFileDialog::accept();
}

// The newest directory goes to the front and the entry at the end is dropped once the limit is
// passed. Only the first path counts, even when several were chosen.
void FileSelectionDialogBase::addToDirHistory(const QStringList& paths)
{
    if (paths.isEmpty())
        return;
    m_dirHistory.prepend(zel::absoluteDirPath(zel::MakeStdString(paths.first())));
    if (m_dirHistory.size() > s_historyLimit)
        m_dirHistory.removeLast();
}

void FileSelectionDialogBase::refreshHistory()
{
    // A bare "file:" is Qt's sidebar entry for the computer itself.
    QList<QUrl> sidebar{QUrl(QStringLiteral("file:")),
                        QUrl::fromLocalFile(QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation)),
                        QUrl::fromLocalFile(QStandardPaths::writableLocation(QStandardPaths::HomeLocation))};
    const QStringList fixed = m_options->getFixedRecentDirs();
    if (!fixed.isEmpty()) {
        QStringList fixedNames;
        for (const QString& dir : fixed) {
            sidebar << QUrl::fromLocalFile(dir);
            fixedNames << QDir(dir).dirName();
        }
        QStringList history = fixed;
        // m_dirHistory already contains the fixed directories after the first request, so without
        // this test each request would add them again. They are recognised by their last path
        // component: fixed "/srv/data" with history "/srv/data", "/tmp/x" gives the same two
        // entries.
        for (const QString& dir : qAsConst(m_dirHistory))
            if (!fixedNames.contains(QDir(dir).dirName()))
                history << dir;
        m_dirHistory = history;
    }
    setHistory(m_dirHistory);
    setSidebarUrls(sidebar);
}

// A default is only updated, not created. While it is empty it stays empty, and initializeOpen
// goes on following the start path.
void FileSelectionDialogBase::setDefaultPath(const QString& dir, const QString& typeName)
{
    if (isOpenType()) {
        if (!m_options->getOpenFileDefaultDir(typeName).isEmpty())
            m_options->setOpenFileDefaultDir(dir, typeName);
    } else if (!m_options->getSaveFileDefaultDir(typeName).isEmpty()) {
        m_options->setSaveFileDefaultDir(dir, typeName);
    }
}

void FileSelectionDialogBase::saveObjectState(zel::ObjectStateUser& user) const
{
    user.setValue(s_objectKey, QStringLiteral("m_dirHistory"), m_dirHistory);
    ExternalisableWidget::saveObjectState(user);
}

void FileSelectionDialogBase::restoreObjectState(const zel::ObjectStateProvider& provider)
{
    provider.value(s_objectKey, QStringLiteral("m_dirHistory"), m_dirHistory);
    ExternalisableWidget::restoreObjectState(provider);
}
