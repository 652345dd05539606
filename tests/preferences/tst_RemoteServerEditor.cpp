/*
 * Tests the preferences page for remote directory mappings, by loading stored values into it and
 * by working it with mouse and keyboard. Values go from the preference store to the rows through
 * setWidgetsToPreferred() and back through setPreferredValuesFromWidgets(); mapRemoteFilePaths()
 * then shows what the stored mappings do to a path. The store is a singleton that outlives each
 * page, so init() resets the four mappings before every test. The configuration directory is
 * redirected to a temporary one before the singleton is first requested.
 */
#include "TestMain.h"

#include <zel/FileParamWgt.h>
#include <zel/GroupCheck.h>
#include <zel/ParamPanel.h>
#include <zel/PreferencesIF.h>
#include <zel/RemoteDirGroup.h>
#include <zel/RemoteFileMappingControl.h>
#include <zel/RemoteServerEditor.h>
#include <zel/StringParamWgt.h>

#include <QLineEdit>
#include <QTemporaryDir>
#include <QtTest>

#include "SilentEngine.h"
#include "UserInput.h"

namespace {

// Finds a mapping by its object name, counted from 1 like the preference keys. findChild() gives
// null for an unknown name; pageHoldsFourMappings() checks for that, the other tests rely on the
// mapping being there.
RemoteDirGroup* group(const RemoteServerEditor& page, int n)
{
    return page.findChild<RemoteDirGroup*>(QStringLiteral("Remote Directory Mapping %1").arg(n));
}

// Types into a row's field as the user does, confirming with Return.
void typeInto(QWidget* row, const QString& text)
{
    QLineEdit* field = row->findChild<QLineEdit*>();
    // Without this the typed text would be added to what the row already holds.
    field->clear();
    typeText(field, text);
    QTest::keyClick(field, Qt::Key_Return);
}

void storeMapping(int n, bool enabled, const QString& local, const QString& remote)
{
    PreferencesIF* preferences = PreferencesIF::instance();
    preferences->setPrefValue(QStringLiteral("Enable Directory Mapping %1").arg(n), enabled);
    preferences->setPrefValue(QStringLiteral("Local Directory %1").arg(n), local);
    preferences->setPrefValue(QStringLiteral("Remote Directory %1").arg(n), remote);
}

} // namespace

class tst_RemoteServerEditor : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();

    void pageHoldsFourMappings();
    void loadsEveryMappingFromItsKeys();
    void mappingEnteredOnThePageTranslatesPaths();

private:
    // Deletes the directory when the test object goes, so it has to live as long as the tests use
    // the store.
    QTemporaryDir m_configHome;
};

void tst_RemoteServerEditor::initTestCase()
{
    QVERIFY(m_configHome.isValid());
    // Has to precede the first instance() call, as a path read there would not follow a later
    // change of the environment.
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(m_configHome.path()));
    PreferencesIF::instance(PreferencesIF::PostProcessing);
    SilentEngine::ensureRegistered();
}

void tst_RemoteServerEditor::init()
{
    // Stored values survive from one test to the next; starting from four disabled, empty mappings
    // lets a test set only those it needs.
    for (int n = 1; n <= 4; ++n)
        storeMapping(n, false, QString(), QString());
}

void tst_RemoteServerEditor::pageHoldsFourMappings()
{
    RemoteServerEditor page(nullptr, "Remote Server Editor");
    QCOMPARE(page.findChildren<RemoteDirGroup*>().size(), 4);
    for (int n = 1; n <= 4; ++n) {
        RemoteDirGroup* mapping = group(page, n);
        QVERIFY(mapping);
        QCOMPARE(mapping->title().trimmed(), QStringLiteral("Remote Directory Mapping %1").arg(n));
        QVERIFY(mapping->findChild<GroupCheck*>()); // the title's check box enables the mapping
        QCOMPARE(mapping->localDirectory()->getFileType(), QStringLiteral("Local Directory"));
        QCOMPARE(mapping->localDirectory()->label(), QStringLiteral("Local"));
        QCOMPARE(mapping->remoteDirectory()->label(), QStringLiteral("Remote"));
    }
    QCOMPARE(page.findChild<ParamPanel*>()->getHelpId(), QStringLiteral("Remote Server Editor"));
}

void tst_RemoteServerEditor::loadsEveryMappingFromItsKeys()
{
    RemoteServerEditor page(nullptr, "Remote Server Editor");
    group(page, 1)->turnOn(); // a load turns a disabled mapping off again
    // The mappings differ so that switch and texts are seen to load independently: 2 is on and
    // complete, 3 is off but filled, 4 is on without a remote directory.
    storeMapping(2, true, "D:\\data", "/home/u/data");
    storeMapping(3, false, "/mnt/é", "/srv/é");
    storeMapping(4, true, "/x", QString());
    page.setWidgetsToPreferred();

    const struct
    {
        bool on;
        QString local;
        QString remote;
    } expected[] = {{false, "", ""}, {true, "D:\\data", "/home/u/data"}, {false, "/mnt/é", "/srv/é"}, {true, "/x", ""}};
    for (int n = 1; n <= 4; ++n) {
        // The array counts from 0, the mappings from 1.
        const auto& mapping = expected[n - 1];
        QCOMPARE(group(page, n)->isTurnedOn(), mapping.on);
        QCOMPARE(group(page, n)->localDirectory()->getActualValue(), mapping.local);
        QCOMPARE(group(page, n)->remoteDirectory()->getValue(), mapping.remote);
    }
}

void tst_RemoteServerEditor::mappingEnteredOnThePageTranslatesPaths()
{
    storeMapping(1, false, "/data", "/wrong"); // filled but disabled
    QWidget window;
    auto* page = new RemoteServerEditor(&window, "Remote Server Editor");
    page->setWidgetsToPreferred();
    window.show();
    QVERIFY(zel::test::waitForWindowExposed(&window));

    // The user switches mapping 3 on with its title's check box, then fills it in.
    RemoteDirGroup* third = group(*page, 3);
    GroupCheck* check = third->findChild<GroupCheck*>();
    QTest::mouseClick(check, Qt::LeftButton, {}, check->rect().center());
    QVERIFY(third->isTurnedOn());
    typeInto(third->localDirectory(), "D:\\data\\");
    typeInto(third->remoteDirectory(), "/srv/data");

    QCOMPARE(mapRemoteFilePaths({"D:\\data\\run\\a.res"}), QStringList()); // nothing stored yet
    page->setPreferredValuesFromWidgets();
    // The local prefix is replaced and the remaining backslashes turn into slashes, so
    // D:\data\run\a.res becomes /srv/data/run/a.res. /data/b lies under mapping 1, which is
    // disabled, so it adds no entry.
    QCOMPARE(mapRemoteFilePaths({"D:\\data\\run\\a.res", "/data/b"}), QStringList{"/srv/data/run/a.res"});
    PreferencesIF* preferences = PreferencesIF::instance();
    QVERIFY(preferences->getBoolValue("Enable Directory Mapping 3", false));
    QCOMPARE(preferences->getPrefValue("Local Directory 3", false), QStringLiteral("D:\\data\\"));
    // Storing the page must also leave the untouched mapping 1 as it was: off, with its directory
    // kept.
    QVERIFY(!preferences->getBoolValue("Enable Directory Mapping 1", false));
    QCOMPARE(preferences->getPrefValue("Local Directory 1", false), QStringLiteral("/data"));
    QCOMPARE(preferences->getPrefValue("Local Directory 2", false), QString()); // an empty row stays empty

    // Switching the mapping off again on the page stops the translation.
    QTest::mouseClick(check, Qt::LeftButton, {}, check->rect().center());
    QVERIFY(!third->isTurnedOn());
    // The translation works from stored values, so the click alone is not enough.
    page->setPreferredValuesFromWidgets();
    QCOMPARE(mapRemoteFilePaths({"D:\\data\\run\\a.res"}), QStringList());
}

// The class with Q_OBJECT is defined in a .cpp, so its moc output is included after the
// definition.
ZEL_TEST_MAIN(tst_RemoteServerEditor)
#include "tst_RemoteServerEditor.moc"
