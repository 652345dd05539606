#include "TestMain.h"

// scripts/demo's launcher on a machine without a display: the demo runs on a
// virtual X server, writes its screenshots and says nothing on standard error;
// when no virtual X server can start it still runs, offscreen, and says why.
#include "ChildRun.h"
#include "VirtualDisplay.h"

#include <QImage>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

#include <set>

namespace {

// A picture of a window, not an empty or one-colour surface.
QString pictureProblem(const QString& path)
{
    const QImage image(path);
    if (image.isNull())
        return QStringLiteral("%1 is no picture").arg(path);
    std::set<QRgb> colours;
    for (int y = 0; y < image.height(); y += 4) {
        for (int x = 0; x < image.width(); x += 4)
            colours.insert(image.pixel(x, y));
    }
    if (colours.size() < 3)
        return QStringLiteral("%1 shows %2 colour(s) only").arg(path).arg(colours.size());
    return QString();
}

} // namespace

class tst_DemoLauncher : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void screenshotWithoutDisplay_data();
    void screenshotWithoutDisplay();

private:
    QTemporaryDir m_dir;
};

void tst_DemoLauncher::initTestCase()
{
    QVERIFY(m_dir.isValid());
    // A virtual X server that cannot start, for the offscreen fallback.
    QFile failing(m_dir.filePath(QStringLiteral("failing-xvfb/Xvfb")));
    QVERIFY(QDir(m_dir.path()).mkpath(QStringLiteral("failing-xvfb")));
    QVERIFY(failing.open(QIODevice::WriteOnly));
    failing.write("#!/bin/sh\necho '(EE) Cannot establish any listening sockets' >&2\nexit 1\n");
    failing.close();
    QVERIFY(failing.setPermissions(failing.permissions() | QFileDevice::ExeOwner));
}

void tst_DemoLauncher::screenshotWithoutDisplay_data()
{
    QTest::addColumn<bool>("virtualServer");
    QTest::newRow("virtual X server") << true;
    QTest::newRow("offscreen when Xvfb cannot start") << false;
}

void tst_DemoLauncher::screenshotWithoutDisplay()
{
    QFETCH(bool, virtualServer);
    if (virtualServer && QStandardPaths::findExecutable(QStringLiteral("Xvfb")).isEmpty())
        QSKIP("Xvfb is not installed (Debian package xvfb)");

    const QString shot = m_dir.filePath(QString::fromLatin1(QTest::currentDataTag()).section(' ', 0, 0) + ".png");
    // Leaks are reported, but not which suppressions were used. On the
    // virtual X server, as on any display of the tests, no session bus.
    const QString leakOptions = qEnvironmentVariable("LSAN_OPTIONS") + ":print_suppressions=0";
    QStringList environment{"ASAN_OPTIONS=detect_leaks=1", "LSAN_OPTIONS=" + leakOptions,
                            VirtualDisplay::noSessionBus()};
    if (!virtualServer)
        environment << "PATH=" + m_dir.filePath(QStringLiteral("failing-xvfb")) + ':' + qEnvironmentVariable("PATH");
    const ChildRun demo = ChildRun::runProgram(
        QStringLiteral(ZEL_RUN_DEMO), {QStringLiteral(ZEL_BUILD_DIR), QStringLiteral("--screenshot"), shot},
        environment, {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM", "XDG_RUNTIME_DIR"});

    QVERIFY2(!demo.crashed() && demo.exitCode == 0, (demo.standardOutput + demo.standardError).constData());
    // The demo's own lines only: the engine it started does not announce its port.
    QCOMPARE(QString::fromUtf8(demo.standardOutput),
             QStringLiteral("Screenshot written to %1\nSplash screenshot written to %2\n")
                 .arg(shot, QString(shot).replace(".png", "-splash.png")));
    if (virtualServer)
        QCOMPARE(QString::fromUtf8(demo.standardError), QString());
    else
        QVERIFY2(demo.standardError.startsWith("No virtual X server could start ((EE) Cannot establish any "
                                               "listening sockets): the demo runs on Qt's offscreen platform,\n"),
                 demo.standardError.constData());
    const QString problem = pictureProblem(shot) + pictureProblem(QString(shot).replace(".png", "-splash.png"));
    QVERIFY2(problem.isEmpty(), qPrintable(problem));
}

ZEL_TEST_GUILESS_MAIN(tst_DemoLauncher)
#include "tst_DemoLauncher.moc"
