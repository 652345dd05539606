/*
 * Checks which icon TarvoFileIconProvider picks for a path by comparing rendered pixels, since the
 * picture is what tells one icon from another here. initTestCase writes one coloured PNG for each
 * icon name and points a TestStore at that folder. choosesIcon then creates the entry a table row
 * describes, asks a new provider for its icon and turns the answer back into a name with iconName.
 * The last test empties the store's icon folder under a living provider and restores it before
 * names are compared again, because iconName reads its reference pictures from the same store.
 */
#include "TestMain.h"

#include "TestApplication.h"

#include <zel/TarvoFileIconProvider.h>

#include <QDir>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

namespace {

// Used twice: as the file names of the pictures written in initTestCase and as the keys iconName
// asks of the store. A row can therefore expect only one of these names or "platform".
const char* const s_iconNames[] = {"xmlfile",     "htmlfile",      "csvfile",   "animfile",
                                   "sessionfile", "statefile",     "cgnsfile",  "orvexneutfile",
                                   "brisafile",   "brisacasefile", "holvanefile", "resfile"};

QImage imageOf(const QIcon& icon)
{
    // Both sides of a comparison are drawn at one size, the 16 by 16 in which the pictures are
    // written.
    return icon.pixmap(QSize(16, 16)).toImage();
}

} // namespace

class tst_TarvoFileIconProvider : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void choosesIcon_data();
    void choosesIcon();
    void asksTheStoreOnlyWhenBuilt();

private:
    // The name of the application icon the provider gives, or "platform" for the base provider's.
    QString iconName(const QIcon& icon, const QFileInfo& info) const;

    // Holds the pictures. The entries the rows ask for go to m_files, so the two never mix; both
    // folders are removed when the test object is destroyed.
    QTemporaryDir m_icons;
    QTemporaryDir m_files;
    std::unique_ptr<TestStore> m_store;
};

void tst_TarvoFileIconProvider::initTestCase()
{
    QVERIFY(m_icons.isValid() && m_files.isValid());
    // Twelve pictures of distinct colours, so no two icons look alike.
    int hue = 0;
    // The hues run 0, 30, ... 330 and stay below 360, the limit of QColor::fromHsv. A thirteenth
    // name would reach 360 and get an invalid colour, so the step must shrink if the list grows.
    for (const char* name : s_iconNames) {
        QImage image(16, 16, QImage::Format_ARGB32);
        image.fill(QColor::fromHsv(hue, 255, 255));
        hue += 30;
        QVERIFY(image.save(m_icons.filePath(QString::fromLatin1(name) + QStringLiteral(".png"))));
    }
    m_store = std::make_unique<TestStore>();
    m_store->setPixmapPath(m_icons.path());
}

void tst_TarvoFileIconProvider::cleanupTestCase()
{
    m_store.reset();
}

QString tst_TarvoFileIconProvider::iconName(const QIcon& icon, const QFileInfo& info) const
{
    // The first match wins, which is sound only because the pictures differ in colour.
    for (const char* name : s_iconNames)
        if (imageOf(icon) == imageOf(m_store->getIcon(QString::fromLatin1(name))))
            return QString::fromLatin1(name);
    // The base provider is asked about the same entry, since its icon depends on whether that is a
    // file or a directory.
    if (imageOf(icon) == imageOf(QFileIconProvider().icon(info)))
        return QStringLiteral("platform");
    // No row expects this text, so an icon that matches nothing fails the comparison with a
    // readable result.
    return QStringLiteral("unknown");
}

void tst_TarvoFileIconProvider::choosesIcon_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("kind"); // "file", "dir" or "missing"
    QTest::addColumn<QString>("icon");

    QTest::newRow("suffix") << "run.res" << "file" << "resfile";
    // The base names differ between the rows with res suffixes, so the files stay apart on a file
    // system that ignores case.
    QTest::newRow("suffix in capitals") << "RUN2.RES" << "file" << "resfile";
    QTest::newRow("suffix in mixed case") << "run3.Res" << "file" << "resfile";
    // The last suffix is only "err"; the icon has to come from "res.err", all that follows the
    // first dot.
    QTest::newRow("complete suffix") << "run.res.err" << "file" << "resfile";
    QTest::newRow("compressed case file") << "case.jor.gz" << "file" << "brisacasefile";
    QTest::newRow("compressed mesh case file") << "mesh.GYL.bz2" << "file" << "brisacasefile";
    QTest::newRow("case file") << "case.jor" << "file" << "brisacasefile";
    QTest::newRow("mesh file") << "mesh.gyl" << "file" << "brisacasefile";
    QTest::newRow("compressed data file") << "data.wen.gz" << "file" << "brisafile";
    QTest::newRow("compressed pwen file") << "data.pwen.zip" << "file" << "brisafile";
    QTest::newRow("whole name") << "res" << "file" << "resfile";
    QTest::newRow("whole name with a dot") << "name.lun" << "file" << "resfile";
    // Suffixes match in any case, but this whole name with a capital must fall back to the
    // platform icon.
    QTest::newRow("whole name in other case") << "Rso" << "file" << "platform";
    QTest::newRow("table") << "table.csv" << "file" << "csvfile";
    QTest::newRow("web page") << "index.HTML" << "file" << "htmlfile";
    QTest::newRow("xml") << "a.xml" << "file" << "xmlfile";
    QTest::newRow("animation") << "a.can" << "file" << "animfile";
    QTest::newRow("session") << "a.qam" << "file" << "sessionfile";
    QTest::newRow("state") << "a.vow" << "file" << "statefile";
    QTest::newRow("cgns") << "flow.cgns" << "file" << "cgnsfile";
    QTest::newRow("neutral") << "model.ovneut" << "file" << "orvexneutfile";
    QTest::newRow("other solver") << "a.kzfy" << "file" << "holvanefile";
    // The first dot opens the name, so the complete suffix is "hidden.res" and only the last
    // suffix, "res", can match.
    QTest::newRow("hidden results file") << ".hidden.res" << "file" << "resfile";
    QTest::newRow("non-ASCII name") << "ergebnis-été.dmp" << "file" << "resfile";
    QTest::newRow("plain text") << "notes.txt" << "file" << "platform";
    QTest::newRow("no dot") << "README" << "file" << "platform";
    QTest::newRow("directory with a table suffix") << "x.res" << "dir" << "platform";
    QTest::newRow("directory with a table name") << "bcf" << "dir" << "platform";
    // Nothing is created for this kind, so the icon must follow from the name alone.
    QTest::newRow("missing file with a table suffix") << "ghost.res" << "missing" << "resfile";
    QTest::newRow("missing plain file") << "ghost.txt" << "missing" << "platform";
}

void tst_TarvoFileIconProvider::choosesIcon()
{
    QFETCH(QString, name);
    QFETCH(QString, kind);
    QFETCH(QString, icon);

    const QString path = m_files.filePath(name);
    if (kind == QLatin1String("dir")) {
        QVERIFY(QDir().mkpath(path));
    } else if (kind == QLatin1String("file")) {
        // Opening for writing creates an empty file, so the contents cannot influence the icon.
        // The file is closed at the end of this block, before the provider is asked.
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
    }
    const TarvoFileIconProvider provider;
    const QFileInfo info(path);
    QCOMPARE(iconName(provider.icon(info), info), icon);
}

void tst_TarvoFileIconProvider::asksTheStoreOnlyWhenBuilt()
{
    // The file-system model asks from its worker thread, so the provider must
    // not reach the store then: once the store's icon set is gone, it still
    // gives the icons it had when it was built.
    const char* const names[] = {"case.jor.gz", "data.wen.gz", "run.res", "res", "a.csv"};
    // Must be built while the store still points at the pictures, as these are the icons it has to
    // keep.
    const TarvoFileIconProvider provider;
    QStringList before;
    for (const char* name : names) {
        const QFileInfo info(m_files.filePath(QString::fromLatin1(name)));
        before << iconName(provider.icon(info), info);
    }
    QCOMPARE(before, QStringList({"brisacasefile", "brisafile", "resfile", "resfile", "csvfile"}));

    QTemporaryDir empty;
    m_store->setPixmapPath(empty.path());
    for (const char* name : names) {
        const QFileInfo info(m_files.filePath(QString::fromLatin1(name)));
        // Only presence can be checked here: iconName needs the store's pictures, which are out of
        // reach until the path is set back.
        QVERIFY2(!provider.icon(info).isNull(), name);
    }
    m_store->setPixmapPath(m_icons.path());
    for (int i = 0; i < before.size(); ++i) {
        const QFileInfo info(m_files.filePath(QString::fromLatin1(names[i])));
        QCOMPARE(iconName(provider.icon(info), info), before[i]);
    }
}

ZEL_TEST_MAIN(tst_TarvoFileIconProvider)
#include "tst_TarvoFileIconProvider.moc"
