/*
 * Runs an edit controller against a live engine and checks which editor exists, which object it
 * belongs to and what its fields show after selections, deletions and reloads. A test controller
 * supplies the editors and logs every call made to it, while a container widget owns them.
 * One-shot hooks in the controller and in the editor inject further requests at moments when real
 * code would be waiting, to test that they are taken afterwards. The engine is shared by the
 * tests, so those that change its objects put them back.
 */
#include "TestMain.h"

#include "CerrCapture.h"
#include "EditorFixture.h"
#include "TestWaits.h"

#include <zel/KSLObjectEditor.h>
#include <zel/ObjectEditControllerBase.h>

#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>
#include <QtTest>

#include <functional>
#include <utility>

namespace {

// An editor of any type with one page of the DOMAIN parameters.
class TestEditor : public KSLObjectEditor
{
public:
    // The Latin-1 temporary lives until the base constructor has returned, so passing its raw
    // pointer is enough for that call.
    TestEditor(QWidget* parent, const QString& type, const QString& name)
        : KSLObjectEditor(parent, (type + QLatin1Char(':') + name).toLatin1().constData())
    {
        addPanel(textPanel(QStringLiteral("Test Editor:Basic"), QString(), {"Temperature", "Material"}),
                 QStringLiteral("Basic"), true);
    }
    bool isValidAfterReload() override { return validAfterReload; }
    bool validAfterReload = true;
    std::function<void()> duringDefaults; // once: what arrives while the type's defaults are asked for

protected:
    void getDefaultState(ParamMap& defaults) override
    {
        // std::exchange empties the member before the function runs, so asking for defaults again
        // from within the hook doesn't start it a second time.
        if (duringDefaults)
            std::exchange(duringDefaults, nullptr)();
        // The defaults are fetched after the hook, so they arrive at an editor whose selection may
        // have been replaced meanwhile.
        KSLObjectEditor::getDefaultState(defaults);
    }
};

// Stands in for an application's controller: it builds TestEditor objects, declares every path
// editable and makes getEditor() public for the checks.
class TestController : public ObjectEditControllerBase
{
public:
    using ObjectEditControllerBase::ObjectEditControllerBase;
    using ObjectEditControllerBase::getEditor;

    KSLObjectEditor* createEditor(const QString& type, const QString& name) override
    {
        // Logged before the hook runs, so the list keeps the order in which the factory was
        // entered, even for a call that ends without an editor.
        created << type + QLatin1Char(':') + name;
        if (duringCreate) // once: what arrives while the application's factory waits
            std::exchange(duringCreate, nullptr)(*this);
        // Read after the hook on purpose: a selection taken too early would already have changed
        // the active object, and the test would see the wrong name here.
        activeWhileCreating << getActiveObject(); // the object whose rows the factory would read
        if (returnNoEditor)
            return nullptr;
        auto* editor = new TestEditor(getContainer(), type, name);
        // The flag is copied into the editor now, so a test has to set it before it selects an
        // object.
        editor->validAfterReload = editorsValidAfterReload;
        getContainer()->layout()->addWidget(editor);
        return editor;
    }
    // A path without an entry maps to itself, so most tests edit just what they select.
    QString getObjectForEdit(const QString& path) override { return mapped.value(path, path); }
    bool isEditable(const QString&) override { return true; }
    void objectEdited(const QString& path) override { edited << path; }

    QStringList created;
    QStringList edited;
    QMap<QString, QString> mapped;
    QStringList activeWhileCreating;
    std::function<void(TestController&)> duringCreate;
    bool returnNoEditor = false;
    bool editorsValidAfterReload = true;
};

// Bundles a container and an initialised controller. The container is declared first and is
// therefore destroyed last, so the editors it owns still exist while the controller is being
// destroyed.
struct EditArea
{
    explicit EditArea(bool recreateAlways = true, bool rewriteActivePath = false)
        : controller(recreateAlways, rewriteActivePath)
    {
        // The layout must be there before the first selection, because createEditor() adds to it
        // without checking.
        new QVBoxLayout(&container);
        controller.init(&container);
    }
    QWidget container;
    TestController controller;
};

} // namespace

class tst_ObjectEditController : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();

    void editExistingObjectShowsItsValues();
    void reuseOrRecreate_data();
    void reuseOrRecreate();
    void editNewObjectShowsDefaults();
    void emptyPathDropsTheEditor();
    void deleteObject_data();
    void deleteObject();
    void rewrittenActivePath();
    void updatePanel();
    void declinedAfterReloadIsDropped();
    void withoutInitNothingIsDereferenced();
    void nullEditorIsReportedAndLeavesTheContainerHidden();
    void whatArrivesWhileAnEditorIsBuiltComesAfter_data();
    void whatArrivesWhileAnEditorIsBuiltComesAfter();
    void anEditorWhoseButtonWaitsGoesWhenItIsDone_data();
    void anEditorWhoseButtonWaitsGoesWhenItIsDone();

private:
    // One engine serves all the tests, so a changed value or a left-over object would be seen by
    // the next one.
    EditorEngine m_engine;
};

void tst_ObjectEditController::initTestCase()
{
    // A failure in initTestCase() makes QTest skip the remaining tests, which could do nothing
    // without the engine.
    QVERIFY2(m_engine.start(), qPrintable(m_engine.traced().process.errorText()));
}

void tst_ObjectEditController::editExistingObjectShowsItsValues()
{
    EditArea area;
    QSignalSpy selected(&area.controller, &ObjectEditControllerBase::objectSelectionChanged);
    area.controller.editExistingObject(QStringLiteral("/FLOW:F/DOMAIN:D2"));
    QCOMPARE(area.controller.created, QStringList{QStringLiteral("DOMAIN:D2")});
    QCOMPARE(selected.count(), 1);
    QCOMPARE(area.controller.edited, QStringList{QStringLiteral("/FLOW:F/DOMAIN:D2")});
    // Nothing in this test shows the container, so the controller must have done it.
    QVERIFY(!area.container.isHidden());
    QVERIFY(area.controller.isInitialized());
    KSLObjectEditor* editor = area.controller.getEditor();
    QCOMPARE(editor->getPath(), QStringLiteral("/FLOW:F/DOMAIN:D2"));
    // D2 holds 280 and Steel, both different from the type defaults of 300 and Water, so these
    // values can only have been read from the object.
    QCOMPARE(shown(*editor, "Temperature"), QStringLiteral("280"));
    QCOMPARE(shown(*editor, "Material"), QStringLiteral("Steel"));
}

void tst_ObjectEditController::reuseOrRecreate_data()
{
    QTest::addColumn<bool>("recreateAlways");
    QTest::addColumn<QString>("second");
    QTest::addColumn<bool>("firstKept");

    QTest::newRow("same type, reuse") << false << "/FLOW:F/DOMAIN:D" << true;
    QTest::newRow("same type, recreate") << true << "/FLOW:F/DOMAIN:D" << false;
    // An editor serves one type only, so a FLOW replaces the DOMAIN editor even with reuse on.
    QTest::newRow("other type, reuse off") << false << "/FLOW:F" << false;
}

void tst_ObjectEditController::reuseOrRecreate()
{
    QFETCH(bool, recreateAlways);
    QFETCH(QString, second);
    QFETCH(bool, firstKept);

    EditArea area(recreateAlways);
    area.controller.editExistingObject(QStringLiteral("/FLOW:F/DOMAIN:D2"));
    // The pointer turns null on deletion. No event loop runs before the check, so a replaced
    // editor must be gone by the time the second call returns.
    QPointer<KSLObjectEditor> first = area.controller.getEditor();
    area.controller.editExistingObject(second);
    QCOMPARE(!first.isNull(), firstKept);
    QCOMPARE(area.controller.created.size(), firstKept ? 1 : 2);
    QCOMPARE(area.controller.getEditor()->getPath(), second);
    // D has 320 where D2 has 280, so a reused editor must have been filled again for its new
    // object.
    if (second.endsWith(QLatin1String("DOMAIN:D")))
        QCOMPARE(shown(*area.controller.getEditor(), "Temperature"), QStringLiteral("320"));
}

void tst_ObjectEditController::editNewObjectShowsDefaults()
{
    EditArea area;
    area.controller.editNewObject(QStringLiteral("/FLOW:F/DOMAIN:New"));
    KSLObjectEditor* editor = area.controller.getEditor();
    QCOMPARE(shown(*editor, "Temperature"), QStringLiteral("300"));
    QCOMPARE(shown(*editor, "Material"), QStringLiteral("Water"));
    // Opening an editor for a new object creates nothing in the engine; that happens only with
    // acceptAction() below.
    QVERIFY(!m_engine.api()->doesObjectExist(QStringLiteral("/FLOW:F/DOMAIN:New")));

    QSignalSpy announced(editor, &KSLObjectEditor::newObjectApplied);
    QVERIFY(m_engine.sendAndWait([&] { editor->acceptAction(); }));
    QCOMPARE(announced.count(), 1);
    // Material was never touched, so the default shown in the editor is written as well.
    QCOMPARE(m_engine.value(QStringLiteral("/FLOW:F/DOMAIN:New"), QStringLiteral("Material")), QStringLiteral("Water"));
    // Removes the object again, since other tests open an editor for the same path and expect it
    // to be new.
    QVERIFY(m_engine.sendKSL(QStringLiteral("> delete /FLOW:F/DOMAIN:New\n")));
}

void tst_ObjectEditController::emptyPathDropsTheEditor()
{
    EditArea area;
    area.controller.editExistingObject(QStringLiteral("/FLOW:F/DOMAIN:D"));
    QPointer<KSLObjectEditor> editor = area.controller.getEditor();
    area.controller.editExistingObject(QString());
    // The editor is deleted during the call itself, with the container hidden and the active
    // object cleared along with it.
    QVERIFY(editor.isNull());
    QVERIFY(area.container.isHidden());
    QCOMPARE(area.controller.getActiveObject(), QString());
    QVERIFY(!area.controller.isInitialized());
}

void tst_ObjectEditController::deleteObject_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("kept");

    // The text is matched against the bare name of the active object: "D" fits /FLOW:F/DOMAIN:D,
    // while the full path doesn't and leaves the editor open. Empty text drops the editor too.
    QTest::newRow("bare name") << "D" << false;
    QTest::newRow("empty text") << "" << false;
    QTest::newRow("full path") << "/FLOW:F/DOMAIN:D" << true;
    QTest::newRow("other name") << "D2" << true;
}

void tst_ObjectEditController::deleteObject()
{
    QFETCH(QString, text);
    QFETCH(bool, kept);

    EditArea area;
    area.controller.editExistingObject(QStringLiteral("/FLOW:F/DOMAIN:D"));
    QPointer<KSLObjectEditor> editor = area.controller.getEditor();
    area.controller.deleteObject(text);
    QCOMPARE(!editor.isNull(), kept);
    QCOMPARE(area.controller.getActiveObject(), kept ? QStringLiteral("/FLOW:F/DOMAIN:D") : QString());
}

void tst_ObjectEditController::rewrittenActivePath()
{
    EditArea area(true, true);
    area.controller.mapped.insert(QStringLiteral("/FLOW:F/BOUNDARY:b"), QStringLiteral("/FLOW:F/DOMAIN:D"));
    area.controller.editExistingObject(QStringLiteral("/FLOW:F/BOUNDARY:b"));
    QCOMPARE(area.controller.getEditor()->getType(), QStringLiteral("DOMAIN"));
    // The parent and type come from the mapped path and the name from the selected one: BOUNDARY:b
    // mapped to DOMAIN:D gives DOMAIN:b.
    QCOMPARE(area.controller.getActiveObject(), QStringLiteral("/FLOW:F/DOMAIN:b"));
    QCOMPARE(area.controller.getActiveObject(), QStringLiteral("/FLOW:F/DOMAIN:b")); // stored rewritten

    // With rewriting off, the same mapping leaves the selected path as the active one.
    EditArea plain;
    plain.controller.mapped = area.controller.mapped;
    plain.controller.editExistingObject(QStringLiteral("/FLOW:F/BOUNDARY:b"));
    QCOMPARE(plain.controller.getActiveObject(), QStringLiteral("/FLOW:F/BOUNDARY:b"));
}

void tst_ObjectEditController::updatePanel()
{
    EditArea area;
    area.container.show();
    area.controller.editExistingObject(QStringLiteral("/FLOW:F/DOMAIN:D2"));
    KSLObjectEditor* editor = area.controller.getEditor();
    QVERIFY(m_engine.sendKSL(QStringLiteral("FLOW:F\n  DOMAIN:D2\n    Material = Tin\n  END\nEND\n")));
    // A change in the engine doesn't reach the open editor by itself; it shows the old value until
    // updatePanel() is called.
    QCOMPARE(shown(*editor, "Material"), QStringLiteral("Steel"));
    area.controller.updatePanel(false);
    QCOMPARE(shown(*editor, "Material"), QStringLiteral("Tin"));
    area.controller.updatePanel(true); // an editor valid after reloads stays
    QCOMPARE(area.controller.getEditor(), editor);
    // Puts back Steel, which the test of existing values expects to find in D2.
    QVERIFY(m_engine.sendKSL(QStringLiteral("FLOW:F\n  DOMAIN:D2\n    Material = Steel\n  END\nEND\n")));
}

void tst_ObjectEditController::declinedAfterReloadIsDropped()
{
    EditArea area;
    area.controller.editorsValidAfterReload = false;
    area.controller.editExistingObject(QStringLiteral("/FLOW:F/DOMAIN:D"));
    QPointer<KSLObjectEditor> editor = area.controller.getEditor();
    area.controller.updatePanel(false);
    // Without the reload flag the editor is kept even though it would decline, so the question
    // matters only for updatePanel(true).
    QVERIFY(!editor.isNull());
    area.controller.updatePanel(true);
    QVERIFY(editor.isNull());
    QCOMPARE(area.controller.getActiveObject(), QString());
}

void tst_ObjectEditController::withoutInitNothingIsDereferenced()
{
    TestController controller;
    CerrCapture capture;
    controller.editExistingObject(QStringLiteral("/FLOW:F/DOMAIN:D"));
    // The message quotes the failed condition as it is written in the source, so renaming that
    // member means changing this text.
    QVERIFY2(capture.text().find("Expectation failed: m_container != nullptr") != std::string::npos,
             capture.text().c_str());
    // The call stops before the factory is reached.
    QVERIFY(controller.created.isEmpty());
    QVERIFY(!controller.isInitialized());
}

void tst_ObjectEditController::nullEditorIsReportedAndLeavesTheContainerHidden()
{
    EditArea area;
    // Shown beforehand, so that finding it hidden at the end proves the controller hid it.
    area.container.show();
    area.controller.returnNoEditor = true;
    CerrCapture capture;
    area.controller.editExistingObject(QStringLiteral("/FLOW:F/DOMAIN:D"));
    QVERIFY2(capture.text().find("Expectation failed: m_editor != nullptr") != std::string::npos,
             capture.text().c_str());
    // The factory was asked once and not tried again, and the checks below show that no edit was
    // announced for the missing editor.
    QCOMPARE(area.controller.created, QStringList{QStringLiteral("DOMAIN:D")});
    QVERIFY(area.container.isHidden());
    QVERIFY(area.controller.edited.isEmpty());
    QVERIFY(!area.controller.isInitialized());
}

// The application's factory may wait for the engine, and the wait processes
// events: selections, deletions and reloads arriving then (each entry of
// `arriving`: "edit PATH", "new PATH", "delete NAME", "reload") are taken
// once the editor being built is done. There is one editor at the end, of
// the last selection, filled from its own object, and each editor was built
// while the controller named its own object.
void tst_ObjectEditController::whatArrivesWhileAnEditorIsBuiltComesAfter_data()
{
    // The outer selection is D2 in every row, so "created" always begins with it; a second entry
    // is the editor built for what arrived meanwhile.
    QTest::addColumn<QStringList>("arriving");
    QTest::addColumn<QStringList>("created");
    QTest::addColumn<QString>("path"); // of the editor at the end; empty: none
    QTest::addColumn<QString>("temperature");

    QTest::newRow("a selection") << QStringList{"edit /FLOW:F/DOMAIN:D"}
                                 << QStringList{"DOMAIN:D2", "DOMAIN:D"} << "/FLOW:F/DOMAIN:D" << "320";
    // The two earlier selections are overtaken before their turn and never reach the factory.
    QTest::newRow("three selections: the last")
        << QStringList{"edit /FLOW:F", "edit /FLOW:F/DOMAIN:D/BOUNDARY:in", "edit /FLOW:F/DOMAIN:D"}
        << QStringList{"DOMAIN:D2", "DOMAIN:D"} << "/FLOW:F/DOMAIN:D" << "320";
    // Selecting D2 again still builds a second editor, because the controller recreates for every
    // selection here.
    QTest::newRow("the object being built again")
        << QStringList{"edit /FLOW:F/DOMAIN:D", "edit /FLOW:F/DOMAIN:D2"}
        << QStringList{"DOMAIN:D2", "DOMAIN:D2"} << "/FLOW:F/DOMAIN:D2" << "280";
    QTest::newRow("a new object") << QStringList{"new /FLOW:F/DOMAIN:New"}
                                  << QStringList{"DOMAIN:D2", "DOMAIN:New"} << "/FLOW:F/DOMAIN:New" << "300";
    QTest::newRow("its deletion") << QStringList{"delete D2"} << QStringList{"DOMAIN:D2"} << "" << "";
    QTest::newRow("another's deletion") << QStringList{"delete D"} << QStringList{"DOMAIN:D2"}
                                        << "/FLOW:F/DOMAIN:D2" << "280";
    // The deletion applies to the waiting selection: D is built after D2 and then dropped, which
    // leaves no editor.
    QTest::newRow("a selection, then its deletion")
        << QStringList{"edit /FLOW:F/DOMAIN:D", "delete D"} << QStringList{"DOMAIN:D2", "DOMAIN:D"} << "" << "";
    // The test's editors decline after a reload, so the reload, taken once D2 is ready, removes
    // it.
    QTest::newRow("a reload it declines") << QStringList{"reload"} << QStringList{"DOMAIN:D2"} << "" << "";
    QTest::newRow("a reload, then a selection")
        << QStringList{"reload", "edit /FLOW:F/DOMAIN:D"} << QStringList{"DOMAIN:D2", "DOMAIN:D"}
        << "/FLOW:F/DOMAIN:D" << "320";
}

void tst_ObjectEditController::whatArrivesWhileAnEditorIsBuiltComesAfter()
{
    QFETCH(QStringList, arriving);
    QFETCH(QStringList, created);
    QFETCH(QString, path);
    QFETCH(QString, temperature);

    EditArea area;
    area.controller.editorsValidAfterReload = false;
    // The hook runs inside the outer editExistingObject() call, so capturing the row's list by
    // reference is enough.
    area.controller.duringCreate = [&arriving](TestController& controller) {
        for (const QString& entry : arriving) {
            // Takes everything after the first blank; for "reload" that is empty and goes unused.
            const QString argument = entry.section(' ', 1);
            if (entry.startsWith("edit "))
                controller.editExistingObject(argument);
            else if (entry.startsWith("new "))
                controller.editNewObject(argument);
            else if (entry.startsWith("delete "))
                controller.deleteObject(argument);
            else
                controller.updatePanel(true);
        }
    };
    area.controller.editExistingObject(QStringLiteral("/FLOW:F/DOMAIN:D2"));
    QCOMPARE(area.controller.created, created);
    for (int i = 0; i < created.size(); ++i) {
        // value() gives an empty string for a missing entry, so a factory call without a record
        // fails the check below.
        const QString active = area.controller.activeWhileCreating.value(i);
        QVERIFY2(active.endsWith('/' + created[i]), qPrintable(active + " while creating " + created[i]));
    }

    // Searches the whole container, so an editor that the controller has forgotten but not deleted
    // is counted as well.
    const QList<KSLObjectEditor*> editors = area.container.findChildren<KSLObjectEditor*>();
    QCOMPARE(editors.size(), path.isEmpty() ? 0 : 1);
    QCOMPARE(area.controller.isInitialized(), !path.isEmpty());
    QCOMPARE(area.controller.getActiveObject(), path);
    // The list is empty in these rows, so front() below must not be reached.
    if (path.isEmpty())
        return;
    QVERIFY(!area.container.isHidden());
    QCOMPARE(editors.front(), area.controller.getEditor());
    QCOMPARE(editors.front()->getPath(), path);
    QCOMPARE(shown(*editors.front(), "Temperature"), temperature);
}

void tst_ObjectEditController::anEditorWhoseButtonWaitsGoesWhenItIsDone_data()
{
    QTest::addColumn<bool>("recreateAlways");
    QTest::addColumn<QString>("selected"); // while Defaults waits; empty: the editor is closed

    QTest::newRow("another object") << true << "/FLOW:F/DOMAIN:D";
    QTest::newRow("another object of its type, reuse on") << false << "/FLOW:F/DOMAIN:D";
    QTest::newRow("none") << true << "";
}

// Defaults asks the engine for the type's defaults, and a busy engine makes
// it wait: the user selects another object meanwhile. The editor of the first
// object is neither deleted under its action nor pointed at the second: it
// hides, ends its action and goes; the second object gets an editor of its own.
void tst_ObjectEditController::anEditorWhoseButtonWaitsGoesWhenItIsDone()
{
    QFETCH(bool, recreateAlways);
    QFETCH(QString, selected);

    EditArea area(recreateAlways);
    area.container.show();
    area.controller.editExistingObject(QStringLiteral("/FLOW:F/DOMAIN:D2"));
    // The cast holds because TestController builds nothing but TestEditor objects.
    auto* first = static_cast<TestEditor*>(area.controller.getEditor());
    QPointer<KSLObjectEditor> firstAlive = first;
    bool busy = false;
    bool keptHidden = false;
    // Runs in the middle of the Defaults action. What it sees is stored in locals and checked
    // later, because a failing QVERIFY here would leave only the lambda.
    first->duringDefaults = [&] {
        busy = first->isBusy();
        area.controller.editExistingObject(selected);
        // firstAlive is tested first, so a deleted editor gives false here instead of being
        // accessed.
        keptHidden = firstAlive && first->isHidden() && area.controller.getEditor() != first;
    };
    // The click is handled synchronously, so the hook has run and the action has ended when it
    // returns.
    QTest::mouseClick(first->findChild<QPushButton*>(QStringLiteral("defaultsButton")), Qt::LeftButton);
    QVERIFY(busy);
    QVERIFY(keptHidden);
    QVERIFY(firstAlive); // deleted later, from the event loop
    QVERIFY(!first->isBusy());
    QCOMPARE(first->getPath(), QStringLiteral("/FLOW:F/DOMAIN:D2"));
    // The default 300 has replaced D2's 280, so the defaults reached the first editor and not the
    // one opened meanwhile.
    QCOMPARE(shown(*first, "Temperature"), QStringLiteral("300")); // its action ended on it
    // The wait lets the event loop run, and only there is the deferred deletion carried out.
    QVERIFY(zel::test::waitFor([&] { return firstAlive.isNull(); }));

    QCOMPARE(area.container.findChildren<KSLObjectEditor*>().size(), selected.isEmpty() ? 0 : 1);
    QCOMPARE(area.controller.getActiveObject(), selected);
    if (selected.isEmpty())
        return;
    QCOMPARE(area.controller.getEditor()->getPath(), selected);
    // The second editor shows D's own 320, untouched by the defaults that were on their way when
    // it was opened.
    QCOMPARE(shown(*area.controller.getEditor(), "Temperature"), QStringLiteral("320"));
}

ZEL_TEST_MAIN(tst_ObjectEditController)
#include "tst_ObjectEditController.moc"
