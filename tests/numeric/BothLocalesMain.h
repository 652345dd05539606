#pragma once

#include <QCoreApplication>
#include <QLocale>
#include <QtTest>

#include <clocale>
#include <cstdio>
#include <string>

// Runs a test object twice: in the C locale, then in a decimal-comma locale
// (process and Qt default), so that every row also shows that numbers are read
// and written independently of the user's locale. The locale is restored after.
inline int runInBothLocales(QObject& test, int argc, char** argv)
{
    std::setlocale(LC_ALL, "C");
    int failures = QTest::qExec(&test, argc, argv);

    const std::string previous = std::setlocale(LC_ALL, nullptr);
    if (!std::setlocale(LC_ALL, "de_DE.UTF-8")) {
        std::printf("de_DE.UTF-8 is not installed: the decimal-comma pass is skipped\n");
        return failures;
    }
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    std::printf("Second pass in the decimal-comma locale de_DE.UTF-8\n");
    failures += QTest::qExec(&test, argc, argv);
    QLocale::setDefault(QLocale::c());
    std::setlocale(LC_ALL, previous.c_str());
    return failures;
}

#define ZEL_TEST_MAIN_BOTH_LOCALES(TestClass)                                                                          \
    int main(int argc, char** argv)                                                                                  \
    {                                                                                                                  \
        QCoreApplication app(argc, argv);                                                                              \
        TestClass test;                                                                                                \
        return runInBothLocales(test, argc, argv);                                                                     \
    }
