#include <zel/TypedNameFileDialog.h>

#include <zel/QUserMsg.h>
#include <zel/StringConversions.h>

#include <QAbstractItemView>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QItemSelectionModel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QRegularExpression>

namespace zel {

namespace {

// Nothing but names each between double quotes, blanks around them: the form
// in which the dialog itself writes several entries chosen in its list.
bool isQuotedList(const QString& text)
{
    static const QRegularExpression list(QStringLiteral("^\\s*(\"[^\"]*\"\\s*)+$"));
    return list.match(text).hasMatch();
}

QString cleanPath(const QString& path)
{
    return QDir::cleanPath(path);
}

} // namespace

TypedNameFileDialog::TypedNameFileDialog(QWidget* parent, const QString& caption, const QString& path,
                                         const QString& filter)
    : QFileDialog(parent, caption, path, filter)
{
    // The name field and the file list exist only in the widget-based dialog.
    setOption(QFileDialog::DontUseNativeDialog);
    // After Qt's own handling of the typed text, which it connected first.
    if (QLineEdit* field = nameField())
        connect(field, &QLineEdit::textChanged, this, &TypedNameFileDialog::keepTypedNameAcceptable);
}

TypedNameFileDialog::~TypedNameFileDialog() = default;

QLineEdit* TypedNameFileDialog::nameField() const
{
    return findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
}

void TypedNameFileDialog::takeSeveralFiles(bool several)
{
    m_severalFiles = several;
    if (QLineEdit* field = nameField()) {
        field->setToolTip(several ? QUserMsg("Several files: each name between double quotes, separated by blanks, "
                                             "as in \"a.csv\" \"b.csv\". Any other text is one name.")
                                          .str()
                                  : QString());
    }
}

bool TypedNameFileDialog::readsWhole(const QString& text) const
{
    return text.contains(QLatin1Char('"')) && !(m_severalFiles && isQuotedList(text));
}

// The name's path as Qt reads a name without quotes: in the dialog's folder
// unless absolute, "~" the home folder unless the folder holds an entry of
// that name, and the default suffix added to a name without a dot.
QString TypedNameFileDialog::wholeNamePath(const QString& text) const
{
    const QDir folder = directory();
    QString name = text;
    const bool home = name == QLatin1String("~") || name.startsWith(QLatin1String("~/"));
    if (home && !QFileInfo::exists(folder.filePath(name)))
        name = QDir::homePath() + name.mid(1);
    const QString path = folder.filePath(name);
    if (!defaultSuffix().isEmpty() && !QFileInfo(path).isDir() && !name.contains(QLatin1Char('.')))
        return path + QLatin1Char('.') + defaultSuffix();
    return path;
}

bool TypedNameFileDialog::acceptsWholeName(const QString& path) const
{
    const QFileInfo info(path);
    const QFileDialog::FileMode mode = fileMode();
    if (mode == QFileDialog::Directory)
        return info.isDir();
    if (mode == QFileDialog::ExistingFile || mode == QFileDialog::ExistingFiles)
        return info.exists();
    return info.isDir() || !info.fileName().isEmpty();
}

QStringList TypedNameFileDialog::chosenFiles() const
{
    const QLineEdit* field = nameField();
    const QString text = field ? field->text() : QString();
    if (!readsWhole(text))
        return selectedFiles();
    return {wholeNamePath(text)};
}

// Qt selects the entries of the file list that the parts between the quotes
// name as they are typed, and judges its Open or Save button by them: only
// the whole name's own entry stays selected, and the button follows the whole
// name. A text that Qt wrote itself (the field unfocused) comes from the list.
void TypedNameFileDialog::keepTypedNameAcceptable()
{
    const QLineEdit* field = nameField();
    if (!field || !readsWhole(field->text()))
        return;
    const QString path = wholeNamePath(field->text());
    auto* list = field->hasFocus() ? findChild<QAbstractItemView*>(QStringLiteral("listView")) : nullptr;
    if (list) {
        if (QItemSelectionModel* selection = list->selectionModel()) {
            for (const QModelIndex& row : selection->selectedRows()) {
                if (cleanPath(row.data(QFileSystemModel::FilePathRole).toString()) != cleanPath(path))
                    selection->select(row, QItemSelectionModel::Deselect | QItemSelectionModel::Rows);
            }
        }
    }
    if (auto* buttons = findChild<QDialogButtonBox*>(QStringLiteral("buttonBox"))) {
        const auto which = acceptMode() == QFileDialog::AcceptOpen ? QDialogButtonBox::Open : QDialogButtonBox::Save;
        if (QPushButton* button = buttons->button(which))
            button->setEnabled(acceptsWholeName(path));
    }
}

// A name read whole is accepted as Qt accepts one without quotes: a folder
// named in a file's dialog is opened, a missing file or folder that must
// exist is told, and an existing file to save under is asked about unless
// the dialog is told not to.
void TypedNameFileDialog::accept()
{
    QLineEdit* field = nameField();
    if (!field || !readsWhole(field->text())) {
        QFileDialog::accept();
        return;
    }
    const QString path = wholeNamePath(field->text());
    const QFileInfo info(path);
    const bool directoryMode = fileMode() == QFileDialog::Directory;
    if (!directoryMode && info.isDir()) {
        setDirectory(path);
        field->clear();
        return;
    }
    if (!acceptsWholeName(path)) {
        const QString missing = directoryMode
                                    ? QUserMsg("%1\nDirectory not found.\nPlease verify the correct directory name "
                                               "was given.")
                                          .arg(MakeStdString(info.fileName()))
                                    : QUserMsg("%1\nFile not found.\nPlease verify the correct file name was given.")
                                          .arg(MakeStdString(info.fileName()));
        QMessageBox::warning(this, windowTitle(), missing);
        return;
    }
    if (acceptMode() == QFileDialog::AcceptSave && info.exists() && !testOption(QFileDialog::DontConfirmOverwrite)) {
        const QString question =
            QUserMsg("%1 already exists.\nDo you want to replace it?").arg(MakeStdString(info.fileName()));
        if (QMessageBox::warning(this, windowTitle(), question, QMessageBox::Yes | QMessageBox::No,
                                 QMessageBox::No)
            != QMessageBox::Yes)
            return;
    }
    emit filesSelected({path});
    emit fileSelected(path);
    QDialog::accept();
}

namespace {
// One file's name asked in a dialog of the given modes; empty when cancelled.
QString askFileName(QWidget* parent, const QString& caption, const QString& path, const QString& filter,
                    QFileDialog::FileMode fileMode, QFileDialog::AcceptMode acceptMode)
{
    TypedNameFileDialog dialog(parent, caption, path, filter);
    dialog.setFileMode(fileMode);
    dialog.setAcceptMode(acceptMode);
    return dialog.exec() == QDialog::Accepted ? dialog.chosenFiles().value(0) : QString();
}
} // namespace

QString TypedNameFileDialog::askOpenFileName(QWidget* parent, const QString& caption, const QString& path,
                                             const QString& filter)
{
    return askFileName(parent, caption, path, filter, QFileDialog::ExistingFile, QFileDialog::AcceptOpen);
}

QString TypedNameFileDialog::askSaveFileName(QWidget* parent, const QString& caption, const QString& path,
                                             const QString& filter)
{
    return askFileName(parent, caption, path, filter, QFileDialog::AnyFile, QFileDialog::AcceptSave);
}

} // namespace zel
