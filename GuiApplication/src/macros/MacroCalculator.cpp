/*
 * A form that loads macro files, shows a table of parameters for the chosen macro and sends the
 * call made from it to the engine. loadMacro turns a file into a MacroTable and registers it in
 * m_macros under the macro's name; setMacro makes a name current, and the buttons work on the
 * table found under m_currentMacro. That lookup may give null, so its callers test for it. A table
 * is known to both the map and the panel, and has to leave the panel before it is deleted.
 */
#include <zel/MacroCalculator.h>

#include "core/StoreImages.h"
#include "files/StoreFileDialog.h"
#include "macros/MacroFile.h"
#include "numeric/RefusedNumber.h"

#include <zel/BrowserDialog.h>
#include <zel/ComboParamWgt.h>
#include <zel/FilePathFunctions.h>
#include <zel/FileSelectionDialogBase.h>
#include <zel/KSLValueRefusal.h>
#include <zel/MacroTable.h>
#include <zel/MessageHandler.h>
#include <zel/ParamPanel.h>
#include <zel/PreferencesIF.h>
#include <zel/QStringUtils.h>
#include <zel/QUserMsg.h>
#include <zel/ReadableFile.h>
#include <zel/ZELFile.h>
#include <zel/ZELStream.h>

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSpacerItem>
#include <QVBoxLayout>

#include <iostream>

namespace {

// The macro file goes whole into the session read's command line.
QString macroFileRefusal(const QString& path)
{
    return zel::kslValueRefusal(path, QStringLiteral("macro file"));
}

constexpr int c_spacing = 6;
constexpr int c_margin = 5;
constexpr int c_commentGap = 10;

const QString c_playSession = QStringLiteral("Play Session");
const QString c_betaFeatures = QStringLiteral("Enable Beta Features");
const QString c_defaultReport = QStringLiteral("tarvo_macro_out.html");

bool fileExists(const QString& path)
{
    return zel::ZELFile::exists(path.toStdString());
}

// False, with a warning to the user that says why, for a path that is no
// file to read (a folder, a pipe, a device) or that cannot be opened.
bool readable(const QString& path)
{
    // The answer is the reason for refusal, so an empty text means that the file can be read.
    const QString problem = zel::whyNotReadable(path);
    if (problem.isEmpty())
        return true;
    MessageHandler::instance()->displayMessage(problem, QStringLiteral("WARNING"), zel::QUserMsg("Macro File"));
    return false;
}

// The file's contents; empty when it cannot be read.
QString fileText(const QString& path)
{
    zel::ZELStream stream(path.toStdString(), std::ios::in | std::ios::binary);
    const std::string bytes = stream.getFileAsString();
    stream.close();
    return QString::fromStdString(bytes);
}

std::vector<std::string> fileLines(const QString& path)
{
    zel::ZELStream stream(path.toStdString(), std::ios::in | std::ios::binary);
    std::vector<std::string> lines = stream.getFileAsVector();
    stream.close();
    return lines;
}

} // namespace

MacroCalculator::MacroCalculator(WidgetFactory* factory, QWidget* parent, const char* name, bool showMacroChoice,
                                 bool showClose, bool showCaption, bool captionShowsMacro)
    : KSLObjectWidget(parent, name)
    , m_captionShowsMacro(captionShowsMacro)
    , m_factory(factory)
{
    setHelpId(QStringLiteral("Macro Calculator"));
    init(showMacroChoice, showClose, showCaption);
}

MacroCalculator::~MacroCalculator() = default;

// Builds the form from top to bottom: optional caption, panel with macro choice and comment, row
// of buttons. The tables come later, when loadMacro adds them to the panel.
void MacroCalculator::init(bool showMacroChoice, bool showClose, bool showCaption)
{
    auto* layout = new QVBoxLayout(this);
    layout->setSpacing(c_spacing);
    layout->setContentsMargins(c_margin, c_margin, c_margin, c_margin);
    setWindowTitle(zel::QUserMsg("Macro Calculator"));

    if (showCaption) {
        m_caption = new QLabel(this);
        m_caption->setObjectName(QStringLiteral("captionLabel"));
        m_caption->setTextFormat(Qt::RichText);
        layout->addWidget(m_caption);
    }

    m_panel = new ParamPanel(this, nullptr, QString(), true);
    layout->addWidget(m_panel);

    m_macroChoice = new ComboParamWgt(false, m_panel, "Macro", QString(), false);
    m_macroChoice->setLabel(zel::QUserMsg("Macro"));
    // A choice made by the user reaches setMacro through this signal; loadMacro also calls it
    // directly.
    connect(m_macroChoice, qOverload<const QString&>(&ParamWgt::valueChanged), this, &MacroCalculator::setMacro);
    m_panel->addParamWgt(m_macroChoice, true);
    // As a child of the choice, the button disappears with it when the choice is hidden.
    auto* open = new QPushButton(m_macroChoice);
    open->setObjectName(QStringLiteral("openMacroButton"));
    open->setIcon(zel::StoreImages::icon(QStringLiteral("fileopen.xpm")));
    open->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    m_macroChoice->setExtension(open);
    connect(open, &QPushButton::clicked, this, &MacroCalculator::openMacro);
    // Hidden rather than left out, because loadMacro and registerMacro use the choice without a
    // test.
    if (!showMacroChoice)
        m_macroChoice->hide();

    m_panel->addSpacing(c_commentGap);
    m_comment = new QLabel(m_panel);
    m_comment->setObjectName(QStringLiteral("commentLabel"));
    m_comment->setTextFormat(Qt::RichText);
    m_comment->setWordWrap(true);
    // Stays hidden until setMacro meets a table that has a comment.
    m_comment->hide();
    m_panel->addWidgetToLayout(m_comment, 0);
    m_panel->addSpacing(c_commentGap);

    auto* buttons = new QHBoxLayout;
    buttons->setSpacing(c_spacing);
    buttons->setContentsMargins(0, 0, 0, 0);
    auto* calculate = new QPushButton(zel::QUserMsg("Calculate"), this);
    calculate->setObjectName(QStringLiteral("calculateButton"));
    calculate->setDefault(true);
    // Taking the focus on a click ends an edit in progress, so evaluate sees the number just
    // typed.
    calculate->setFocusPolicy(Qt::StrongFocus);
    connect(calculate, &QPushButton::clicked, this, &MacroCalculator::evaluate);
    buttons->addWidget(calculate);
    m_viewReport = new QPushButton(zel::QUserMsg("View Report"), this);
    m_viewReport->setObjectName(QStringLiteral("viewReportButton"));
    m_viewReport->setFocusPolicy(Qt::StrongFocus);
    // doUpdateKSL enables the button once the current macro's report file exists.
    m_viewReport->setEnabled(false);
    connect(m_viewReport, &QPushButton::clicked, this, &MacroCalculator::viewResults);
    buttons->addWidget(m_viewReport);
    buttons->addItem(new QSpacerItem(0, 0, QSizePolicy::Expanding, QSizePolicy::Minimum));
    if (showClose) {
        auto* close = new QPushButton(zel::QUserMsg("Close"), this);
        close->setObjectName(QStringLiteral("closeButton"));
        connect(close, &QPushButton::clicked, this, &MacroCalculator::hideDialog);
        buttons->addWidget(close);
    }
    layout->addLayout(buttons);
}

void MacroCalculator::setCaptionText(const QString& text)
{
    // The label exists only if the form was built with a caption, yet setMacro may call this
    // either way.
    if (m_caption)
        m_caption->setText(QStringLiteral("&nbsp;<b>") + text);
}

// --- Loading -----------------------------------------------------------------------

void MacroCalculator::openMacro()
{
    FileSelectionDialogBase* dialog = zel::StoreFileDialog::dialog();
    if (!dialog)
        return;
    // A file the session read cannot carry is refused in the dialog, which stays open.
    dialog->refuseChoicesBy([](const QString& path) { return macroFileRefusal(path); });
    // An empty name needs no test here, as loadMacro ignores it.
    const QString file = dialog->getFileName(c_playSession, QString(), true, true, false);
    loadMacro(file, true, QString());
}

// Checks the file before anything is sent or built, so a missing or unreadable one leaves both
// engine and form unchanged. Then it optionally has the engine read the file, takes the header and
// the subroutine names from its lines, and builds, registers and shows a table. reportDir, unless
// empty, is put in front of the report file named in the header.
void MacroCalculator::loadMacro(const QString& file, bool readSession, const QString& reportDir)
{
    if (file.isEmpty())
        return;
    if (!fileExists(file)) {
        std::cerr << zel::QUserMsg("WARNING: Cannot find macro file: ") << file.toStdString() << std::endl;
        return;
    }
    if (!readable(file))
        return;
    // The path goes into the engine's command whole, or not at all.
    if (readSession) {
        const auto madeFile = zel::makeKSLValue(file, QStringLiteral("macro file"));
        // The value may be taken out of madeFile only after this test has let it pass.
        if (zel::refuseKSL(madeFile))
            return;
        sendKSL(QStringLiteral(">readsession filename=") + zel::qText(*madeFile));
    }

    const std::vector<std::string> lines = fileLines(file);
    const QStringList header = getMacroHeader(lines);
    // The file's base name serves as the default; readHeader replaces it if the header holds a
    // "macro name" line.
    QString macroName = QString::fromStdString(zel::ZELFile(file.toStdString(), false).getShortBasename());
    const QStringList subroutines = getMacroSubs(lines);
    // Leaves before a table is made, so there is nothing to undo in the panel.
    if (subroutines.isEmpty())
        return;

    auto* table = new MacroTable(m_factory, m_panel);
    m_panel->addParamWgt(table, true);
    // Preset to the first subroutine in the file. A header may name another one; without a header
    // the user can choose among those found.
    table->setSubroutine(subroutines.first());
    if (header.isEmpty())
        table->setSubroutineChoice(subroutines);
    else if (!readHeader(table, header, file, readSession, reportDir, macroName)) {
        // The table is already in the panel but not yet in m_macros, so taking it out of the panel
        // and deleting it is enough.
        discardTable(table);
        return;
    }
    // Registration must come before setMacro, which finds the table through m_macros. The direct
    // call makes the macro current even if setting the choice to the value it already has sends no
    // signal.
    registerMacro(macroName, table);
    m_macroChoice->setValue(macroName);
    setMacro(macroName);
}

QStringList MacroCalculator::getMacroHeader(const std::vector<std::string>& lines) const
{
    return zel::MacroFile::headerLines(lines);
}

QStringList MacroCalculator::getMacroSubs(const std::vector<std::string>& lines) const
{
    return zel::MacroFile::subroutines(lines);
}

// Applies the header lines in order to the table. Keys that are not handled by name gather in
// descriptor until the next "macro parameter" line. So "macro parameter=width", "type=real",
// "macro parameter=height" hands over name width with type real at the third line and starts a new
// descriptor for height. False means a beta macro while beta features are off; the caller then
// discards the table.
bool MacroCalculator::readHeader(MacroTable* table, const QStringList& header, const QString& file, bool readSession,
                                 const QString& reportDir, QString& macroName)
{
    ParamMap descriptor;
    bool pending = false;
    for (const QString& line : header) {
        QString key;
        QString value;
        if (!zel::MacroFile::splitHeaderLine(line, key, value))
            continue;
        if (key == QLatin1String("macro name")) {
            macroName = value;
            if (zel::MacroFile::isBetaName(macroName)
                && !PreferencesIF::instance()->getBoolValue(c_betaFeatures, false))
                return false;
        } else if (key == QLatin1String("macro subroutine")) {
            table->setSubroutine(value);
        } else if (key == QLatin1String("macro report file")) {
            // With reportDir "/tmp/run", the value "out.html" becomes "/tmp/run/out.html".
            table->setReportFile(reportDir.isEmpty() ? value : reportDir + QLatin1Char('/') + value);
        } else if (key == QLatin1String("macro parameter")) {
            if (pending)
                table->addParameter(descriptor);
            // The whole map is replaced, so no key of the previous parameter carries over to this
            // one.
            descriptor = {{QStringLiteral("name"), value}};
            pending = false;
        } else if (key == QLatin1String("macro related files") && readSession) {
            sendRelatedFiles(value, file, macroName);
        } else {
            descriptor[key] = value;
            pending = true;
        }
    }
    // The last descriptor has no later parameter line to hand it over.
    if (pending)
        table->addParameter(descriptor);
    return true;
}

// The related files' contents go to the engine as one text; missing ones are reported.
void MacroCalculator::sendRelatedFiles(const QString& list, const QString& file, const QString& macroName)
{
    // Related names are taken relative to the macro file's folder, not to the working directory.
    const QString directory = zel::absoluteDir(file.toStdString()).absolutePath() + QLatin1Char('/');
    QString text;
    for (const QString& name : QStringUtils::qStringToQStringList(list)) {
        const QString path = directory + name;
        if (fileExists(path)) {
            // An unreadable file is left out after its warning, and the remaining ones are still
            // collected.
            if (readable(path))
                text += fileText(path);
        } else {
            std::cerr << zel::QUserMsg("WARNING: Cannot find macro file") << ": " << path.toStdString() << "\n "
                      << zel::QUserMsg("referred to in macro") << ' ' << macroName.toStdString() << std::endl;
        }
    }
    sendKSL(text);
}

// A macro of the same name is replaced; the choice lists a new name last
// until the next load sorts it in.
void MacroCalculator::registerMacro(const QString& name, MacroTable* table)
{
    // Read before the insertion, so a new name is not yet among them: with A and C loaded, B gives
    // the list A, C, B, and the next load reads A, B, C.
    QStringList names = m_macros.keys();
    const auto previous = m_macros.find(name);
    // The map entry points to the deleted table until the insert below overwrites it, so nothing
    // that looks up tables may come in between.
    if (previous != m_macros.end())
        discardTable(previous.value());
    else
        names << name;
    m_macros.insert(name, table);
    m_macroChoice->setValueList(names);
}

// Out of the panel's index before it goes, so the panel never holds a dead table.
void MacroCalculator::discardTable(MacroTable* table)
{
    m_panel->removeParamWgt(table);
    delete table;
}

// --- The current macro -----------------------------------------------------------------

MacroTable* MacroCalculator::currentTable() const
{
    // Gives null for an unknown name and adds no entry to the map.
    return m_macros.value(m_currentMacro, nullptr);
}

void MacroCalculator::setMacro(const QString& p_macro)
{
    // The old table must be hidden before m_currentMacro changes, because currentTable finds it by
    // that name. When a macro has just been reloaded under the same name, this hides the new
    // table, which is shown again at the end.
    if (MacroTable* shown = currentTable())
        shown->hide();
    m_currentMacro = p_macro;
    m_comment->hide();
    MacroTable* table = currentTable();
    // An unknown name still becomes current; the form then shows neither table nor comment.
    if (!table)
        return;
    if (m_captionShowsMacro)
        setCaptionText(p_macro);
    if (!table->comment().isEmpty()) {
        m_comment->setText(table->comment());
        m_comment->show();
    }
    reapplyState(table);
    table->show();
}

void MacroCalculator::reapplyState(MacroTable* table)
{
    // Reads the table's state and sets the same state again, so the table goes through its
    // setState work with its values kept.
    ParamMap state;
    table->getState(state);
    table->setState(state);
}

void MacroCalculator::doUpdateKSL()
{
    MacroTable* table = currentTable();
    if (!table)
        return;
    // Looked up afresh on each update, since the report may have appeared or gone since the last
    // one.
    m_viewReport->setEnabled(fileExists(table->reportFile()));
    reapplyState(table);
}

// --- Buttons -------------------------------------------------------------------------------

// A number the edit just ended refused stops the calculation: the user corrects it first.
// So does an argument whose value the call cannot carry, named in the message:
// the form's values are written between double quotes, which none may hold;
// the fallback form's arguments go as typed.
void MacroCalculator::evaluate()
{
    MacroTable* table = currentTable();
    // The table is tested first, so without a macro no number is examined.
    if (!table || zel::refusedNumberStopsAction(this))
        return;
    const auto call = table->makeCall();
    // The call may be unpacked only when refuseKSL returns false.
    if (!zel::refuseKSL(call))
        sendKSL(zel::qText(*call));
}

void MacroCalculator::viewResults()
{
    if (m_currentMacro.isEmpty())
        return;
    MacroTable* table = currentTable();
    // A current name without a table falls back to the default report, and the viewer then gets
    // this form instead of the table.
    const QString report = table ? table->reportFile() : c_defaultReport;
    // Only a file that exists but cannot be read stops here, its warning already shown; a missing
    // one goes on to the viewer.
    if (fileExists(report) && !readable(report))
        return; // the browser would wait on a pipe's open
    if (table)
        BrowserDialog::viewSource(report, zel::QUserMsg("Macro Report"), table, nullptr, QSize());
    else
        BrowserDialog::viewSource(report, zel::QUserMsg("Macro Report Viewer"), this, nullptr, QSize());
}

// Hides the window that holds the runner; a runner on its own has none to hide.
void MacroCalculator::hideDialog()
{
    if (QWidget* holder = parentWidget())
        holder->hide();
}
