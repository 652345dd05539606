#include "ScreenKeeper.h"

#include <QGuiApplication>
#include <QScreen>

namespace zel::leakcheck {

// A plain array, since a container would be freed before the check runs; with
// external linkage, so the compiler keeps stores that nothing here reads.
extern QScreen* platformScreens[8];
QScreen* platformScreens[8] = {};

namespace {

void keepScreen(QScreen* screen)
{
    for (QScreen*& kept : platformScreens) {
        if (!kept || kept == screen) {
            kept = screen;
            return;
        }
    }
}

} // namespace

void keepPlatformScreens()
{
    auto* application = qobject_cast<QGuiApplication*>(QCoreApplication::instance());
    if (!application)
        return;
    for (QScreen* screen : QGuiApplication::screens())
        keepScreen(screen);
    QObject::connect(application, &QGuiApplication::screenAdded, keepScreen);
}

} // namespace zel::leakcheck
