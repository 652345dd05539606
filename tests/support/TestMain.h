#include "TestMain.h"

#pragma once

#include <QApplication>
#include <QCoreApplication>
#include <QObject>

// The main of every test program. It runs the test object with
// - the C locale pinned for C and Qt (QLocale::c()), so results do not follow the machine;
// - every Qt warning or critical message outside a short allow-list failing the running test;
// - a check at the end that no child process is left running (leftovers are killed and fail the program).
namespace zel::test {

enum class Locales {
    COnly,
    // A second pass in the decimal-comma locale de_DE.UTF-8 (process and Qt
    // default), showing that numbers are read and written independently of the user's locale.
    CAndDecimalComma,
};

int runTests(QObject& test, int argc, char** argv, Locales locales = Locales::COnly);

} // namespace zel::test

#define ZEL_TEST_MAIN_WITH(Application, TestClass, locales)                                                            \
    int main(int argc, char** argv)                                                                                    \
    {                                                                                                                  \
        Application app(argc, argv);                                                                                   \
        TestClass test;                                                                                                \
        return zel::test::runTests(test, argc, argv, locales);                                                         \
    }

// A test program with widgets, without widgets, or without any application object.
#define ZEL_TEST_MAIN(TestClass) ZEL_TEST_MAIN_WITH(QApplication, TestClass, zel::test::Locales::COnly)
#define ZEL_TEST_GUILESS_MAIN(TestClass) ZEL_TEST_MAIN_WITH(QCoreApplication, TestClass, zel::test::Locales::COnly)
#define ZEL_TEST_APPLESS_MAIN(TestClass)                                                                               \
    int main(int argc, char** argv)                                                                                    \
    {                                                                                                                  \
        TestClass test;                                                                                                \
        return zel::test::runTests(test, argc, argv);                                                                  \
    }
// Runs every test twice: in the C locale, then in the decimal-comma locale.
#define ZEL_TEST_MAIN_BOTH_LOCALES(TestClass)                                                                          \
    ZEL_TEST_MAIN_WITH(QCoreApplication, TestClass, zel::test::Locales::CAndDecimalComma)
