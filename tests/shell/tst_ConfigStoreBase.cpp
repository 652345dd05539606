/*
 * Checks the application-wide store: label width, host names, directories, icons, cursors, fonts
 * and style, mostly by calling a setter and reading the value back. A process may have one store,
 * so initTestCase makes it and the slots of this process share it, while the slots that need no
 * store or a newly built one run in a child process. What a slot sets is still there for the next,
 * which is why several slots put values back at their end and why the order of the icon and style
 * slots matters.
 */
#include "TestMain.h"

#include "CerrCapture.h"
#include "ChildRun.h"

#include "core/LabelWidth.h"
#include "preferences/OptionStyles.h"

#include <zel/ConfigStoreBase.h>
#include <zel/Error.h>
#include <zel/IconProvider.h>
#include <zel/ZELFontMetrics.h>

#include <QtTest>

#include <QApplication>
#include <QCursor>
#include <QFontDatabase>
#include <QImage>
#include <QStyle>
#include <QStyleFactory>
#include <QTemporaryDir>

#include <cstdio>

namespace {

// The smallest application store: its file dialog is a marker pointer.
class TestStore : public ConfigStoreBase
{
public:
    int dialogRequests = 0;
    // What the next request stores as the dialog; null imitates a store that creates none.
    FileSelectionDialogBase* dialogToCreate = nullptr;

    using ConfigStoreBase::setTypeToIconMap;

protected:
    // The dialog is handed over in m_baseFileDialog and not returned. Counting the calls shows
    // whether getBaseFileDialog asked again or used what it had.
    void createBaseFileDialog() override
    {
        ++dialogRequests;
        m_baseFileDialog = dialogToCreate;
    }
};

// QImage picks the file format from the path's ending. QVERIFY2 leaves this helper alone: a failed
// save marks the test as failed, but the calling slot goes on.
void writeImage(const QString& path, Qt::GlobalColor colour)
{
    QImage image(16, 16, QImage::Format_ARGB32);
    image.fill(colour);
    QVERIFY2(image.save(path), qPrintable(path));
}

// Qt does not tell how many override cursors are stacked, so they are taken off, counted and put
// back. With Cross below Wait, Wait comes off first; prepend makes the list Cross, Wait, and
// setting them in that order leaves Wait on top again.
int overrideCursorDepth()
{
    int depth = 0;
    QList<QCursor> popped;
    while (QGuiApplication::overrideCursor()) {
        // Copied before the restore, which removes the cursor that the pointer refers to.
        popped.prepend(*QGuiApplication::overrideCursor());
        QGuiApplication::restoreOverrideCursor();
        ++depth;
    }
    for (const QCursor& cursor : popped)
        QGuiApplication::setOverrideCursor(cursor);
    return depth;
}

} // namespace

class tst_ConfigStoreBase : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanup();

    void baseInstanceWithoutStoreThrows();
    void secondStoreIsRefused();
    void leadingIntegerReadsLikeAtoi_data();
    void leadingIntegerReadsLikeAtoi();
    void labelWidthFromEnvironment_data();
    void labelWidthFromEnvironment();
    void setLabelCharWidthKeepsToRange_data();
    void setLabelCharWidthKeepsToRange();
    void hostNames_data();
    void hostNames();
    void workingDirectoryWithNonAsciiName();
    void defaultDirectories();
    void baseFileDialogIsCreatedOnce();
    void registrySlotsKeepPointers();
    void waitCursorBalance_data();
    void waitCursorBalance();
    // Expects a store without an icon provider, so it must stay ahead of the other slots that call
    // setPixmapPath.
    void iconNamesLoseTheirExtension();
    void iconsFromNonAsciiPixmapPath();
    void pixmapsAreCachedForGood();
    void iconForType();
    void fontSettersSignal();
    void copyrightMessage();
    void appStyleKeepsTheStartStyleOnOffer(); // first to change the style
    void appStyleFallsBackToCurrentStyle();
    void fontMetricsMeasureTheReferenceText();
    void fontMetricsTellFixedWidth();


private:
    TestStore* m_store = nullptr;
};

void tst_ConfigStoreBase::initTestCase()
{
    // A child process has to start without a store: one made here would keep baseInstance from
    // throwing and would make the label width test's own store the refused second one.
    if (ChildRun::isChild())
        return;
    // Removed before the store is built, because a value inherited from the shell would lock the
    // label width for the slots that set it.
    qunsetenv("ZEL_OVERRIDE_LABEL_WIDTH");
    m_store = new TestStore; // the store lives until the process ends
}

void tst_ConfigStoreBase::cleanup()
{
    // Runs after each row, so a host name set by one hostNames row does not reach the next slot or
    // row.
    qunsetenv("TARVO_HOST");
}

// Runs in a child process: the parent has a store.
void tst_ConfigStoreBase::baseInstanceWithoutStoreThrows()
{
    ZEL_RUN_IN_CHILD();
    // The missing store must be reported by an exception, not by a null pointer; a call that
    // returns runs into QFAIL.
    try {
        ConfigStoreBase::baseInstance();
        QFAIL("no error raised");
    } catch (const zel::internal::error& error) {
        QCOMPARE(error.className(), std::string("ConfigStoreBase"));
        QCOMPARE(error.functionName(), std::string("baseInstance"));
        QCOMPARE(error.text(), std::string("No ConfigStoreBase object exists!"));
        QCOMPARE(error.kind(), 4);
    }
}

void tst_ConfigStoreBase::secondStoreIsRefused()
{
    // The constructor throws, so the second store is not completed and its destructor does not
    // run. The last comparison shows that the first store is still the registered one.
    try {
        TestStore second;
        QFAIL("a second store was registered");
    } catch (const zel::internal::error& error) {
        QCOMPARE(error.className(), std::string("ConfigStoreBase"));
        QCOMPARE(error.functionName(), std::string("baseInstance"));
        QCOMPARE(error.text(), std::string("could not register Instance,instance already exists."));
        QCOMPARE(error.kind(), 4);
    }
    QCOMPARE(ConfigStoreBase::baseInstance(), m_store);
}

void tst_ConfigStoreBase::leadingIntegerReadsLikeAtoi_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<int>("expected");
    QTest::newRow("plain number") << QByteArray("12") << 12;
    // Blanks and tabs before the number are skipped, and a plus sign is accepted.
    QTest::newRow("leading blanks and sign") << QByteArray(" \t+42") << 42;
    QTest::newRow("negative") << QByteArray("-7") << -7;
    QTest::newRow("trailing text ignored") << QByteArray("15px") << 15;
    QTest::newRow("word") << QByteArray("wide") << 0;
    QTest::newRow("empty") << QByteArray() << 0;
    QTest::newRow("sign alone") << QByteArray("-") << 0;
    QTest::newRow("decimal comma stops at the comma") << QByteArray("9,5") << 9;
    // The C standard leaves atoi undefined for numbers out of range; here they end at the limits
    // of int. Twenty nines are too large for 64 bits as well.
    QTest::newRow("huge saturates") << QByteArray("99999999999999999999") << INT_MAX;
    QTest::newRow("huge negative saturates") << QByteArray("-99999999999999999999") << INT_MIN;
}

void tst_ConfigStoreBase::leadingIntegerReadsLikeAtoi()
{
    QFETCH(QByteArray, text);
    QFETCH(int, expected);
    QCOMPARE(zel::LabelWidth::leadingInteger(text), expected);
}

void tst_ConfigStoreBase::labelWidthFromEnvironment_data()
{
    const QByteArray invalid = "Invalid value for ZEL_OVERRIDE_LABEL_WIDTH.  Valid values are between 3 and 100.\n";
    const QByteArray locked = "Cannot override label char width, environment variable ZEL_OVERRIDE_LABEL_WIDTH set.\n";
    QTest::addColumn<QString>("value");
    QTest::addColumn<QByteArray>("expectedOutput");

    // The width is 12 once the store is built. The later setLabelCharWidth(20) is answered with
    // the locked message and changes nothing, so the last line shows 12 again.
    QTest::newRow("12 overrides and locks") << "12" << "constructed 12\n" + locked + "after set 12\n";
    QTest::newRow("lowest allowed") << "3" << "constructed 3\n" + locked + "after set 3\n";
    QTest::newRow("highest allowed") << "100" << "constructed 100\n" + locked + "after set 100\n";
    QTest::newRow("number with trailing text") << "42 chars" << "constructed 42\n" + locked + "after set 42\n";
    // A value outside 3 to 100 is reported and the width is 7, yet the variable still locks it:
    // being set is what counts, so the later 20 is refused here too.
    QTest::newRow("2 is too small") << "2" << invalid + "constructed 7\n" + locked + "after set 7\n";
    QTest::newRow("101 is too large") << "101" << invalid + "constructed 7\n" + locked + "after set 7\n";
    QTest::newRow("a word counts as 0") << "wide" << invalid + "constructed 7\n" + locked + "after set 7\n";
    QTest::newRow("empty value still locks") << "" << invalid + "constructed 7\n" + locked + "after set 7\n";
}

void tst_ConfigStoreBase::labelWidthFromEnvironment()
{
    QFETCH(QString, value);
    QFETCH(QByteArray, expectedOutput);
    // The store reads the variable once, when it is built: a process of its own.
    if (ChildRun::isChild()) {
        // This branch runs in the child and prints what the parent compares. The store's messages
        // go to standard output through std::cout, which by default keeps in step with printf, so
        // they land between the two lines.
        TestStore store;
        std::printf("constructed %d\n", store.getLabelCharWidth());
        store.setLabelCharWidth(20);
        std::printf("after set %d\n", store.getLabelCharWidth());
        std::fflush(stdout);
        return;
    }
    // The parent runs the same slot and row again in a new process, with the variable added to its
    // environment.
    const ChildRun child = ChildRun::runCurrentTest({"ZEL_OVERRIDE_LABEL_WIDTH=" + value});
    QCOMPARE(child.exitCode, 0);
    // Looks for the expected lines inside the output, as QTest prints its own lines around them in
    // the child.
    QVERIFY2(child.standardOutput.contains(expectedOutput), child.standardOutput.constData());
}

void tst_ConfigStoreBase::setLabelCharWidthKeepsToRange_data()
{
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("expected");
    QTest::addColumn<bool>("reported");
    QTest::newRow("3 is stored") << 3 << 3 << false;
    QTest::newRow("100 is stored") << 100 << 100 << false;
    QTest::newRow("2 is refused") << 2 << 7 << true;
    QTest::newRow("101 is refused") << 101 << 7 << true;
    QTest::newRow("negative is refused") << -5 << 7 << true;
}

void tst_ConfigStoreBase::setLabelCharWidthKeepsToRange()
{
    QFETCH(int, width);
    QFETCH(int, expected);
    QFETCH(bool, reported);
    // Brings the width back to 7 after the previous row, which may have left 3 or 100. The refused
    // rows expect this 7 to survive.
    m_store->setLabelCharWidth(7);
    QCOMPARE(m_store->getLabelCharWidth(), 7);

    std::ostringstream output;
    std::streambuf* previous = std::cout.rdbuf(output.rdbuf());
    m_store->setLabelCharWidth(width);
    // Put back before the comparisons: a failing QCOMPARE leaves the slot at once, and std::cout
    // would be left with the buffer of a destroyed stream.
    std::cout.rdbuf(previous);

    QCOMPARE(m_store->getLabelCharWidth(), expected);
    QCOMPARE(output.str(), reported ? std::string("Cannot override label char width, value out of range 3 - 100\n")
                                    : std::string());
}

void tst_ConfigStoreBase::hostNames_data()
{
    QTest::addColumn<QByteArray>("tarvoHost");
    QTest::addColumn<QString>("host");
    QTest::addColumn<QString>("shortHost");
    QTest::newRow("unset") << QByteArray() << "winnt" << "winnt";
    // The short name ends before the first dot: node7.lab.example gives node7, and .local in the
    // last row gives an empty text.
    QTest::newRow("two dots") << QByteArray("node7.lab.example") << "node7.lab.example" << "node7";
    QTest::newRow("no dot") << QByteArray("node7") << "node7" << "node7";
    QTest::newRow("leading dot") << QByteArray(".local") << ".local" << "";
}

void tst_ConfigStoreBase::hostNames()
{
    QFETCH(QByteArray, tarvoHost);
    QFETCH(QString, host);
    QFETCH(QString, shortHost);
    // A null array means that the variable is left unset; the host name is then winnt.
    if (!tarvoHost.isNull())
        qputenv("TARVO_HOST", tarvoHost);
    QCOMPARE(m_store->getHostname(), host);
    QCOMPARE(m_store->getShortHostname(), shortHost);
    QCOMPARE(m_store->getPid(), QString::number(QCoreApplication::applicationPid()));
}

void tst_ConfigStoreBase::workingDirectoryWithNonAsciiName()
{
    QTemporaryDir dir;
    // The temporary directory may be reached through a symbolic link, while currentPath gives the
    // resolved path, so the expected path is resolved too. The bytes e2 9c 93 are a character
    // outside Latin-1, which an 8-bit conversion would lose.
    const QString target = QDir(dir.path()).canonicalPath() + QString::fromUtf8("/Arbeitsverzeichnis \xc3\xa9\xe2\x9c\x93");
    QVERIFY(QDir().mkpath(target));
    const QString previous = m_store->getWorkingDirectory();
    QCOMPARE(previous, QDir::currentPath());

    m_store->setWorkingDirectory(target);
    QCOMPARE(QDir::currentPath(), target);
    QCOMPARE(m_store->getWorkingDirectory(), target);

    m_store->setWorkingDirectory(QString()); // an empty text changes nothing
    QCOMPARE(QDir::currentPath(), target);
    // Leaves the directory before QTemporaryDir removes it, and gives later slots the one they
    // started with.
    m_store->setWorkingDirectory(previous);
    QCOMPARE(QDir::currentPath(), previous);
}

void tst_ConfigStoreBase::defaultDirectories()
{
    // The directories live in the shared store, so both sides are cleared before the first
    // comparison.
    m_store->setSaveFileDefaultDir(QString(), QString());
    m_store->setOpenFileDefaultDir(QString(), QString());
    QCOMPARE(m_store->getSaveFileDefaultDir("Export"), QString());

    m_store->setSaveFileDefaultDir("/data/export", "Export");
    m_store->setOpenFileDefaultDir("/data/import", "Export");
    QCOMPARE(m_store->getSaveFileDefaultDir("Export"), QString("/data/export"));
    // A type without a directory of its own falls back on the general one, which is still empty at
    // this point.
    QCOMPARE(m_store->getSaveFileDefaultDir("Text File"), QString());
    QCOMPARE(m_store->getSaveFileDefaultDir(QString()), QString());

    // The empty type is the default for all and forgets every type's own directory.
    m_store->setSaveFileDefaultDir("/data/all", QString());
    QCOMPARE(m_store->getSaveFileDefaultDir("Export"), QString("/data/all"));
    QCOMPARE(m_store->getSaveFileDefaultDir("Text File"), QString("/data/all"));
    QCOMPARE(m_store->getSaveFileDefaultDir(QString()), QString("/data/all"));
    QCOMPARE(m_store->getOpenFileDefaultDir("Export"), QString("/data/import")); // open side untouched

    m_store->setOpenFileDefaultDir("/data/in", QString());
    QCOMPARE(m_store->getOpenFileDefaultDir("Export"), QString("/data/in"));

    QVERIFY(m_store->getFixedRecentDirs().isEmpty());
    m_store->setFixedRecentDirs({"/a", "/b"});
    QCOMPARE(m_store->getFixedRecentDirs(), (QStringList{"/a", "/b"}));
}

void tst_ConfigStoreBase::baseFileDialogIsCreatedOnce()
{
    int marker = 0;
    m_store->dialogRequests = 0;
    m_store->dialogToCreate = nullptr;
    QCOMPARE(m_store->getBaseFileDialog(), nullptr);
    QCOMPARE(m_store->getBaseFileDialog(), nullptr); // nothing stored: asked again
    QCOMPARE(m_store->dialogRequests, 2);

    // The address of a local int serves as the dialog. The test compares the pointer and does not
    // use it as an object, so no real dialog is needed.
    auto* dialog = reinterpret_cast<FileSelectionDialogBase*>(&marker);
    m_store->dialogToCreate = dialog;
    QCOMPARE(m_store->getBaseFileDialog(), dialog);
    QCOMPARE(m_store->getBaseFileDialog(), dialog);
    // Two requests came from the calls that found nothing, and the third stored the dialog. The
    // second call after it was served from the stored pointer.
    QCOMPARE(m_store->dialogRequests, 3);
    // The base dialog survives this call: the same pointer comes back.
    m_store->destroyFileDialog();
    QCOMPARE(m_store->getBaseFileDialog(), dialog);
}

void tst_ConfigStoreBase::registrySlotsKeepPointers()
{
    int provider = 0;
    int source = 0;
    QCOMPARE(m_store->getExpressionPopupsProvider(), nullptr);
    QCOMPARE(m_store->getExpressionPopupsDataSource(), nullptr);
    // Addresses of local variables again; the slots are set back to null below, before those
    // variables go out of scope.
    m_store->setExpressionPopupsProvider(reinterpret_cast<ExpressionPopupsIF*>(&provider));
    m_store->setExpressionPopupsDataSource(reinterpret_cast<ExpressionPopupsDataIF*>(&source));
    QCOMPARE(static_cast<void*>(m_store->getExpressionPopupsProvider()), static_cast<void*>(&provider));
    QCOMPARE(static_cast<void*>(m_store->getExpressionPopupsDataSource()), static_cast<void*>(&source));
    m_store->setExpressionPopupsProvider(nullptr);
    m_store->setExpressionPopupsDataSource(nullptr);

    // These setters take a value without effect: the remote host stays null, its use stays off,
    // and so does automatic applying further down.
    m_store->setRemoteHost("elsewhere");
    m_store->setUseRemoteHost(true);
    QVERIFY(m_store->getRemoteHost().isNull());
    QVERIFY(!m_store->getUseRemoteHost());
    QCOMPARE(m_store->getAppName(), QString("Holvane"));
    m_store->setAutoApply(true);
    QVERIFY(!m_store->isAutoApply());
}

void tst_ConfigStoreBase::waitCursorBalance_data()
{
    QTest::addColumn<bool>("useWaitCursor");
    QTest::newRow("wait cursor on") << true;
    QTest::newRow("wait cursor off") << false;
}

void tst_ConfigStoreBase::waitCursorBalance()
{
    QFETCH(bool, useWaitCursor);
    m_store->useWaitCursorWhenProcessing(useWaitCursor);
    QGuiApplication::setOverrideCursor(Qt::CrossCursor); // someone else's cursor, e.g. a running action

    m_store->enterProcessingMode();
    // Entered twice on purpose: nested processing adds one wait cursor, so the depth is 2 with the
    // cross cursor below it, not 3. With the wait cursor switched off it stays 1.
    m_store->enterProcessingMode();
    QVERIFY(m_store->isProcessing());
    QCOMPARE(overrideCursorDepth(), useWaitCursor ? 2 : 1);
    QCOMPARE(QGuiApplication::overrideCursor()->shape(), useWaitCursor ? Qt::WaitCursor : Qt::CrossCursor);

    // As many exits as entries end the processing. The cross cursor must then still be there,
    // since the store may take off just what it has put on.
    m_store->exitProcessingMode();
    m_store->exitProcessingMode();
    QVERIFY(!m_store->isProcessing());
    QCOMPARE(overrideCursorDepth(), 1);
    QCOMPARE(QGuiApplication::overrideCursor()->shape(), Qt::CrossCursor);

    QGuiApplication::restoreOverrideCursor();
    m_store->useWaitCursorWhenProcessing(true);
}

void tst_ConfigStoreBase::iconNamesLoseTheirExtension()
{
    QTemporaryDir dir;
    writeImage(dir.filePath("stop.png"), Qt::red);
    QVERIFY(m_store->getIcon("stop").isNull()); // no provider yet
    m_store->setPixmapPath(dir.path());
    QVERIFY(m_store->getIconProvider());

    // QIcon has no comparison operator, so the cache key shows that stop, stop.png and stop.xpm
    // lead to the same icon, although the directory holds a png file alone.
    const qint64 key = m_store->getIcon("stop").cacheKey();
    QVERIFY(!m_store->getIcon("stop").isNull());
    QCOMPARE(m_store->getIcon("stop.png").cacheKey(), key);
    QCOMPARE(m_store->getIcon("stop.xpm").cacheKey(), key);
    QVERIFY(m_store->getIcon(QString()).isNull());

    CerrCapture errors;
    // Nothing would be left of this name without its extension; it is looked up as .png and
    // reported under that name.
    QVERIFY(m_store->getIcon(".png").isNull());
    QVERIFY(errors.text().find("No primary pixmap exists for .png in") != std::string::npos);
}

void tst_ConfigStoreBase::iconsFromNonAsciiPixmapPath()
{
    QTemporaryDir dir;
    const QString pixmaps = dir.filePath(QString::fromUtf8("Programme \xc3\xbc\xe2\x9c\x93/pixmaps"));
    QVERIFY(QDir().mkpath(pixmaps));
    writeImage(pixmaps + "/stop.png", Qt::red);

    m_store->setPixmapPath(pixmaps);
    // A pixmap that cannot be found is reported on std::cerr, so an empty capture shows that the
    // path with its non-Latin-1 character was read correctly.
    CerrCapture errors;
    QVERIFY(!m_store->getIcon("stop.xpm").isNull());
    QCOMPARE(errors.text(), std::string());
    QVERIFY(!m_store->getPixmap("stop.png")->isNull());
}

void tst_ConfigStoreBase::pixmapsAreCachedForGood()
{
    QTemporaryDir dir;
    // The cache outlives this slot in the shared store, so the slot uses file names that no other
    // slot asks getPixmap for.
    writeImage(dir.filePath("logo.png"), Qt::red);
    m_store->setPixmapPath(dir.path());

    const QPixmap* logo = m_store->getPixmap("logo.png");
    QVERIFY(logo && !logo->isNull());
    QCOMPARE(m_store->getPixmap("logo.png"), logo);

    // A missing file gives a valid pointer to a null pixmap, and that result is kept as well: the
    // second request returns the same address.
    const QPixmap* missing = m_store->getPixmap("missing.png");
    QVERIFY(missing && missing->isNull());
    QCOMPARE(m_store->getPixmap("missing.png"), missing);

    m_store->setPixmapPath(QDir::tempPath()); // a later path does not reload
    QCOMPARE(m_store->getPixmap("logo.png"), logo);
    QVERIFY(!logo->isNull());
}

void tst_ConfigStoreBase::iconForType()
{
    // The map holds names without an extension, and the lookup adds .xpm. An empty name, as for
    // CURVE, gives an empty text and not a bare .xpm, just like an unknown type.
    m_store->setTypeToIconMap({{"VARIABLE", "var"}, {"CURVE", ""}});
    QCOMPARE(m_store->getIconForType("VARIABLE"), QString("var.xpm"));
    // With true as the second argument the lower-case type name finds the upper-case entry.
    QCOMPARE(m_store->getIconForType("variable", true), QString("var.xpm"));
    QVERIFY(m_store->getIconForType("CURVE").isEmpty());
    QVERIFY(m_store->getIconForType("UNKNOWN").isEmpty());
}

void tst_ConfigStoreBase::fontSettersSignal()
{
    // Two spies show that the setters stay apart: the text font raises the first count alone, the
    // application font the second.
    QSignalSpy textSpy(m_store, &ConfigStoreBase::updateTextFont);
    QSignalSpy appSpy(m_store, &ConfigStoreBase::updateAppFont);
    QFont text("DejaVu Sans Mono", 11);
    m_store->setTextFont(text);
    QCOMPARE(m_store->getTextFont(), text);
    QCOMPARE(textSpy.count(), 1);
    QCOMPARE(appSpy.count(), 0);
    m_store->setAppFont(QFont("DejaVu Sans", 9));
    QCOMPARE(appSpy.count(), 1);
    QCOMPARE(textSpy.count(), 1);
}

void tst_ConfigStoreBase::copyrightMessage()
{
    QCOMPARE(m_store->getSplashFile(), QString("qx_splash.png"));
    QCOMPARE(m_store->getCopyrightMsg(), QString("Copyright (c) 1996-2010 Tarvo."));
    // The second argument is the first year of the range; the closing year 2010 stays.
    m_store->setCopyrightInfo(QString::fromUtf8("B\xc3\xa4r GmbH"), 2001);
    QCOMPARE(m_store->getCopyrightMsg(), QString::fromUtf8("Copyright (c) 2001-2010 B\xc3\xa4r GmbH."));
    // Puts back the owner and year that the first comparison of this slot expects.
    m_store->setCopyrightInfo("Tarvo", 1996);
}

void tst_ConfigStoreBase::appStyleFallsBackToCurrentStyle()
{
    const QString current = QApplication::style()->objectName();
    m_store->setAppStyle("Motif Plus"); // not offered here
    QCOMPARE(QApplication::style()->objectName(), current);
    // Qt's styles carry lower-case object names, so the entry "Windows Classic" shows up as
    // windows.
    m_store->setAppStyle("Windows Classic");
    QCOMPARE(QApplication::style()->objectName(), QString("windows"));
    m_store->setAppStyle("Fusion");
    QCOMPARE(QApplication::style()->objectName(), QString("fusion"));
}

// An application that applies a stored "Windows Classic" at start-up, before
// any options dialog: the options still offer the style it started with.
void tst_ConfigStoreBase::appStyleKeepsTheStartStyleOnOffer()
{
    // Makes sure that the style is still the one from the start; a slot that changed it earlier
    // would spoil the check below.
    QCOMPARE(QApplication::style()->objectName(), QString("fusion"));
    m_store->setAppStyle("Windows Classic");
    QCOMPARE(QApplication::style()->objectName(), QString("windows"));
    // Asked after the change, so the answer must be the style from before setAppStyle and not the
    // current one.
    QCOMPARE(zel::OptionStyles::startEntry(), QString("Fusion"));
    QVERIFY(zel::OptionStyles::entriesFor(QStyleFactory::keys(), zel::OptionStyles::startStyle()).contains("Fusion"));
    m_store->setAppStyle(zel::OptionStyles::startEntry());
    QCOMPARE(QApplication::style()->objectName(), QString("fusion"));
}

void tst_ConfigStoreBase::fontMetricsMeasureTheReferenceText()
{
    const QFont font("DejaVu Sans", 12);
    QCOMPARE(int(ZELFontMetrics::maxWidth(font)), QFontMetrics(font).horizontalAdvance("W"));
    // The overload that takes a family name measures with a font of that family in its default
    // size.
    QCOMPARE(ZELFontMetrics::maxWidth(QString("DejaVu Sans")), ZELFontMetrics::maxWidth(QFont("DejaVu Sans")));
    // The reference text is static and thus shared by the whole process, so it is set back to W at
    // the end. With MM the width is the advance of both letters together.
    ZELFontMetrics::setMaxWidthChars("MM");
    QCOMPARE(int(ZELFontMetrics::maxWidth(font)), QFontMetrics(font).horizontalAdvance("MM"));
    ZELFontMetrics::setMaxWidthChars("W");
}

void tst_ConfigStoreBase::fontMetricsTellFixedWidth()
{
    // Qt replaces a missing family with another font without an error, and the checks would then
    // describe the replacement.
    if (!QFontDatabase().families().contains("DejaVu Sans Mono"))
        QSKIP("DejaVu fonts are not installed");
    QVERIFY(ZELFontMetrics::isFixedWidth(QString("DejaVu Sans Mono")));
    // A fixed-width font does not count as valid here, while the proportional one below does.
    QVERIFY(!ZELFontMetrics::isValidFont(QString("DejaVu Sans Mono")));
    QVERIFY(!ZELFontMetrics::isFixedWidth(QFont("DejaVu Sans")));
    QVERIFY(ZELFontMetrics::isValidFont(QFont("DejaVu Sans")));
}

ZEL_TEST_MAIN(tst_ConfigStoreBase)
#include "tst_ConfigStoreBase.moc"
