#include "DemoConfigStore.h"

DemoConfigStore::DemoConfigStore()
{
    setPixmapPath(QString::fromUtf8(ZEL_DEMO_ICON_DIR));
}

QString DemoConfigStore::getAppName()
{
    return QStringLiteral("ZEL GUI Application demo");
}
