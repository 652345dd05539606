#include "DemoConfigStore.h"

#include "DemoFileDialog.h"

#include <QStandardPaths>

DemoConfigStore::DemoConfigStore()
{
    setPixmapPath(QString::fromUtf8(ZEL_DEMO_DATA_DIR) + QStringLiteral("/icons"));
    setSplashFile(QStringLiteral("splash.png"));
    setConfigDirectory(QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation));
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
