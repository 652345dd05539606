/*
 * Runs path lists through mapRemoteFilePaths under up to four numbered directory mappings, and
 * checks the slash conversion of toUnixSlashPath. The mappings reach the function through the
 * shared preferences instead of as arguments, so mapsPaths writes each data row into them before
 * the call. Setup redirects the configuration directory first, and only then asks for the
 * preferences.
 */
#include "TestMain.h"

#include <zel/PreferencesIF.h>
#include <zel/RemoteFileMappingControl.h>

#include <QTemporaryDir>
#include <QtTest>

class tst_RemoteFileMapping : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void mapsPaths_data();
    void mapsPaths();
    void convertsSlashes();

private:
    QTemporaryDir m_configHome;
};

void tst_RemoteFileMapping::initTestCase()
{
    QVERIFY(m_configHome.isValid());
    // Has to come before the first instance() call, so that a configuration path looked up through
    // this variable leads to the temporary directory and not to the user's own settings.
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(m_configHome.path()));
    PreferencesIF::instance(PreferencesIF::PostProcessing);
}

void tst_RemoteFileMapping::mapsPaths_data()
{
    QTest::addColumn<QStringList>("mappings"); // "N|local|remote" enabled, "-N|local|remote" disabled
    QTest::addColumn<QStringList>("paths");
    QTest::addColumn<QStringList>("expected");

    const QStringList data = {"1|D:/data|/home/u/data"};
    QTest::newRow("backslashes become slashes") << QStringList{"1|D:\\data|/home/u/data"}
                                               << QStringList{"D:\\data\\run\\a.res"}
                                               << QStringList{"/home/u/data/run/a.res"};
    // Both mappings cover D:/data/run/a. Mapping 1 would give /r1/run/a, but the longer local
    // directory of mapping 2 wins and gives /r2/a.
    QTest::newRow("longest local directory wins")
        << QStringList{"1|D:/data|/r1", "2|D:/data/run|/r2"} << QStringList{"D:/data/run/a", "D:/data/other/b"}
        << QStringList{"/r2/a", "/r1/other/b"};
    // D:/dat is a plain text prefix of D:/data/x, so a bare prefix test would produce /ra/x.
    QTest::newRow("whole components only") << QStringList{"1|D:/dat|/r"} << QStringList{"D:/data/x"}
                                           << QStringList();
    QTest::newRow("case-sensitive") << data << QStringList{"d:/data/x"} << QStringList();
    // The number decides only between equal local directories; the order in the row has no effect,
    // since each mapping is stored under its number.
    QTest::newRow("lower number wins") << QStringList{"3|D:/data|/r3", "1|D:/data|/r1"} << QStringList{"D:/data/x"}
                                       << QStringList{"/r1/x"};
    // Nothing is left after the local directory, yet the joining slash stays.
    QTest::newRow("the local directory itself") << data << QStringList{"D:/data"} << QStringList{"/home/u/data/"};
    // An empty remote directory adds no joining slash, so the result is relative; the remote root
    // further down gives /x instead.
    QTest::newRow("empty remote directory") << QStringList{"1|D:/data|"} << QStringList{"D:/data/x"}
                                            << QStringList{"x"};
    // The whole of /home/a is appended to /r, while rel/x has no leading slash and is dropped.
    QTest::newRow("empty local directory covers absolute paths")
        << QStringList{"2||/r"} << QStringList{"/home/a", "rel/x"} << QStringList{"/r/home/a"};
    QTest::newRow("disabled mapping maps nothing") << QStringList{"-1|D:/data|/r"} << QStringList{"D:/data/x"}
                                                   << QStringList();
    QTest::newRow("uncovered paths are left out")
        << data << QStringList{"E:/a", "D:/data/b", "/c"} << QStringList{"/home/u/data/b"};
    QTest::newRow("no paths") << data << QStringList() << QStringList();
    QTest::newRow("fourth mapping") << QStringList{"4|/local|/remote"} << QStringList{"/local/f"}
                                    << QStringList{"/remote/f"};
    QTest::newRow("non-ASCII directories") << QStringList{"1|/données|/srv/données"}
                                           << QStringList{"/données/été.csv"} << QStringList{"/srv/données/été.csv"};
    // The trailing slash doesn't count as part of the directory: D:/data without it still matches.
    QTest::newRow("local directory with a trailing slash") << QStringList{"1|D:/data/|/r"}
                                                           << QStringList{"D:/data/x", "D:/data"}
                                                           << QStringList{"/r/x", "/r/"};
    QTest::newRow("local directory with a trailing backslash") << QStringList{"1|D:\\data\\|/r"}
                                                               << QStringList{"D:\\data\\x"} << QStringList{"/r/x"};
    QTest::newRow("drive root") << QStringList{"1|D:\\|/mnt/d"} << QStringList{"D:\\x\\y", "D:/z"}
                                << QStringList{"/mnt/d/x/y", "/mnt/d/z"};
    QTest::newRow("file-system root") << QStringList{"1|/|/remote"} << QStringList{"/a/b"}
                                      << QStringList{"/remote/a/b"};
    QTest::newRow("remote directory with a trailing slash") << QStringList{"1|D:/data|/r/"}
                                                            << QStringList{"D:/data/x", "D:/data"}
                                                            << QStringList{"/r/x", "/r/"};
    QTest::newRow("remote root") << QStringList{"1|D:/data|/"} << QStringList{"D:/data/x"} << QStringList{"/x"};
    QTest::newRow("remote with backslashes") << QStringList{"1|D:/data|\\\\server\\share"}
                                             << QStringList{"D:/data/x"} << QStringList{"//server/share/x"};
}

void tst_RemoteFileMapping::mapsPaths()
{
    QFETCH(QStringList, mappings);
    QFETCH(QStringList, paths);
    QFETCH(QStringList, expected);

    PreferencesIF* preferences = PreferencesIF::instance();
    // Preferences outlast a row, so every slot is first disabled and pointed at a directory that
    // no row uses. Otherwise mapping 2 of an earlier row would still apply in later ones.
    for (int n = 1; n <= 4; ++n) {
        preferences->setPrefValue(QStringLiteral("Enable Directory Mapping %1").arg(n), false);
        preferences->setPrefValue(QStringLiteral("Local Directory %1").arg(n), QStringLiteral("/stale"));
        preferences->setPrefValue(QStringLiteral("Remote Directory %1").arg(n), QStringLiteral("/stale"));
    }
    for (const QString& mapping : mappings) {
        // Empty fields are kept by split, so "1|D:/data|" still has three parts and parts[2] is an
        // empty string.
        const QStringList parts = mapping.split(QLatin1Char('|'));
        const int number = parts[0].toInt();
        // The sign carries only the enabled state: "-1|D:/data|/r" fills slot 1 and leaves it
        // disabled.
        const int n = qAbs(number);
        preferences->setPrefValue(QStringLiteral("Enable Directory Mapping %1").arg(n), number > 0);
        preferences->setPrefValue(QStringLiteral("Local Directory %1").arg(n), parts[1]);
        preferences->setPrefValue(QStringLiteral("Remote Directory %1").arg(n), parts[2]);
    }
    QCOMPARE(mapRemoteFilePaths(paths), expected);
}

void tst_RemoteFileMapping::convertsSlashes()
{
    QCOMPARE(toUnixSlashPath(QStringLiteral("C:\\données\\a/b")), QStringLiteral("C:/données/a/b"));
    // The narrow string holds bytes, which must be decoded as UTF-8 for é to arrive as one
    // character.
    QCOMPARE(toUnixSlashPath(std::string("\\\\srv\\été")), QStringLiteral("//srv/été"));
    // QString equality treats null and empty alike, so either result passes.
    QCOMPARE(toUnixSlashPath(QString()), QString());
}

ZEL_TEST_GUILESS_MAIN(tst_RemoteFileMapping)
#include "tst_RemoteFileMapping.moc"
