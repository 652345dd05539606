/*
 * Data-driven Qt tests for path handling, the recent-file list, a named button and dynamic
 * tooltips. initTestCase runs first: it creates files in a temporary directory and makes that the
 * current one, which the list tests build on. A function ending in _data fills the table whose
 * rows the function of the same name then fetches, one run per row. The tooltip test plugs in a
 * stub source that returns preset answers and counts the queries.
 */
#include "TestMain.h"

#include <zel/AbsolutePathInfo.h>
#include <zel/DynamicToolTip.h>
#include <zel/DynamicToolTipSource.h>
#include <zel/NamedToolButton.h>
#include <zel/RecentFileList.h>

#include <QHelpEvent>
#include <QToolTip>
#include <QtTest>

#include <string>

// Lets a QVariant hold a std::string, so that QSignalSpy can store the signal's argument and
// value<std::string>() can read it back.
Q_DECLARE_METATYPE(std::string)

namespace {

class FixedSource : public DynamicToolTipSource
{
public:
    QString text;
    QRect area;
    int asked = 0;
    QString getToolTip(const QPoint&, QRect& validArea) override
    {
        ++asked;
        validArea = area;
        return text;
    }
};

} // namespace

class tst_SharedWidgets : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void absolutePath_data();
    void absolutePath();
    void absoluteFilePathResolvesDots();
    void addMovesToFrontAndTrims_data();
    void addMovesToFrontAndTrims();
    void missingFileLeavesListAlone();
    void removePadsWithEmptyEntries();
    void namedButtonReportsItsName();
    void dynamicToolTip_data();
    void dynamicToolTip();

private:
    QString file(int number) const { return m_dir.filePath(QStringLiteral("file%1.txt").arg(number)); }
    QTemporaryDir m_dir;
};

void tst_SharedWidgets::initTestCase()
{
    QVERIFY(m_dir.isValid());
    // Five files fill a list to the limit of 5 used below; the sixth overflows it.
    for (int i = 1; i <= 6; ++i) {
        QFile f(file(i));
        QVERIFY(f.open(QIODevice::WriteOnly));
    }
    QVERIFY(QDir::setCurrent(m_dir.path()));
}

void tst_SharedWidgets::absolutePath_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<bool>("relative");
    QTest::addColumn<QString>("stored"); // "CWD" stands for the current directory

    QTest::newRow("absolute Unix path") << "/data/run.ksl" << false << "/data/run.ksl";
    QTest::newRow("drive path") << "C:/data/run.ksl" << false << "C:/data/run.ksl";
    QTest::newRow("bare file name") << "run.ksl" << true << "CWD/run.ksl";
    QTest::newRow("one character") << "a" << true << "CWD/a";
    QTest::newRow("empty") << "" << true << "CWD/";
    QTest::newRow("leading backslash is relative") << "\\data\\run.ksl" << true << "CWD/\\data\\run.ksl";
    QTest::newRow("non-ASCII name") << QString::fromUtf8("Wärme.ksl") << true << QString::fromUtf8("CWD/Wärme.ksl");
}

void tst_SharedWidgets::absolutePath()
{
    QFETCH(QString, path);
    QFETCH(bool, relative);
    QFETCH(QString, stored);
    // The directory is only known at run time: "CWD/a" becomes the current path followed by "/a".
    stored.replace(QStringLiteral("CWD"), QDir::currentPath());

    const zel::AbsolutePathInfo info(path);
    QCOMPARE(info.isRelative(), relative);
    QCOMPARE(info.isAbsolute(), !relative);
    // For the empty path only the two flags are checked, not the stored value.
    if (!path.isEmpty())
        QCOMPARE(info.absoluteFilePath(), stored);
}

void tst_SharedWidgets::absoluteFilePathResolvesDots()
{
    QCOMPARE(zel::absoluteFilePath("/data//runs/../run.ksl"), QStringLiteral("/data/run.ksl"));
    QCOMPARE(zel::AbsolutePathInfo(QStringLiteral("/data/run.ksl")).absolutePath(), QStringLiteral("/data"));
    QCOMPARE(zel::AbsolutePathInfo(QStringLiteral("./sub/run.ksl")).absoluteDir().path(),
             QDir::currentPath() + QStringLiteral("/sub"));
    QCOMPARE(zel::absoluteFilePath(std::string(u8"W\u00e4rme.ksl")), QDir::currentPath() + QString::fromUtf8("/Wärme.ksl"));
}

void tst_SharedWidgets::addMovesToFrontAndTrims_data()
{
    QTest::addColumn<int>("added");
    QTest::addColumn<QList<int>>("expected");

    QTest::newRow("third moves to the front") << 3 << QList<int>{3, 1, 2, 4, 5};
    QTest::newRow("first stays first") << 1 << QList<int>{1, 2, 3, 4, 5};
    // Putting 6 before 1 to 5 makes six entries, so 5 falls off the end.
    QTest::newRow("sixth drops the last") << 6 << QList<int>{6, 1, 2, 3, 4};
}

void tst_SharedWidgets::addMovesToFrontAndTrims()
{
    QFETCH(int, added);
    QFETCH(QList<int>, expected);
    QStringList list{file(1), file(2), file(3), file(4), file(5)};
    // Given by name relative to the current directory: stored absolute.
    zel::RecentFileList::addFileToMruList(QFileInfo(file(added)).fileName(), 5, list);
    QStringList expectedList;
    for (int number : expected)
        expectedList << file(number);
    QCOMPARE(list, expectedList);
}

void tst_SharedWidgets::missingFileLeavesListAlone()
{
    const QStringList original{file(1), file(2)};
    QStringList list = original;
    zel::RecentFileList::addFileToMruList(m_dir.filePath(QStringLiteral("gone.txt")), 5, list);
    QCOMPARE(list, original);
    // The list must also stay at two entries: a name that is not found causes no padding up to 5.
    zel::RecentFileList::removeFileFromMruList(m_dir.filePath(QStringLiteral("gone.txt")), 5, list);
    QCOMPARE(list, original);
}

void tst_SharedWidgets::removePadsWithEmptyEntries()
{
    QStringList list{file(1), file(2), file(3), file(4), file(5)};
    zel::RecentFileList::removeFileFromMruList(file(3), 5, list);
    // Four names remain, and one empty string brings the list back to 5. The extra parentheses
    // keep the macro from splitting the braces at their commas.
    QCOMPARE(list, (QStringList{file(1), file(2), file(4), file(5), QString()}));
}

void tst_SharedWidgets::namedButtonReportsItsName()
{
    qRegisterMetaType<std::string>();
    zel::NamedToolButton button("zoom-in", nullptr, "zoomButton");
    QCOMPARE(button.objectName(), QStringLiteral("zoomButton"));
    QSignalSpy spy(&button, QOverload<std::string>::of(&zel::NamedToolButton::clicked));
    button.click();
    // Text and object name change between the clicks, yet the second signal must still carry the
    // constructor's "zoom-in".
    button.setText(QStringLiteral("Zoom"));
    button.setObjectName(QStringLiteral("renamed"));
    button.click();
    QCOMPARE(spy.count(), 2);
    QCOMPARE(spy.at(1).at(0).value<std::string>(), std::string("zoom-in"));
}

void tst_SharedWidgets::dynamicToolTip_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QRect>("area");
    QTest::addColumn<bool>("shown");

    QTest::newRow("text and area show the tip") << "Line 3" << QRect(0, 0, 50, 20) << true;
    QTest::newRow("invalid area shows nothing") << "Line 3" << QRect() << false;
    QTest::newRow("empty text shows nothing") << QString() << QRect(0, 0, 50, 20) << false;
}

void tst_SharedWidgets::dynamicToolTip()
{
    QFETCH(QString, text);
    QFETCH(QRect, area);
    QFETCH(bool, shown);

    // The tip is shared by the whole application and may hide with a delay, so wait until none
    // from an earlier row is visible.
    QToolTip::hideText();
    QTRY_VERIFY(!QToolTip::isVisible());
    QWidget watched;
    // With a tip of its own, the widget would fail the rows that expect nothing if it fell back to
    // that tip.
    watched.setToolTip(QStringLiteral("own tip"));
    watched.resize(100, 50);
    watched.show();
    FixedSource source;
    source.text = text;
    source.area = area;
    new DynamicToolTip(&watched, &source);

    // Sent directly, without waiting for a hover; (5, 5) lies inside the 50 by 20 area.
    QHelpEvent event(QEvent::ToolTip, QPoint(5, 5), watched.mapToGlobal(QPoint(5, 5)));
    QVERIFY(QApplication::sendEvent(&watched, &event)); // consumed in every case
    QCOMPARE(source.asked, 1);
    QCOMPARE(QToolTip::isVisible(), shown);
    if (shown)
        QCOMPARE(QToolTip::text(), text);
    QToolTip::hideText();
}

ZEL_TEST_MAIN(tst_SharedWidgets)
#include "tst_SharedWidgets.moc"
