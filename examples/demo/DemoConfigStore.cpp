/*
 * Sets up the demo's configuration: label column width, resource paths, type icons and the file
 * dialog with its saved state. The constructor picks the config directory, and the dialog's state
 * file lies in it, so dialogStateFile gives the right path after that step. createBaseFileDialog
 * reads the state and destroyFileDialog writes it back to the same file.
 */
#include "DemoConfigStore.h"

#include "DemoFileDialog.h"

#include <zel/ZELFontMetrics.h>

#include <QApplication>
#include <QFontMetrics>
#include <QStandardPaths>

#include <algorithm>

namespace {

// The longest labels of the rows the demo shows in the label column: those of
// the unit system's, hardcopy's and chart's editors and of the options dialog.
const char* const c_longestLabels[] = {"Preferred Units System", "Hardcopy Filename", "Picking Tolerance",
                                       "Legend Position"};

// A width the user gave in the environment wins over the demo's.
const char* const c_labelWidthVariable = "ZEL_OVERRIDE_LABEL_WIDTH";

int labelCharWidth(const QFont& font)
{
    QStringList labels;
    for (const char* label : c_longestLabels)
        labels << QString::fromLatin1(label);
    return DemoConfigStore::charsToShow(labels, font);
}

} // namespace

// Turns the widest label into a number of characters of the font's greatest width, rounded up so
// that the label is not cut. A widest label of 130 pixels and characters of 12 give (130 + 11) /
// 12 = 11, as 10 would cover just 120 pixels.
int DemoConfigStore::charsToShow(const QStringList& labels, const QFont& font)
{
    const QFontMetrics metrics(font);
    int widest = 0;
    for (const QString& label : labels)
        widest = std::max(widest, metrics.horizontalAdvance(label));
    // At least 1, since it is the divisor below. Dropping the fraction makes the character
    // narrower and the count, if anything, larger.
    const int character = std::max(1, int(ZELFontMetrics::maxWidth(font)));
    return (widest + character - 1) / character;
}

DemoConfigStore::DemoConfigStore()
{
    // The variable counts as set even when empty. It then also keeps later font changes from
    // altering the width, as the connection is not made.
    if (!qEnvironmentVariableIsSet(c_labelWidthVariable)) {
        setLabelCharWidth(labelCharWidth(QApplication::font()));
        // Rows made after a change of font fit its characters.
        QObject::connect(this, &ConfigStoreBase::updateAppFont, this,
                         [this] { setLabelCharWidth(labelCharWidth(getAppFont())); });
    }
    setPixmapPath(QString::fromUtf8(ZEL_DEMO_DATA_DIR) + QStringLiteral("/icons"));
    setSplashFile(QStringLiteral("splash.png"));
    setConfigDirectory(QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation));
    // The object tree's type icons.
    const QString variable = QStringLiteral("type-variable");
    const QString graphic = QStringLiteral("type-graphic");
    const QString model = QStringLiteral("type-case");
    const QString setting = QStringLiteral("type-setting");
    setTypeToIconMap({{QStringLiteral("SCALAR VARIABLE"), variable},
                      {QStringLiteral("VECTOR VARIABLE"), variable},
                      {QStringLiteral("USER SCALAR VARIABLE"), variable},
                      {QStringLiteral("USER VECTOR VARIABLE"), variable},
                      {QStringLiteral("INPUT FIELD"), variable},
                      {QStringLiteral("CONTOUR"), graphic},
                      {QStringLiteral("WIREFRAME"), graphic},
                      {QStringLiteral("COLOUR MAP"), graphic},
                      {QStringLiteral("CHART"), graphic},
                      {QStringLiteral("COORDINATE FRAME"), setting},
                      {QStringLiteral("CASE"), model},
                      {QStringLiteral("DOMAIN"), model},
                      {QStringLiteral("BOUNDARY"), model},
                      {QStringLiteral("HARDCOPY"), setting},
                      {QStringLiteral("UNIT SYSTEM"), setting},
                      {QStringLiteral("LIBRARY"), setting},
                      {QStringLiteral("HXL"), setting},
                      {QStringLiteral("EXPRESSIONS"), setting},
                      {QStringLiteral("FUNCTION"), setting},
                      {QStringLiteral("PARAMETERIZATION"), setting}});
}

DemoConfigStore::~DemoConfigStore() = default;

QString DemoConfigStore::getAppName()
{
    return QStringLiteral("ZEL GUI Application demo");
}

QString DemoConfigStore::dialogStateFile() const
{
    return getConfigDirectory() + QStringLiteral("/file-dialog.ini");
}

void DemoConfigStore::createBaseFileDialog()
{
    // m_fileDialog owns the dialog; m_baseFileDialog is set to the same object below and must be
    // renewed with it.
    m_fileDialog = std::make_unique<DemoFileDialog>(this, nullptr);
    m_fileDialog->restoreObjectState(DemoSettingsState(dialogStateFile()));
    m_baseFileDialog = m_fileDialog.get();
}

void DemoConfigStore::destroyFileDialog()
{
    // Without a dialog there is no state to save, and the file stays as it was.
    if (!m_fileDialog)
        return;
    DemoSettingsState state(dialogStateFile());
    m_fileDialog->saveObjectState(state);
}
