// Uses the library across its boundary: a widget class with its meta-object,
// a call that reaches one of the ZEL libraries installed with it, and every
// exported class (EveryPublicClass.cpp).
#include "EveryPublicClass.h"

#include <zel/CleanKSLParamStringQT.h>
#include <zel/FixedWidthBox.h>

#include <QApplication>

#include <cstdio>

int main(int argc, char** argv)
{
    QApplication application(argc, argv);
    std::printf("package: ZELGuiApplication %s from %s/\n", ZEL_PACKAGE_VERSION, ZEL_PACKAGE_DIR);

    FixedWidthBox box;
    box.setCharWidth(12);
    if (box.width() <= 0 || !box.inherits("FixedWidthBox")) {
        std::fprintf(stderr, "FixedWidthBox: width %d, class %s\n", box.width(), box.metaObject()->className());
        return 1;
    }
    const QString clean = zel::CleanKSLParamStringQT(QStringLiteral("two\nlines"));
    if (clean != QLatin1String("two lines")) {
        std::fprintf(stderr, "CleanKSLParamStringQT: \"%s\"\n", qPrintable(clean));
        return 1;
    }
    for (int i = 0; i < publicClassCount; ++i) {
        if (!everyPublicClass[i].type || !everyPublicClass[i].destroy) {
            std::fprintf(stderr, "public class %d: no type information\n", i);
            return 1;
        }
    }
    std::printf("package: %d public classes linked\n", publicClassCount);
    return 0;
}
