/*
 * Adds the application's common request types to the base dialog, together with an options page on
 * which the user picks the objects a state file is to hold. createSaveStateOptions builds the
 * page, updateSaveStateObjectList fills it from the engine and the stored selection, and
 * getSaveStateSelection reads the choice back. Throughout, an empty selection stands for all
 * objects. The setters may be called before the page exists, in which case m_selection alone holds
 * the choice.
 */
#include <zel/FileSelectionDialogCommon.h>

#include <zel/KSLPath.h>
#include <zel/KSLValueRefusal.h>
#include <zel/QStringUtils.h>
#include <zel/QUserMsg.h>
#include <zel/RemoteEngineInterface.h>
#include <zel/StringConversions.h>

#include <QCheckBox>
#include <QFrame>
#include <QHeaderView>
#include <QStyle>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {

// The text of the expressions row in the table. getSaveStateSelection replaces it by s_library and
// updateSaveStateObjectList accepts either, so both places have to change together.
const QString s_expressionsRow = QStringLiteral("/EXPRESSIONS");
const QString s_library = QStringLiteral("/LIBRARY"); // what a state file names the expressions by

// The pattern has no dot, so the base dialog finds no extension in it and falls back on the
// default of the type.
QString allFiles()
{
    return zel::QUserMsg("All Files").str() + QStringLiteral(" (*)");
}

// Only the description is translated. The patterns are appended unchanged because the base dialog
// reads extensions out of them.
QString namedFilter(const char* description, const char* patterns)
{
    return zel::QUserMsg(description).str() + QLatin1String(patterns);
}

// The objects a state file may hold, in the order the selector lists them.
QStringList stateObjectCandidates()
{
    // The engine is asked anew on each call, so the list reflects the objects that exist at that
    // moment.
    RemoteEngineInterface* engine = RemoteEngineInterface::derivedInstance();
    QStringList candidates;
    for (const QString& path : engine->getObjectPathsByCategory(QStringLiteral("selectable")))
        candidates << path;
    if (engine->doesObjectExist(QStringLiteral("/LIBRARY/HXL/EXPRESSIONS")))
        candidates << s_expressionsRow;
    for (const QString& name : engine->getObjectsByType(QStringLiteral("CAMERA")))
        candidates << QStringLiteral("/CAMERA:") + name;
    for (const QString& name : engine->getObjectsByType(QStringLiteral("COLOUR MAP"))) {
        const QString path = QStringLiteral("/COLOUR MAP:") + name;
        // Colour maps are offered only when their storage type is "State"; the others are left out
        // of the list.
        if (engine->getObjectParamValueByPath(path, QStringLiteral("Colour Map Storage Type")) == QLatin1String("State"))
            candidates << path;
    }
    return candidates;
}

} // namespace

FileSelectionDialogCommon::FileSelectionDialogCommon(FileDialogOptionsInterface* options, QWidget* parent,
                                                     const char* name, bool modal,
                                                     zel::FileDialogExtension::FileDialogExtensionID extensionId)
    : FileSelectionDialogBase(options, parent, name, modal, extensionId)
{
    registerStandardTypes();
}

FileSelectionDialogCommon::~FileSelectionDialogCommon() = default;

// The order of the filters matters, since the first pattern of the selected filter supplies a
// missing extension. For "Print File" the name "plot" becomes "plot.png" under the PNG filter and
// "plot.bmp" under "All Picture Files", whereas "plot.png" is left alone under both.
void FileSelectionDialogCommon::registerStandardTypes()
{
    // This message is the complete text of the box shown when the chosen file is missing.
    addFileType(ZELFileType(QStringLiteral("Import"), zel::QUserMsg("Import").str(),
                            zel::QUserMsg("Selected file does not exist.\nChoose new file.").str(),
                            ZELFileType::OpenExistingFile,
                            {namedFilter("Comma Separated Values", " (*.csv)"), namedFilter("Text Files", " (*.txt *.dat)"),
                             allFiles()},
                            QString(), QString()),
                QStringLiteral("Import Dialog"));
    addFileType(ZELFileType(QStringLiteral("Print File"), zel::QUserMsg("Save Picture").str(), QString(),
                            ZELFileType::SaveAnyFile,
                            {namedFilter("PNG", " (*.png)"), namedFilter("Pellar-Viewer State (3D)", " (*.plv)"),
                             namedFilter("JPEG", " (*.jpg)"), namedFilter("Bitmap", " (*.bmp)"), namedFilter("PPM", " (*.ppm)"),
                             namedFilter("PostScript", " (*.ps)"), namedFilter("Encapsulated PS", " (*.eps)"),
                             namedFilter("VRML (3D)", " (*.wrl)"),
                             namedFilter("All Picture Files", " (*.bmp *.eps *.jpg *.png *.ppm *.ps *.plv *.wrl)")},
                            QString(), QString()),
                QStringLiteral("Print File Dialog"));
    // Under "All Files" a name still gets ".csv": the type has no default extension, and its first
    // filter has exactly one pattern.
    addFileType(ZELFileType(QStringLiteral("Export"), zel::QUserMsg("Export").str(), QString(), ZELFileType::SaveAnyFile,
                            {namedFilter("Comma Separated Values", " (*.csv)"), namedFilter("Text", " (*.dat *.txt)"),
                             allFiles()},
                            QString(), QString()),
                QStringLiteral("Export Dialog"));
    addFileType(ZELFileType(QStringLiteral("Temporary Directory"), zel::QUserMsg("Temporary Directory").str(), QString(),
                            ZELFileType::SelectDirectoryOnly, {allFiles()}, QString(), QString()),
                QStringLiteral("Temporary Directory Dialog"));
    addFileType(ZELFileType(QStringLiteral("Local Directory"), zel::QUserMsg("Local Directory").str(), QString(),
                            ZELFileType::SelectDirectoryOnly, {allFiles()}, QString(), QString()),
                QStringLiteral("Local Directory Dialog"));
    // The text viewer saves under this type. An application's own "Text File"
    // replaces it, whenever the application registers it.
    addFallbackFileType(ZELFileType(QStringLiteral("Text File"), zel::QUserMsg("Save As").str(),
                                    zel::QUserMsg("This file exists already:\n").str(), ZELFileType::SaveAnyFile,
                                    {namedFilter("Text Files", " (*.txt)"), allFiles()}, QStringLiteral("txt"),
                                    QString()),
                        QStringLiteral("Text File Dialog"));
}

// Builds the page without any rows; updateSaveStateObjectList puts them in. The methods that use
// the two widgets test them for null first, so they may be called before this one.
QFrame* FileSelectionDialogCommon::createSaveStateOptions()
{
    auto* frame = new QFrame(this);
    frame->setObjectName(QStringLiteral("saveStateOptions"));
    frame->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    auto* layout = new QVBoxLayout(frame);
    layout->setSpacing(6);
    layout->setContentsMargins(5, 5, 5, 5);

    m_saveAllObjects = new QCheckBox(zel::QUserMsg("Save All Objects"), frame);
    m_saveAllObjects->setObjectName(QStringLiteral("saveAllObjects"));
    layout->addWidget(m_saveAllObjects);

    m_stateObjects = new QTableWidget(frame);
    m_stateObjects->setObjectName(QStringLiteral("stateObjects"));
    m_stateObjects->setShowGrid(false);
    m_stateObjects->setColumnCount(2);
    m_stateObjects->setSelectionMode(QAbstractItemView::ExtendedSelection);
    m_stateObjects->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_stateObjects->setMinimumSize(200, 0);
    m_stateObjects->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Expanding);
    m_stateObjects->horizontalHeader()->setStretchLastSection(true);
    // Rows are filled by index, one cell after the other. With sorting on, a row could move as
    // soon as its first cell is set, and the second cell would land in another row.
    m_stateObjects->setSortingEnabled(false);
    m_stateObjects->verticalHeader()->hide();
    layout->addWidget(m_stateObjects);

    connect(m_saveAllObjects.data(), &QCheckBox::toggled, this, &FileSelectionDialogCommon::setDisabledStateSelector);

    auto* spacer = new QFrame(frame);
    spacer->setMinimumSize(0, 115);
    spacer->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    layout->addWidget(spacer);
    return frame;
}

// Disabling the table leaves its selected rows as they are, so they are still there when "Save All
// Objects" is unchecked again.
void FileSelectionDialogCommon::setDisabledStateSelector(bool p_setting)
{
    if (m_stateObjects)
        m_stateObjects->setDisabled(p_setting);
}

// An empty list means every object. The list is stored even when there is no page yet, and
// getSaveStateSelection then returns it unchanged.
void FileSelectionDialogCommon::setSaveStateSelection(const QStringList& selection)
{
    m_selection = selection;
    updateSaveStateObjectList();
}

// Sets the wording for refusals and turns the check on; an empty text turns it off. The table is
// rebuilt to update the marks, which resets the rows and the check box to the last stored
// selection.
void FileSelectionDialogCommon::refuseSaveStateObjectsAs(const QString& what)
{
    m_objectWhat = what;
    updateSaveStateObjectList();
}

// A refused choice of objects is told over the dialog, which stays open, as a refused file name is.
void FileSelectionDialogCommon::accept()
{
    // The objects are judged only while their page belongs to the request in hand. For another
    // type the page is hidden, and a leftover choice on it must not block the acceptance.
    if (!m_objectWhat.isEmpty() && m_stateObjects && m_stateObjects->isVisibleTo(this)
        && zel::refuseKSL(zel::makeKSLList(getSaveStateSelection(), m_objectWhat)))
        return;
    FileSelectionDialogBase::accept();
}

// A row the list cannot carry stays choosable, so that choosing it alone
// never turns into "every object"; it is marked, and refused at acceptance.
void FileSelectionDialogCommon::markRefusedObject(int row, const QString& path)
{
    const QString refusal = m_objectWhat.isEmpty() ? QString() : zel::kslItemRefusal(path, m_objectWhat);
    if (refusal.isEmpty())
        return;
    // Both cells of the row must have been set already, because the items are used without a test.
    for (int column = 0; column < m_stateObjects->columnCount(); ++column) {
        QTableWidgetItem* item = m_stateObjects->item(row, column);
        item->setToolTip(refusal);
        item->setForeground(m_stateObjects->palette().color(QPalette::Disabled, QPalette::Text));
    }
    m_stateObjects->item(row, 0)->setIcon(m_stateObjects->style()->standardIcon(QStyle::SP_MessageBoxWarning));
}

void FileSelectionDialogCommon::updateSaveStateObjectList()
{
    if (!m_stateObjects || !m_saveAllObjects)
        return;
    const QStringList candidates = stateObjectCandidates();
    // clear() removes the headers along with the cells, so the labels are set again on every
    // rebuild.
    m_stateObjects->clear();
    m_stateObjects->setHorizontalHeaderLabels({zel::QUserMsg("Name"), zel::QUserMsg("Type")});
    m_stateObjects->setRowCount(candidates.size());

    int firstChosen = -1;
    for (int row = 0; row < candidates.size(); ++row) {
        const QString& path = candidates[row];
        const QString type = zel::MakeQString(zel::KSLPath(zel::MakeStdString(path)).getLastType());
        m_stateObjects->setItem(row, 0, new QTableWidgetItem(path));
        m_stateObjects->setItem(row, 1, new QTableWidgetItem(QStringUtils::toTitleCase(type)));
        markRefusedObject(row, path);
        m_stateObjects->resizeRowToContents(row);
        // A state file names the expressions by their library.
        const bool chosen =
            m_selection.contains(path) || (path == s_expressionsRow && m_selection.contains(s_library));
        // Selecting an item from code affects that cell alone, even though clicks select whole
        // rows, so both cells are selected. getSaveStateSelection looks only at the first column.
        if (chosen) {
            m_stateObjects->item(row, 0)->setSelected(true);
            m_stateObjects->item(row, 1)->setSelected(true);
            if (firstChosen < 0)
                firstChosen = row;
        }
    }
    if (firstChosen >= 0)
        m_stateObjects->scrollToItem(m_stateObjects->item(firstChosen, 0));
    else if (QTableWidgetItem* topLeft = m_stateObjects->itemAt(0, 0))
        m_stateObjects->scrollToItem(topLeft);

    // Keeps the rule that an empty selection means all objects: the box is checked exactly when
    // nothing was stored.
    m_saveAllObjects->setChecked(m_selection.isEmpty());
    // toggled is emitted only when the state of the box changes, so the table is brought into line
    // explicitly for the case where it was already right.
    setDisabledStateSelector(m_saveAllObjects->isChecked());
}

// Returns the stored list while there is no page, an empty list when all objects are to be saved,
// and otherwise the selected rows in table order. A selected "/EXPRESSIONS" row is returned as
// "/LIBRARY".
QStringList FileSelectionDialogCommon::getSaveStateSelection() const
{
    if (!m_stateObjects || !m_saveAllObjects)
        return m_selection;
    if (m_saveAllObjects->isChecked())
        return {};
    QStringList chosen;
    for (int row = 0; row < m_stateObjects->rowCount(); ++row) {
        const QTableWidgetItem* item = m_stateObjects->item(row, 0);
        if (!item || !item->isSelected())
            continue;
        chosen << (item->text() == s_expressionsRow ? s_library : item->text());
    }
    return chosen;
}

// Passes straight through to the base class, so the chosen objects are not part of the saved
// state.
void FileSelectionDialogCommon::saveObjectState(zel::ObjectStateUser& user) const
{
    FileSelectionDialogBase::saveObjectState(user);
}

void FileSelectionDialogCommon::restoreObjectState(const zel::ObjectStateProvider& provider)
{
    FileSelectionDialogBase::restoreObjectState(provider);
}
