#include "DemoConfigStore.h"

DemoConfigStore::DemoConfigStore()
{
    setPixmapPath(QString::fromUtf8(ZEL_DEMO_DATA_DIR) + QStringLiteral("/icons"));
    setSplashFile(QStringLiteral("splash.png"));
}

QString DemoConfigStore::getAppName()
{
    return QStringLiteral("ZEL GUI Application demo");
}
