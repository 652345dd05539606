#pragma once

#include "TestWaits.h"

#include <QApplication>
#include <QByteArrayList>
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

void prepare();
// The rows of `function` that this run of the program runs, as a command
// line names them to Qt Test: "function:tag" each, or the function alone
// when it runs whole.
QByteArrayList chosenRows(const QByteArray& function);
int runPasses(QObject& test, int argc, char** argv, Locales locales);
int killLeftoverChildren();

// The test object ends before the check for child processes: what it owns may stop them.
template<class TestClass>
int runTests(int argc, char** argv, Locales locales = Locales::COnly)
{
    prepare();
    int failures = 0;
    {
        TestClass test;
        failures = runPasses(test, argc, argv, locales);
    }
    return failures + killLeftoverChildren();
}

} // namespace zel::test

#define ZEL_TEST_MAIN_WITH(Application, TestClass, locales)                                                            \
    int main(int argc, char** argv)                                                                                    \
    {                                                                                                                  \
        Application app(argc, argv);                                                                                   \
        return zel::test::runTests<TestClass>(argc, argv, locales);                                                    \
    }

// A test program with widgets, without widgets, or without any application object.
#define ZEL_TEST_MAIN(TestClass) ZEL_TEST_MAIN_WITH(QApplication, TestClass, zel::test::Locales::COnly)
#define ZEL_TEST_GUILESS_MAIN(TestClass) ZEL_TEST_MAIN_WITH(QCoreApplication, TestClass, zel::test::Locales::COnly)
#define ZEL_TEST_APPLESS_MAIN(TestClass)                                                                               \
    int main(int argc, char** argv)                                                                                    \
    {                                                                                                                  \
        return zel::test::runTests<TestClass>(argc, argv);                                                             \
    }
// Runs every test twice: in the C locale, then in the decimal-comma locale.
#define ZEL_TEST_MAIN_BOTH_LOCALES(TestClass)                                                                          \
    ZEL_TEST_MAIN_WITH(QCoreApplication, TestClass, zel::test::Locales::CAndDecimalComma)
