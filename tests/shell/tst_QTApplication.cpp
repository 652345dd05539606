/*
 * Tests the application shell in two ways. The warning filter, the build strings and the scoped
 * message handlers are called directly in this process. Behaviour that ends a process, or depends
 * on its start-up, runs in a fixture program instead: runFixture passes it a mode name and extra
 * environment entries, and the test then judges the returned ChildRun by exit code, crash state
 * and the text on both streams. The fixture's printed lines are therefore a contract with these
 * tests, down to line breaks and order.
 */
#include "TestMain.h"

#include "core/BuildInfo.h"
#include "core/QtMessageFilter.h"

#include <zel/ScopedQtMsgHandler.h>

#include <QDir>
#include <QTemporaryDir>
#include <QtTest>

#include "ChildRun.h"

#include <clocale>

namespace {

// The mode is the fixture's single argument. Environment entries have the form NAME=value.
// SHELL_APP_FIXTURE has to expand to a string literal, because QStringLiteral accepts nothing
// else.
ChildRun runFixture(const QString& mode, const QStringList& environment = {})
{
    return ChildRun::runProgram(QStringLiteral(SHELL_APP_FIXTURE), {mode}, environment);
}

QString text(const QByteArray& bytes)
{
    return QString::fromUtf8(bytes);
}

// It has to be a global because a Qt message handler is a plain function pointer and cannot
// capture a local list. A test that reads it must clear it first, or messages from an earlier test
// remain.
QStringList s_received; // messages seen by the recording handler
void recordingHandler(QtMsgType, const QMessageLogContext&, const QString& message)
{
    s_received << message;
}

} // namespace

class tst_QTApplication : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test pairs a slot with the one of the same name plus "_data" and runs the test once for
    // each row made there. Renaming only one of the two breaks the pair.
    void warningFilter_data();
    void warningFilter();
    void buildInfo_data();
    void buildInfo();
    void bannerIsRewrittenInPlace();

    void scopedHandlersNest();
    void warningsBecomeExpectationsWhileQtRuns();
    void errorLeavingTheBodyIsReported();
    void errorLeavingAnEventHandlerEndsTheLoop();
    void errorWhileABoxIsShownEndsTheApplication_data();
    void errorWhileABoxIsShownEndsTheApplication();
    void refusedValueIsReportedAndTheLoopGoesOn();
    void fatalMessageAsserts();
    void numbersStayInTheCLocale();
    void aSavePastTheFileSizeLimitFailsAndTheProcessLives();
    void packagesAreRequiredInOrder();
    void leakInTheEventLoopIsReported();
    void qtTranslation_data();
    void qtTranslation();
};

void tst_QTApplication::warningFilter_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("ignorable");

    // The trailing space belongs to the message: the rows below append the "(ID ...)" part
    // directly to it.
    const QString accessibility =
        QStringLiteral("QAccessibleWidget::rect: This implementation does not support subelements! ");
    QTest::newRow("shade rect") << "qDrawShadeRect: Invalid parameters" << true;
    // One extra character at the end is enough to make the warning count again, and the "text in
    // front" row does the same for the start. The filter has to match the whole message, not
    // search inside it.
    QTest::newRow("shade rect with more text") << "qDrawShadeRect: Invalid parameters!" << false;
    // Only the bare drive "D:" is ignorable. The next row adds "/data" to the same message and
    // must be let through, so a failed watch on a real folder stays visible.
    QTest::newRow("watcher on a bare drive") << "QFileSystemWatcher: failed to add paths: D:" << true;
    QTest::newRow("watcher on a folder") << "QFileSystemWatcher: failed to add paths: D:/data" << false;
    QTest::newRow("accessibility with numeric id") << accessibility + "(ID 3 unknown for QTabBar)" << true;
    QTest::newRow("accessibility with other id") << accessibility + "(ID x unknown for QTabBar)" << false;
    QTest::newRow("text in front") << "Warning: qDrawShadeRect: Invalid parameters" << false;
    QTest::newRow("empty") << "" << false;
    QTest::newRow("Qt's offscreen notice") << "This plugin does not support propagateSizeHints()" << false;
}

void tst_QTApplication::warningFilter()
{
    QFETCH(QString, text);
    QFETCH(bool, ignorable);
    QCOMPARE(zel::QtMessageFilter::isIgnorableWarning(text), ignorable);
}

void tst_QTApplication::buildInfo_data()
{
    QTest::addColumn<unsigned>("selector");
    QTest::addColumn<QString>("expected");
    // The banner contains the texts of two other rows: "13.0" is expected for selector 3 and
    // "2010.10.01-23.02" for selector 4. A change to the version or stamp has to be made in all of
    // these rows.
    QTest::newRow("banner") << 1u << "Tarvo-13.0 build 2010.10.01-23.02";
    QTest::newRow("version") << 3u << "13.0";
    QTest::newRow("stamp") << 4u << "2010.10.01-23.02";
    // The day is padded to two places, hence the two spaces before the 2. Selector 9 is expected
    // to give the same text.
    QTest::newRow("date") << 5u << "Sat Oct  2 03:41:35 GMTDT 2010";
    QTest::newRow("year") << 6u << "2010";
    QTest::newRow("date again") << 9u << "Sat Oct  2 03:41:35 GMTDT 2010";
    QTest::newRow("empty") << 10u << "";
    // Selectors 0 and 12 have no entry of their own and give the banner in parentheses. Selector
    // 10 differs from them: its result is an empty string.
    QTest::newRow("zero") << 0u << "(Tarvo-13.0 build 2010.10.01-23.02)";
    QTest::newRow("past the table") << 12u << "(Tarvo-13.0 build 2010.10.01-23.02)";
}

void tst_QTApplication::buildInfo()
{
    QFETCH(unsigned, selector);
    QFETCH(QString, expected);
    QCOMPARE(QString::fromLatin1(buildInfoString(selector)), expected);
}

void tst_QTApplication::bannerIsRewrittenInPlace()
{
    const char* first = buildInfoString(1);
    QCOMPARE(buildInfoString(1), first);
}

void tst_QTApplication::scopedHandlersNest()
{
    // Each handler lives for one block, so leaving the block must bring back the handler of the
    // enclosing one. "silenced again" checks that the silent handler returns after the inner
    // recorder, and "three" checks that the outer recorder returns after the silent one.
    s_received.clear();
    {
        zel::ScopedQtMsgHandler recording(recordingHandler);
        qWarning("one");
        {
            zel::ScopedQtMsgHandler silent(zel::ScopedQtMsgHandler::Silent);
            qWarning("silenced");
            {
                zel::ScopedQtMsgHandler inner(recordingHandler);
                qWarning("two");
            }
            qWarning("silenced again");
        }
        qWarning("three");
    }
    // Both recorders append to the same list, so the result shows the order as well as the
    // selection: the two messages sent under the silent handler are missing between "one", "two"
    // and "three".
    QCOMPARE(s_received, QStringList({"one", "two", "three"}));
}

void tst_QTApplication::warningsBecomeExpectationsWhileQtRuns()
{
    const ChildRun run = runFixture(QStringLiteral("warnings"));
    // An unexpected warning is reported but does not change the outcome of the program, which
    // still exits with 0.
    QCOMPARE(run.exitCode, 0);
    // Reported once by the stream output and once more because Qt is running.
    QCOMPARE(text(run.standardError).count(QStringLiteral("Expectation failed: a warning nobody expected")), 2);
    QVERIFY(text(run.standardError).contains(
        QStringLiteral("GuiApplication/src/QtWarningHandler(0) : Expectation failed: a warning nobody expected")));
    // The first text is one that the warningFilter rows class as ignorable. The other three name
    // the debug, info and critical levels, and none of them may reach standard error as a failed
    // expectation or otherwise.
    QVERIFY(!text(run.standardError).contains(QStringLiteral("qDrawShadeRect")));
    QVERIFY(!text(run.standardError).contains(QStringLiteral("debug message")));
    QVERIFY(!text(run.standardError).contains(QStringLiteral("info message")));
    QVERIFY(!text(run.standardError).contains(QStringLiteral("critical message")));
}

void tst_QTApplication::errorLeavingTheBodyIsReported()
{
    const ChildRun run = runFixture(QStringLiteral("throw-in-body"));
    QCOMPARE(run.exitCode, 1);
    // The blank lines around "body failed" are part of the expected text. The captured stream is
    // passed as the failure message, because the child's output would not otherwise appear in the
    // test log.
    QVERIFY2(text(run.standardError).contains(QStringLiteral(
                 "The application has encountered an unexpected problem and will now terminate:\n\nbody failed\n\n")),
             qPrintable(text(run.standardError)));
    QVERIFY(text(run.standardError).contains(QStringLiteral("Unexpected error: body failed")));
}

void tst_QTApplication::errorLeavingAnEventHandlerEndsTheLoop()
{
    const ChildRun run = runFixture(QStringLiteral("throw-in-event"));
    QCOMPARE(run.exitCode, 1);
    // The error turns into a return value: the loop gives back 1, and that is also the exit code
    // of the process. The text after the comma shows that the open dialog was answered with 1 too.
    QVERIFY2(text(run.standardOutput).contains(QStringLiteral("event loop returned 1, dialog answered 1")),
             qPrintable(text(run.standardOutput) + text(run.standardError)));
    QVERIFY(text(run.standardError).contains(QStringLiteral("Unexpected error: slot failed")));
}

void tst_QTApplication::errorWhileABoxIsShownEndsTheApplication_data()
{
    QTest::addColumn<QString>("mode");
    QTest::newRow("a box opened before the main loop runs") << "throw-with-box-before-loop";
    QTest::newRow("a box opened inside the main loop") << "throw-with-box-in-loop";
}

// An error that escapes an event handler while a modal box is shown is
// reported once and ends the application, whatever stage it is at: the box
// closes, a box opened afterwards closes at once, and the main loop ends at
// once, also when it starts only after the report.
void tst_QTApplication::errorWhileABoxIsShownEndsTheApplication()
{
    QFETCH(QString, mode);
    const ChildRun run = runFixture(mode);
    // Joined for the failure messages and for the last check, which must hold on both streams.
    const QString output = text(run.standardOutput) + text(run.standardError);
    // Checked before the exit code, since a box that stayed open would keep the child from
    // finishing and its exit code would then say nothing.
    QVERIFY2(run.finished, qPrintable(output));
    QCOMPARE(run.exitCode, 1);
    // One search string with line breaks fixes the order and allows nothing in between: the first
    // box closes, then the late one, then the main loop returns.
    QVERIFY2(text(run.standardOutput)
                 .contains(QStringLiteral("box closed\nlate box closed\nevent loop returned 1, dialog answered 1")),
             qPrintable(output));
    // Counted rather than searched for, because the boxes and the loop that end afterwards must
    // not cause a second report.
    QCOMPARE(text(run.standardError).count(QStringLiteral("will now terminate")), 1);
    QVERIFY2(text(run.standardError).contains(QStringLiteral("Unexpected error: slot failed")), qPrintable(output));
    QVERIFY2(!output.contains(QStringLiteral("what followed")), qPrintable(output));
}

void tst_QTApplication::refusedValueIsReportedAndTheLoopGoesOn()
{
    const ChildRun run = runFixture(QStringLiteral("refuse-in-event"));
    const QString output = text(run.standardOutput) + text(run.standardError);
    // Unlike an error that escapes a handler, which gives 1, a refused value leaves the exit code
    // at 0. The command with x = 1 is still sent and the loop ends normally after it.
    QCOMPARE(run.exitCode, 0);
    QVERIFY2(text(run.standardOutput).contains(QStringLiteral("sent POINT:p\n  x = 1\nEND\nevent loop returned 0")),
             qPrintable(output));
    // The search includes the word "sent" on purpose. "POINT:lf" alone occurs in the expected
    // report below, which quotes the refused path with its line feed written as a backslash and an
    // n.
    QVERIFY2(!output.contains(QStringLiteral("sent POINT:lf")), qPrintable(output));
    // The caller's fault, reported as one: it should have refused the path before the interface made the command.
    QVERIFY2(text(run.standardError)
                 .contains(QStringLiteral("Expectation failed: a value its caller did not refuse reached "
                                          "EngineInterface::setParameters, which sent nothing: The object path "
                                          "\"/POINT:lf\\n> delete CHART:C\" holds the control character U+000A "
                                          "(line feed)")),
             qPrintable(output));
    // These words belong to the report of an escaped error. Their absence shows that the refusal
    // took the other route.
    QVERIFY2(!output.contains(QStringLiteral("terminate")) && !output.contains(QStringLiteral("Unexpected error")),
             qPrintable(output));
}

void tst_QTApplication::fatalMessageAsserts()
{
    const ChildRun run = runFixture(QStringLiteral("fatal"));
    // A fatal message has to end the process as a crash, not with the orderly exit code 1 of the
    // thrown errors.
    QVERIFY(run.crashed());
    QVERIFY2(text(run.standardError).contains(
                 QStringLiteral("ASSERTION FAILED: fatal from Qt (GuiApplication/src/QTApplication:0)")),
             qPrintable(text(run.standardError)));
}

void tst_QTApplication::numbersStayInTheCLocale()
{
    const char* const decimalComma = "de_DE.UTF-8";
    // With a null argument setlocale only reads the current setting. The result is copied into a
    // std::string because the buffer it points to may be overwritten by the next setlocale call.
    const std::string previous = std::setlocale(LC_ALL, nullptr);
    const bool available = std::setlocale(LC_ALL, decimalComma) != nullptr;
    // The probe above really switches this process to the decimal comma when the locale exists, so
    // it is undone before anything else formats or parses numbers.
    std::setlocale(LC_ALL, previous.c_str());
    if (!available)
        QSKIP("the de_DE.UTF-8 locale is not generated on this machine");

    // LC_ALL overrides the other locale variables, so the child starts with a decimal comma
    // whatever the machine's settings are. Its numbers must stay in the C locale all the same.
    const ChildRun run = runFixture(QStringLiteral("numeric-locale"), {QStringLiteral("LC_ALL=") + QLatin1String(decimalComma)});
    QCOMPARE(text(run.standardOutput).trimmed(), QStringLiteral("LC_NUMERIC=C"));
    // What Qt keeps until exit is no leak: the check passes the fixture.
    QVERIFY2(run.finished && !run.died(), run.output().constData());
}

// A file size limit ends a process that writes past it, unless the signal
// is ignored: the application object does so, not the test's own set-up.
void tst_QTApplication::aSavePastTheFileSizeLimitFailsAndTheProcessLives()
{
    QTemporaryDir folder;
    const QString file = folder.filePath(QStringLiteral("large.txt"));
    const ChildRun run = runFixture(QStringLiteral("save-past-size-limit"), {QStringLiteral("ZEL_SAVED_FILE=") + file});
    QVERIFY2(run.finished && !run.crashed(), run.output().constData());
    QCOMPARE(run.exitCode, 0);
    // With the signal ignored, the write fails with the system error "File too large", and the
    // save can return false and give the reason.
    QCOMPARE(text(run.standardOutput).trimmed(), QStringLiteral("saved=0 reason=File too large"));
    // The folder must end up empty: neither a truncated large.txt nor a temporary file may remain.
    // Hidden entries are listed too, so that a leftover whose name starts with a dot is also
    // found.
    QCOMPARE(QDir(folder.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), QStringList());
}

void tst_QTApplication::packagesAreRequiredInOrder()
{
    const ChildRun run = runFixture(QStringLiteral("packages"));
    // The comparison covers order and number, so a package that is added, dropped or moved has to
    // be changed here as well.
    const QStringList expected = {"Demo", "Extra", "GuiApplication", "GuiViewer", "External", "ApplicationSupport",
                                  "Units", "AbstractDataModels", "System", "KSLParseUtilities", "Error",
                                  "Exception", "Utilities"};
    // Splitting at line ends leaves an empty last piece after the final newline. SkipEmptyParts
    // drops it, or the lists would never be equal.
    QCOMPARE(text(run.standardOutput).split(QLatin1Char('\n'), Qt::SkipEmptyParts), expected);
    QVERIFY2(run.finished && !run.died(), run.output().constData());
}

// The fixtures' leak check, like the test programs', unwinds by frame
// pointers: a leak made in a slot that the event loop runs is still
// reported, with the function that made it, and fails the process.
void tst_QTApplication::leakInTheEventLoopIsReported()
{
#if defined(__SANITIZE_ADDRESS__)
    // GCC defines __SANITIZE_ADDRESS__ when building with the address sanitizer, which brings the
    // leak checker. Builds without that macro skip the test.
    const ChildRun run = runFixture(QStringLiteral("leak-in-event"));
    QVERIFY2(run.finished && run.died(), run.output().constData());
    QVERIFY2(run.standardError.contains("ERROR: LeakSanitizer: detected memory leaks"), run.output().constData());
    QVERIFY2(run.standardError.contains("Direct leak of"), run.output().constData());
    // The function name can only appear if the stack was unwound as far as the slot and its
    // symbols were resolved, so this checks more than the mere detection of a leak.
    QVERIFY2(run.standardError.contains("plantLeakInFixture"), run.output().constData());
    // Nothing but the planted leak: Qt's screens are not among the reports.
    QCOMPARE(run.standardError.count("Direct leak of"), 1);
    QVERIFY2(!run.standardError.contains("QScreen") && !run.standardError.contains("qoffscreen"),
             run.output().constData());
#else
    QSKIP("built without the leak checker");
#endif
}

void tst_QTApplication::qtTranslation_data()
{
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QString>("translationFiles");
    QTest::addColumn<QString>("qtDirBelowTemp"); // appended to a temporary folder when not empty
    QTest::addColumn<QString>("expected");

    const QString qtTranslations = QStringLiteral("/usr/share/qt5/translations");
    // The expected text has two parts: whether a translator was installed, and how the Shift key
    // is then named. An untranslated run therefore reads "Shift=Shift".
    QTest::newRow("empty locale installs nothing") << "" << qtTranslations << "" << "installed=0 Shift=Shift";
    QTest::newRow("no folder installs nothing") << "de" << "" << "" << "installed=0 Shift=Shift";
    QTest::newRow("locale name lower-cased") << "DE" << qtTranslations << "" << "installed=1 Shift=Umschalt";
    // Here the translation folder is empty and the files have to be found through the Qt folder.
    // Its path ends in "\qt", so the backslash must be taken as a separator for the "qt" folder
    // made by the test to be reached.
    QTest::newRow("Qt folder with backslashes") << "fr" << "" << "\\qt" << "installed=1 Shift=Maj";
    // Qt 5 ignores an empty translator, so a missing file changes nothing.
    QTest::newRow("missing file changes nothing") << "xx" << qtTranslations << "" << "installed=0 Shift=Shift";
}

void tst_QTApplication::qtTranslation()
{
    QFETCH(QString, locale);
    QFETCH(QString, translationFiles);
    QFETCH(QString, qtDirBelowTemp);
    QFETCH(QString, expected);

    // The German file stands for the whole package; the French row relies on it too.
    if (!QFile::exists(QStringLiteral("/usr/share/qt5/translations/qt_de.qm")))
        QSKIP("Qt's translations (qttranslations5-l10n) are not installed");

    // The folder is deleted together with this object, so it has to stay in scope until the child
    // has finished.
    QTemporaryDir temp;
    QVERIFY(temp.isValid());
    QString qtDir;
    if (!qtDirBelowTemp.isEmpty()) {
        QVERIFY(QDir(temp.path()).mkdir(QStringLiteral("qt")));
        // A link gives the temporary Qt folder the "translations" subfolder of a real installation
        // without copying any files.
        QVERIFY(QFile::link(QStringLiteral("/usr/share/qt5/translations"), temp.path() + QStringLiteral("/qt/translations")));
        qtDir = temp.path() + qtDirBelowTemp;
    }

    // All three variables are passed in each row, also when empty, so that the row decides the
    // values and not the environment of the test run.
    const ChildRun run = runFixture(QStringLiteral("translate"), {"ZEL_LOCALE=" + locale, "QT_TRANSLATION_FILES=" + translationFiles,
                                                                    "TARVO_QT_DIR=" + qtDir});
    QCOMPARE(text(run.standardOutput).trimmed(), expected);
}

ZEL_TEST_MAIN(tst_QTApplication)
#include "tst_QTApplication.moc"
