#include "DemoConfigStore.h"

#include "DemoFileDialog.h"

#include <QStandardPaths>

DemoConfigStore::DemoConfigStore()
{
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
    m_fileDialog = std::make_unique<DemoFileDialog>(this, nullptr);
    m_fileDialog->restoreObjectState(DemoSettingsState(dialogStateFile()));
    m_baseFileDialog = m_fileDialog.get();
}

void DemoConfigStore::destroyFileDialog()
{
    if (!m_fileDialog)
        return;
    DemoSettingsState state(dialogStateFile());
    m_fileDialog->saveObjectState(state);
}
