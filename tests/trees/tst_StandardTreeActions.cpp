/*
 * Runs the standard tree actions (copy, paste, delete, duplicate, rename, expand and collapse) and
 * compares what they send or ask for with the expected text. A test builds a factory, takes an
 * action from it, notes the request count, runs the action on some paths and compares the commands
 * sent since then. One fixture with its engine is created once and reset before each test, so
 * tests may change the tree freely. Name dialogs are modal, so a NameAnswer has to exist before
 * the action runs. Small recording classes take the place of the tree or the engine connection
 * where only the calls matter; the last test uses them to run without the engine.
 */
#include "TestMain.h"

#include "CerrCapture.h"
#include "MemoryTreeModel.h"
#include "ModalAnswerer.h"
#include "TreeActionsFixture.h"

#include <zel/KSLObjectTree.h>
#include <zel/KSLTreeItem.h>
#include <zel/TreeBranchController.h>
#include <zel/TreeView.h>

#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QtTest>

namespace {

using Action = zel::refcnt_ptr<zel::PathContextAction>;

// Answers the next name dialog: puts the name in as a paste would and presses
// OK, then cancels when the dialog refused it (a name taken, or the type's
// own); an empty name cancels at once.
struct NameAnswer
{
    // The callback captures this, so the object must stay at its address for as long as the dialog
    // member can call it; duplicate() therefore holds it through a unique_ptr rather than moving
    // it about.
    explicit NameAnswer(QString name)
        : typed(std::move(name))
        , dialog(QString(), [this](QWidget* shown) { answer(shown); })
    {
    }

    // Called with the name dialog while it is showing, from inside the action's run(). Each way
    // through must end with the dialog closed, or run() would not return to the test.
    void answer(QWidget* shown)
    {
        // Stored before the early return for an empty name, so the title can be compared in the
        // cancelled rows too.
        title = shown->windowTitle();
        // The widgets are looked up by object name, not by label, so these three names have to
        // match the ones the dialog gives its children.
        auto* edit = shown->findChild<QLineEdit*>(QStringLiteral("name edit"));
        auto* ok = shown->findChild<QPushButton*>(QStringLiteral("ok button"));
        auto* cancel = shown->findChild<QPushButton*>(QStringLiteral("cancel button"));
        if (typed.isEmpty()) {
            cancel->click();
            return;
        }
        edit->setText(typed);
        // Shared by both message boxes: a test learns that the name was refused, not which box
        // refused it. The cast is unchecked, so a box of either name has to be a QMessageBox with
        // an Ok button.
        const auto refuse = [this](QWidget* box) {
            refused = true;
            static_cast<QMessageBox*>(box)->button(QMessageBox::Ok)->click();
        };
        // Both must be in place before the click below: click() runs the connected handlers before
        // it returns, so a refusal box would open and wait for its answer inside that call.
        ModalAnswerer taken(QStringLiteral("name taken box"), refuse);
        ModalAnswerer typeName(QStringLiteral("type name box"), refuse);
        ok->click();
        // After an accepted name the dialog is already hidden. Still visible means the name was
        // refused, and cancelling is then the way to let run() go on.
        if (shown->isVisible())
            cancel->click();
    }

    QString typed;
    QString title;
    // Nothing here sets it back to false, so one NameAnswer serves one dialog.
    bool refused = false;
    // Declared last so that it is constructed after the members its callback uses and destroyed
    // before them.
    ModalAnswerer dialog;
};

// An application's branch controller without a tree: it overrides only the
// two operations the expand and collapse actions call, and records them.
class RecordingBranches : public zel::TreeBranchController
{
public:
    RecordingBranches() : zel::TreeBranchController(nullptr) {}
    void expandChildren(const QString& path, bool withPath) override
    {
        // The flag is formatted as a number, so withPath true gives "expand /FLOW:G 1".
        calls << QStringLiteral("expand %1 %2").arg(path).arg(withPath);
    }
    void collapseChildren(const QString& path, bool withPath) override
    {
        calls << QStringLiteral("collapse %1 %2").arg(path).arg(withPath);
    }
    QStringList calls;
};

// Of the objects with an item.
QStringList openPaths(TreeView& view)
{
    const auto* tree = view.findChild<zel::KSLObjectTree*>();
    QStringList open;
    // Only these three paths are looked at, and the result follows this order whatever order they
    // were opened in; the expected lists in expandCollapse_data() have to keep to it. Any other
    // open object goes unnoticed.
    for (const QString path : {"/FLOW:F", "/FLOW:F/DOMAIN:D", "/FLOW:G"}) {
        // A null item means the tree has not made one for the path yet, which counts as closed.
        // The state of the parents is not consulted.
        const zel::KSLTreeItem* item = tree->find(path, false);
        if (item && item->isExpanded())
            open << path;
    }
    return open;
}

// A model whose objects the engine knows below "/PROJECT:p": the external
// form of each path has that component in front.
class ProjectModel : public MemoryTreeModel
{
public:
    void intToExtObjectPaths(PathVector::const_iterator first, PathVector::const_iterator last,
                             PathInserter out) const override
    {
        // "/F:f/D:d" becomes "/PROJECT:p/F:f/D:d". Each input path yields one output path in the
        // same order, so a caller can match results to inputs by position.
        for (; first != last; ++first)
            *out++ = zel::KSLPath("/PROJECT:p" + first->getFullPath());
    }
    void extToIntObjectPaths(PathVector::const_iterator first, PathVector::const_iterator last,
                             PathInserter out) const override
    {
        // The inverse of the conversion above: the first component is dropped, so "/PROJECT:p/F:f"
        // gives "/F:f". Nothing checks that the dropped component really is the project.
        for (; first != last; ++first)
            *out++ = first->getSubObject(1, first->size() - 1);
    }
};

// Records what would go to the engine instead of sending it.
class RecordingController : public zel::EIKSLTreeController
{
public:
    RecordingController() : zel::EIKSLTreeController(nullptr) {}
    void deleteObjects(const std::vector<zel::KSLPath>& paths) override
    {
        // One call gives one entry, however many paths it has, so a test can tell a single delete
        // of two objects from two deletes. The paths keep the order in which they were passed.
        QStringList texts;
        for (const zel::KSLPath& path : paths)
            texts << QString::fromStdString(path.getFullPath());
        calls << "delete " + texts.join(QStringLiteral(", "));
    }
    void copyObject(const zel::KSLPath& source, const zel::KSLPath& target) override
    {
        // Both paths go into one arg() call, which fills the places in a single pass; a "%1" or
        // "%2" inside the source path would not be replaced by the target.
        calls << QStringLiteral("copy %1 to %2")
                     .arg(QString::fromStdString(source.getFullPath()), QString::fromStdString(target.getFullPath()));
    }
    QStringList calls;
};

// Records the in-place renames it is asked to start.
class RenameRecorder : public zel::TreeBranchController
{
public:
    RenameRecorder() : zel::TreeBranchController(nullptr) {}
    // Only the path is kept; the other two arguments are ignored and no editor opens, so a test
    // sees that an in-place rename was requested and for which object.
    void renameObject(const QString& path, const QString&, const zel::NameValidatorIF*) override { renamed << path; }
    QStringList renamed;
};

// Every name free; records the paths asked.
class FreeNames : public zel::NameValidatorIF
{
public:
    bool isValidPath(const zel::KSLPath&) const override { return true; }
    bool isPathAvailable(const zel::KSLPath& path) const override
    {
        // The question is recorded before it is answered, so names found taken appear in the list
        // as well as the one finally used.
        asked << QString::fromStdString(path.getFullPath());
        // With "d" refused under any parent, a paste of D:d has to move on to "Copy of d" even
        // where the target has no such child.
        return path.getLastName() != "d"; // the name of the object copied is taken everywhere
    }
    // Mutable because isPathAvailable() is const in the interface and still has to record.
    mutable QStringList asked;
};

// A factory without an engine, for the model above.
class OfflineFactory : public zel::StandardTreeActionFactory
{
public:
    // The controller is wrapped in a unique_ptr and so belongs to the factory from here on:
    // callers pass one made with new and must not delete it. The validator is kept as a plain
    // pointer and has to outlive the factory's use of it.
    OfflineFactory(zel::refcnt_ptr<const zel::TreeAndLeafReadModel> model, RecordingController* controller,
                   ObjectRenamerIF* renamer, zel::TreeBranchController* branches, zel::NameValidatorIF* validator)
        : StandardTreeActionFactory(std::move(model), std::unique_ptr<zel::EIKSLTreeController>(controller), renamer,
                                    branches)
        , m_validator(validator)
    {
    }

protected:
    // The type is ignored: every type gets the same validator, so one FreeNames sees all the
    // questions in order.
    zel::NameValidatorIF* getNameValidatorForType(const std::string&) override { return m_validator; }
    zel::refcnt_ptr<zel::PathContextAction> insertActionImpl(const zel::KSLPath&, bool, bool, zel::NameValidatorIF*,
                                                             const std::string&, const std::string&,
                                                             const std::string&) override
    {
        // Insert and edit actions are overridden only to make the class complete. They yield null,
        // so a test with this factory must not run them.
        return nullptr;
    }
    zel::refcnt_ptr<zel::PathContextAction> editActionImpl(bool, const zel::KSLPath&, bool) override { return nullptr; }

private:
    zel::NameValidatorIF* m_validator;
};

} // namespace

// The standard tree actions against the stand-in engine: when they apply,
// what they send, and the engine's tree following.
class tst_StandardTreeActions : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test finds these slots by name: initTestCase() runs once at the start, init() before each
    // test function and each of its data rows, and a slot ending in _data fills the table for the
    // slot it is named after. Renaming one of a pair separates them, and the QFETCH calls then
    // have no data.
    void initTestCase();
    void init();
    void copyAndPaste_data();
    void copyAndPaste();
    void pasteTwiceNumbersTheCopies();
    void pasteAsksForATakenName_data();
    void pasteAsksForATakenName();
    void deleteSendsOneCommand_data();
    void deleteSendsOneCommand();
    void duplicate_data();
    void duplicate();
    void duplicateReportsMisuse();
    void renameByDialog_data();
    void renameByDialog();
    void renameInPlaceOpensTheTreesEditor();
    void renameLeavesASingletonAlone_data();
    void renameLeavesASingletonAlone();
    void expandCollapse_data();
    void expandCollapse();
    void expandCollapseEveryPathInOrder();
    void engineHearsExternalPathsTreeAndRenamerInternalOnes();

private:
    std::unique_ptr<TreeActionsFixture> f;
    // Built on a plain pointer to the fixture's model. Being declared after f, it is destroyed
    // first, while that model still exists.
    std::unique_ptr<SiblingNames> m_names;
};

void tst_StandardTreeActions::initTestCase()
{
    f = std::make_unique<TreeActionsFixture>();
    // A failure here makes Qt Test skip the test functions, so an engine that did not start is
    // reported once, with its own error text.
    QVERIFY2(f->engine.started, qPrintable(f->engine.process.errorText()));
    // Made once and not renewed in init(), so reset() has to keep the same model object and change
    // only its contents.
    m_names = std::make_unique<SiblingNames>(f->model.get());
}

void tst_StandardTreeActions::init()
{
    // Several rows expect "Copy of D" to be free under /FLOW:F although earlier ones create it, so
    // a row depends on this undoing what went before. If it fails, the row is not run.
    QVERIFY(f->reset());
}

void tst_StandardTreeActions::copyAndPaste_data()
{
    QTest::addColumn<QString>("copied"); // empty: nothing copied
    QTest::addColumn<QStringList>("invalid"); // paths that cannot be copied
    QTest::addColumn<bool>("copyApplies");
    QTest::addColumn<QString>("target");
    QTest::addColumn<bool>("pasteApplies");
    // Empty when no command may be sent. "made" below is a path that must exist afterwards; where
    // the copied object has a child it names that child, which shows that the whole subtree was
    // copied.
    QTest::addColumn<QString>("sent");
    QTest::addColumn<QString>("made");

    QTest::newRow("nothing copied yet") << "" << QStringList() << false << "/FLOW:G" << false << "" << "";
    QTest::newRow("an invalid copy path cannot be copied")
        << "/FLOW:F/DOMAIN:D" << QStringList{"/CHART:ch", "/FLOW:F/DOMAIN:D"} << false << "/FLOW:G" << false << ""
        << "";
    QTest::newRow("a free name is kept")
        << "/FLOW:F/DOMAIN:D" << QStringList{"/CHART:ch"} << true << "/FLOW:G" << true
        << ">copy from=/FLOW:F/DOMAIN:D, to=/FLOW:G/DOMAIN:D" << "/FLOW:G/DOMAIN:D/BOUNDARY:in";
    // D already exists under /FLOW:F, being the object copied, so its plain name is taken and the
    // paste chooses "Copy of D".
    QTest::newRow("under its own parent: a copy name")
        << "/FLOW:F/DOMAIN:D" << QStringList() << true << "/FLOW:F" << true
        << ">copy from=/FLOW:F/DOMAIN:D, to=/FLOW:F/DOMAIN:Copy of D" << "/FLOW:F/DOMAIN:Copy of D/BOUNDARY:in";
    // "Copy of D2" is already there in the fixture's tree, so the search goes on from D2 to "Copy
    // of D2" to "Copy 2 of D2".
    QTest::newRow("first copy name taken: the next number")
        << "/FLOW:F/DOMAIN:D2" << QStringList() << true << "/FLOW:F" << true
        << ">copy from=/FLOW:F/DOMAIN:D2, to=/FLOW:F/DOMAIN:Copy 2 of D2" << "/FLOW:F/DOMAIN:Copy 2 of D2";
    QTest::newRow("under a sibling of its parent")
        << "/FLOW:F/DOMAIN:D/BOUNDARY:in" << QStringList() << true << "/FLOW:G/DOMAIN:E" << true
        << ">copy from=/FLOW:F/DOMAIN:D/BOUNDARY:in, to=/FLOW:G/DOMAIN:E/BOUNDARY:in" << "/FLOW:G/DOMAIN:E/BOUNDARY:in";
    QTest::newRow("not onto an object of the same kind")
        << "/FLOW:F/DOMAIN:D" << QStringList() << true << "/FLOW:G/DOMAIN:E" << false << "" << "";
    // A singleton's path ends in its type without a name, so there is no copy name to fall back
    // on: it can be pasted where none exists, and in the next row, where one does, paste does not
    // apply.
    QTest::newRow("a singleton where there is none")
        << "/FLOW:F/UNIT SYSTEM" << QStringList() << true << "/FLOW:G" << true
        << ">copy from=/FLOW:F/UNIT SYSTEM, to=/FLOW:G/UNIT SYSTEM" << "/FLOW:G/UNIT SYSTEM";
    QTest::newRow("a singleton where there is one already")
        << "/FLOW:F/UNIT SYSTEM" << QStringList() << true << "/FLOW:F" << false << "" << "";
}

void tst_StandardTreeActions::copyAndPaste()
{
    QFETCH(QString, copied);
    QFETCH(QStringList, invalid);
    QFETCH(bool, copyApplies);
    QFETCH(QString, target);
    QFETCH(bool, pasteApplies);
    QFETCH(QString, sent);
    QFETCH(QString, made);

    TestFactory factory(*f, m_names.get());
    factory.setInvalidCopyPaths(pathsOf(invalid));
    const Action copy = factory.copyAction();
    // Made before anything is copied, yet expected to apply after copy has run below, so a paste
    // action has to look up the copied object when asked and not when created.
    const Action paste = factory.pasteAction(true);
    // Taken before the copy, so the comparison below also proves that copying by itself sends
    // nothing.
    const int before = f->requestCount();
    if (!copied.isEmpty()) {
        QCOMPARE(copy->isApplicable(pathsOf({copied})), copyApplies);
        // Copy takes one object at a time: a second path rules it out even when the first alone
        // could be copied.
        QVERIFY(!copy->isApplicable(pathsOf({copied, "/FLOW:G"})));
        if (copyApplies)
            copy->run(pathsOf({copied}), nullptr);
    }
    QCOMPARE(paste->isApplicable(pathsOf({target})), pasteApplies);
    QVERIFY(!paste->isApplicable(pathsOf({target, "/CHART:ch"})));
    // The run is handed to the wait, so the checks below see the tree after the engine's answer
    // has reached it and not while the copy is still under way.
    if (pasteApplies)
        QVERIFY(f->waitForUpdate([&] { paste->run(pathsOf({target}), nullptr); }));
    // No text means an empty list, not a list holding one empty command, so a stray command fails
    // the row.
    QCOMPARE(f->commandsSince(before), sent.isEmpty() ? QStringList() : QStringList{sent});
    if (!made.isEmpty())
        QVERIFY(f->exists(made));
    if (pasteApplies)
        QVERIFY(f->exists(copied)); // a copy, not a move
}

// The clipboard stays after a paste: the same object pasted again gets the next copy name.
void tst_StandardTreeActions::pasteTwiceNumbersTheCopies()
{
    TestFactory factory(*f, m_names.get());
    factory.copyAction()->run(pathsOf({"/FLOW:F/DOMAIN:D"}), nullptr);
    const Action paste = factory.pasteAction(true);
    const int before = f->requestCount();
    QVERIFY(f->waitForUpdate([&] { paste->run(pathsOf({"/FLOW:F"}), nullptr); }));
    // Started only after the first paste has shown up in the tree. The name is chosen from the
    // siblings known at that moment, so without the wait both pastes could settle on "Copy of D".
    QVERIFY(f->waitForUpdate([&] { paste->run(pathsOf({"/FLOW:F"}), nullptr); }));
    QCOMPARE(f->commandsSince(before), (QStringList{">copy from=/FLOW:F/DOMAIN:D, to=/FLOW:F/DOMAIN:Copy of D",
                                                    ">copy from=/FLOW:F/DOMAIN:D, to=/FLOW:F/DOMAIN:Copy 2 of D"}));
}

void tst_StandardTreeActions::pasteAsksForATakenName_data()
{
    QTest::addColumn<QString>("typed"); // empty: cancel
    QTest::addColumn<bool>("refused");
    QTest::addColumn<QString>("sent");

    QTest::newRow("a free name") << "D9" << false << ">copy from=/FLOW:F/DOMAIN:D, to=/FLOW:F/DOMAIN:D9";
    // D2 is another child of /FLOW:F, the paste target. NameAnswer confirms the box and cancels,
    // so nothing is sent.
    QTest::newRow("a name of the target's children is refused") << "D2" << true << "";
    // "in" is the name of a child of D itself. Checking under the copied object instead of under
    // the target would wrongly refuse it.
    QTest::newRow("a name of the copied object's children is free") << "in" << false
                                                                     << ">copy from=/FLOW:F/DOMAIN:D, to=/FLOW:F/DOMAIN:in";
    QTest::newRow("cancelled") << "" << false << "";
    QTest::newRow("the type's name is refused") << "DOMAIN" << true << "";
    // The break is removed and the rest joined, so "D", a line break and "END" give the name DEND,
    // without a refusal.
    QTest::newRow("a line break is dropped") << "D\nEND" << false << ">copy from=/FLOW:F/DOMAIN:D, to=/FLOW:F/DOMAIN:DEND";
}

// Without automatic names a paste where the name is taken asks; the name must
// be free among the target's children.
void tst_StandardTreeActions::pasteAsksForATakenName()
{
    QFETCH(QString, typed);
    QFETCH(bool, refused);
    QFETCH(QString, sent);

    TestFactory factory(*f, m_names.get());
    factory.copyAction()->run(pathsOf({"/FLOW:F/DOMAIN:D"}), nullptr);
    const Action paste = factory.pasteAction(false);
    const int before = f->requestCount();
    // Has to exist before run(), which does not return until the dialog has been answered.
    NameAnswer answer(typed);
    // A refused or cancelled name leads to no change in the tree, so there is no update to wait
    // for and the action is run directly.
    if (sent.isEmpty())
        paste->run(pathsOf({"/FLOW:F"}), nullptr);
    else
        QVERIFY(f->waitForUpdate([&] { paste->run(pathsOf({"/FLOW:F"}), nullptr); }));
    QVERIFY(answer.dialog.answered());
    QCOMPARE(answer.title, QStringLiteral("Paste D"));
    QCOMPARE(answer.refused, refused);
    QCOMPARE(f->commandsSince(before), sent.isEmpty() ? QStringList() : QStringList{sent});
}

void tst_StandardTreeActions::deleteSendsOneCommand_data()
{
    QTest::addColumn<QStringList>("selection");
    QTest::addColumn<QString>("sent");
    QTest::addColumn<QStringList>("gone");

    // Delete counts as applicable to an empty selection and then does nothing, without reporting
    // an error.
    QTest::newRow("nothing selected") << QStringList() << "" << QStringList();
    QTest::newRow("one object") << QStringList{"/FLOW:F/DOMAIN:D2"} << ">delete /FLOW:F/DOMAIN:D2"
                                << QStringList{"/FLOW:F/DOMAIN:D2"};
    // BOUNDARY:in lies below D, which is selected too, so it is left out of the command: naming it
    // as well would ask for an object that goes with its parent.
    QTest::newRow("several, sorted, a descendant going with its ancestor")
        << QStringList{"/FLOW:F/DOMAIN:D/BOUNDARY:in", "/CHART:ch", "/FLOW:F/DOMAIN:D"}
        << ">delete /CHART:ch, /FLOW:F/DOMAIN:D" << QStringList{"/CHART:ch", "/FLOW:F/DOMAIN:D"};
}

void tst_StandardTreeActions::deleteSendsOneCommand()
{
    QFETCH(QStringList, selection);
    QFETCH(QString, sent);
    QFETCH(QStringList, gone);

    TestFactory factory(*f, m_names.get());
    const Action remove = factory.deleteAction();
    QVERIFY(remove->isApplicable(pathsOf(selection)));
    const int before = f->requestCount();
    // Starts before the run so that anything the action writes to the error stream is caught; the
    // text has to be empty in every row.
    CerrCapture errors;
    if (sent.isEmpty())
        remove->run(pathsOf(selection), nullptr);
    else
        QVERIFY(f->waitForUpdate([&] { remove->run(pathsOf(selection), nullptr); }));
    QCOMPARE(f->commandsSince(before), sent.isEmpty() ? QStringList() : QStringList{sent});
    QCOMPARE(QString::fromStdString(errors.text()), QString()); // an empty selection is no misuse
    for (const QString& path : gone)
        QVERIFY(!f->exists(path));
}

void tst_StandardTreeActions::duplicate_data()
{
    QTest::addColumn<QStringList>("selection");
    QTest::addColumn<bool>("automaticName");
    QTest::addColumn<QString>("typed"); // in the dialog; empty: cancel
    // When false, duplicate() stops after checking isApplicable(), so "sent" is not looked at in
    // those rows.
    QTest::addColumn<bool>("applies");
    QTest::addColumn<QString>("sent");

    QTest::newRow("beside itself as Copy of") << QStringList{"/FLOW:F/DOMAIN:D"} << true << "" << true
                                              << ">copy from=/FLOW:F/DOMAIN:D, to=/FLOW:F/DOMAIN:Copy of D";
    QTest::newRow("first copy name taken") << QStringList{"/FLOW:F/DOMAIN:D2"} << true << "" << true
                                           << ">copy from=/FLOW:F/DOMAIN:D2, to=/FLOW:F/DOMAIN:Copy 2 of D2";
    QTest::newRow("not a singleton") << QStringList{"/FLOW:F/UNIT SYSTEM"} << true << "" << false << "";
    QTest::newRow("not a listed type") << QStringList{"/CHART:ch"} << true << "" << false << "";
    QTest::newRow("not two objects") << QStringList{"/FLOW:F/DOMAIN:D", "/FLOW:F/DOMAIN:D2"} << true << "" << false
                                     << "";
    QTest::newRow("named by the user") << QStringList{"/FLOW:F/DOMAIN:D"} << false << "D3" << true
                                       << ">copy from=/FLOW:F/DOMAIN:D, to=/FLOW:F/DOMAIN:D3";
    // Asked under the object itself, its own name would pass and copy it onto itself.
    QTest::newRow("its own name is refused") << QStringList{"/FLOW:F/DOMAIN:D"} << false << "D" << true << "";
    QTest::newRow("a child's name is free beside it") << QStringList{"/FLOW:F/DOMAIN:D"} << false << "in" << true
                                                      << ">copy from=/FLOW:F/DOMAIN:D, to=/FLOW:F/DOMAIN:in";
    QTest::newRow("cancelled") << QStringList{"/FLOW:F/DOMAIN:D"} << false << "" << true << "";
    QTest::newRow("the type's name is refused") << QStringList{"/FLOW:F/DOMAIN:D"} << false << "DOMAIN" << true << "";
    QTest::newRow("a tab is dropped") << QStringList{"/FLOW:F/DOMAIN:D"} << false << "D\tX" << true
                                      << ">copy from=/FLOW:F/DOMAIN:D, to=/FLOW:F/DOMAIN:DX";
}

void tst_StandardTreeActions::duplicate()
{
    QFETCH(QStringList, selection);
    QFETCH(bool, automaticName);
    QFETCH(QString, typed);
    QFETCH(bool, applies);
    QFETCH(QString, sent);

    TestFactory factory(*f, m_names.get());
    // Makes the "not a listed type" row fail to apply: /CHART:ch is a single named object and
    // would otherwise have no visible reason to be refused.
    factory.setNoDuplicateTypes({"CHART"});
    const Action duplicate = factory.duplicateAction(pathsOf(selection), automaticName);
    QCOMPARE(duplicate->isApplicable(pathsOf(selection)), applies);
    if (!applies)
        return;
    const int before = f->requestCount();
    // Filled only in rows that ask for a name. It is declared out here because it must still exist
    // during the run and for the checks after it.
    std::unique_ptr<NameAnswer> answer;
    if (!automaticName)
        answer = std::make_unique<NameAnswer>(typed);
    if (sent.isEmpty())
        duplicate->run(pathsOf(selection), nullptr);
    else
        QVERIFY(f->waitForUpdate([&] { duplicate->run(pathsOf(selection), nullptr); }));
    if (answer) {
        QVERIFY(answer->dialog.answered());
        QCOMPARE(answer->title, QStringLiteral("Duplicate D"));
    }
    QCOMPARE(f->commandsSince(before), sent.isEmpty() ? QStringList() : QStringList{sent});
    // section() returns what follows the first "to=", which is the new object's path:
    // "/FLOW:F/DOMAIN:D3" in the row where the user types D3. This holds as long as no path in the
    // table contains "to=" itself.
    if (!sent.isEmpty())
        QVERIFY(f->exists(sent.section(QStringLiteral("to="), 1)));
}

// Run without asking isApplicable: two paths are reported and the first is
// duplicated; a singleton is reported and nothing is sent.
void tst_StandardTreeActions::duplicateReportsMisuse()
{
    TestFactory factory(*f, m_names.get());
    // Created for an empty selection, so the paths that count below can only be those given to
    // run().
    const Action duplicate = factory.duplicateAction({}, true);
    const int before = f->requestCount();
    CerrCapture errors;
    QVERIFY(f->waitForUpdate([&] { duplicate->run(pathsOf({"/FLOW:F/DOMAIN:D", "/CHART:ch"}), nullptr); }));
    // Run outside the wait, since no command goes out and no update would follow.
    duplicate->run(pathsOf({"/FLOW:F/UNIT SYSTEM"}), nullptr);
    const QString reported = QString::fromStdString(errors.text());
    // The report quotes the failed condition as it is written in the source, so rewording that
    // condition or renaming its parameter breaks this comparison.
    QVERIFY2(reported.contains(QLatin1String("Expectation failed: p_selection.size() == 1")), qPrintable(reported));
    QVERIFY2(reported.contains(QLatin1String("Expectation failed: ! p_selection.front().isSingleton()")),
             qPrintable(reported));
    // One command for two runs: /CHART:ch was dropped from the first, and the singleton added
    // nothing.
    QCOMPARE(f->commandsSince(before), QStringList{">copy from=/FLOW:F/DOMAIN:D, to=/FLOW:F/DOMAIN:Copy of D"});
}

void tst_StandardTreeActions::renameByDialog_data()
{
    QTest::addColumn<QString>("typed"); // empty: cancel
    QTest::addColumn<bool>("refused");
    QTest::addColumn<QStringList>("renamed");

    // The recorder writes a rename as the old path, an arrow and the new last name, not a full new
    // path.
    QTest::newRow("a free name") << "Dnew" << false << QStringList{"/FLOW:F/DOMAIN:D -> Dnew"};
    QTest::newRow("a sibling's name is refused") << "D2" << true << QStringList();
    QTest::newRow("a child's name is free among the siblings") << "in" << false
                                                                << QStringList{"/FLOW:F/DOMAIN:D -> in"};
    QTest::newRow("cancelled") << "" << false << QStringList();
    QTest::newRow("the type's name is refused") << "DOMAIN" << true << QStringList();
    QTest::newRow("a line separator is dropped") << "D\u2028END" << false << QStringList{"/FLOW:F/DOMAIN:D -> DEND"};
}

// The renamer carries the rename out, once; the action sends nothing itself.
void tst_StandardTreeActions::renameByDialog()
{
    QFETCH(QString, typed);
    QFETCH(bool, refused);
    QFETCH(QStringList, renamed);

    RecordingRenamer renamer;
    TestFactory factory(*f, m_names.get(), &renamer);
    const Action rename = factory.renameAction(pathsOf({"/FLOW:F/DOMAIN:D"}), false);
    QVERIFY(rename->isApplicable(pathsOf({"/FLOW:F/DOMAIN:D"})));
    QVERIFY(!rename->isApplicable(pathsOf({"/FLOW:F/DOMAIN:D", "/FLOW:G"})));
    // Rename needs exactly one object, so unlike delete and expand it does not apply to an empty
    // selection.
    QVERIFY(!rename->isApplicable({}));
    const int before = f->requestCount();
    NameAnswer answer(typed);
    // No wait is needed even for an accepted name: the renamer is only called and recorded, and
    // the engine's tree stays as it was.
    rename->run(pathsOf({"/FLOW:F/DOMAIN:D"}), nullptr);
    QVERIFY(answer.dialog.answered());
    QCOMPARE(answer.title, QStringLiteral("Rename D"));
    QCOMPARE(answer.refused, refused);
    QCOMPARE(renamer.calls, renamed);
    QCOMPARE(f->commandsSince(before), QStringList());
}

// In place, the tree's editor opens on the object; the rename is the tree's
// to report when the user is done, so nothing is renamed or sent yet.
void tst_StandardTreeActions::renameInPlaceOpensTheTreesEditor()
{
    TreeView view(f->model);
    view.resize(300, 400);
    view.show();
    QVERIFY(zel::test::waitForWindowExposed(&view));
    // The tree makes the items below a branch when it opens, so D has no row to edit until /FLOW:F
    // is open.
    QVERIFY(view.setOpen(QStringLiteral("/FLOW:F"), true));
    view.setSelected(pathsOf({"/FLOW:F/DOMAIN:D"}));
    zel::TreeBranchController branches(&view);
    RecordingRenamer renamer;
    TestFactory factory(*f, m_names.get(), &renamer, &branches);
    const Action rename = factory.renameAction(pathsOf({"/FLOW:F/DOMAIN:D"}), true);
    const int before = f->requestCount();
    rename->run(pathsOf({"/FLOW:F/DOMAIN:D"}), nullptr);
    auto* tree = view.findChild<zel::KSLObjectTree*>();
    QLineEdit* editor = nullptr;
    // The editor may appear only after some events have been handled, so the condition is retried
    // while the event loop runs. The assignment inside it keeps the pointer for the checks below.
    QTRY_VERIFY((editor = tree->findChild<QLineEdit*>()) && editor->isVisible());
    const QRect row = tree->visualItemRect(tree->find(QStringLiteral("/FLOW:F/DOMAIN:D"), false));
    // Tells an editor on D's row from one opened on another item. Only the centre is compared, so
    // the editor may be slightly larger than the row.
    QVERIFY(row.contains(editor->geometry().center()));
    QVERIFY(renamer.calls.isEmpty());
    QCOMPARE(f->commandsSince(before), QStringList());
}

void tst_StandardTreeActions::renameLeavesASingletonAlone_data()
{
    QTest::addColumn<bool>("inPlace");
    QTest::addColumn<QString>("path");

    QTest::newRow("in place, under an object") << true << "/FLOW:F/UNIT SYSTEM";
    QTest::newRow("by dialog, under an object") << false << "/FLOW:F/UNIT SYSTEM";
    QTest::newRow("in place, at the top") << true << "/UNIT SYSTEM";
    QTest::newRow("by dialog, at the top") << false << "/UNIT SYSTEM";
}

// A singleton is known by its type alone: renaming it would write its
// settings into a new named object and delete it. Rename does not apply to
// it, and run without asking opens no editor or dialog and renames nothing.
void tst_StandardTreeActions::renameLeavesASingletonAlone()
{
    QFETCH(bool, inPlace);
    QFETCH(QString, path);

    RecordingRenamer renamer;
    RenameRecorder branches;
    TestFactory factory(*f, m_names.get(), &renamer, &branches);
    const Action rename = factory.renameAction(pathsOf({path}), inPlace);
    const int before = f->requestCount();
    // No dialog is expected, but if one opened, this would close it and let the test fail on the
    // check below instead of hanging.
    NameAnswer answer(QStringLiteral("Units"));
    CerrCapture errors;
    rename->run(pathsOf({path}), nullptr);
    // Gives an editor or dialog that was merely queued the chance to open before its absence is
    // checked.
    QCoreApplication::processEvents();
    QVERIFY(!answer.dialog.answered());
    QCOMPARE(branches.renamed, QStringList());
    QCOMPARE(renamer.calls, QStringList());
    // Unlike duplicate, rename passes over a singleton silently, with no failed expectation
    // reported.
    QCOMPARE(QString::fromStdString(errors.text()), QString());
    QCOMPARE(f->commandsSince(before), QStringList());

    QVERIFY(!rename->isApplicable(pathsOf({path})));
    // The action was created for the singleton, yet it judges the path it is asked about.
    QVERIFY(rename->isApplicable(pathsOf({"/FLOW:F/DOMAIN:D"})));
}

void tst_StandardTreeActions::expandCollapse_data()
{
    QTest::addColumn<bool>("openedBefore"); // F and D opened by the user, then F closed again
    QTest::addColumn<bool>("expand");
    QTest::addColumn<QStringList>("open");

    QTest::newRow("expand a never opened branch") << false << true
                                                  << QStringList{"/FLOW:F", "/FLOW:F/DOMAIN:D"};
    QTest::newRow("expand an opened branch") << true << true
                                             << QStringList{"/FLOW:F", "/FLOW:F/DOMAIN:D"};
    QTest::newRow("collapse a never opened branch") << false << false << QStringList();
    QTest::newRow("collapse an opened branch") << true << false << QStringList();
}

// The branch and its direct children open, whether the tree has made their
// items before or not; collapsing closes them again.
void tst_StandardTreeActions::expandCollapse()
{
    QFETCH(bool, openedBefore);
    QFETCH(bool, expand);
    QFETCH(QStringList, open);

    TreeView view(f->model);
    view.resize(300, 400);
    view.show();
    QVERIFY(zel::test::waitForWindowExposed(&view));
    // Confirms the starting point: without it, the "never opened" rows could pass on a tree that
    // had made its items early.
    QVERIFY(view.getChildren(QStringLiteral("/FLOW:F")).empty()); // its items wait for it to open
    if (openedBefore) {
        QVERIFY(view.setOpen(QStringLiteral("/FLOW:F"), true));
        QVERIFY(view.setOpen(QStringLiteral("/FLOW:F/DOMAIN:D"), true));
        // Only the expanding row closes F again, so that there is something to open. The
        // collapsing row keeps F and D open, as otherwise part of the expected result would
        // already be there.
        if (expand)
            QVERIFY(view.setOpen(QStringLiteral("/FLOW:F"), false));
    }
    zel::TreeBranchController branches(&view);
    TestFactory factory(*f, m_names.get(), nullptr, &branches);
    const Action action = factory.expandCollapseBranchAction(expand);
    QVERIFY(action->isApplicable(pathsOf({"/FLOW:F"})));
    CerrCapture errors;
    action->run(pathsOf({"/FLOW:F"}), nullptr);
    QCOMPARE(openPaths(view), open);
    QCOMPARE(QString::fromStdString(errors.text()), QString());
}

void tst_StandardTreeActions::expandCollapseEveryPathInOrder()
{
    RecordingBranches branches;
    TestFactory factory(*f, m_names.get(), nullptr, &branches);
    const Action expand = factory.expandCollapseBranchAction(true);
    const Action collapse = factory.expandCollapseBranchAction(false);
    QVERIFY(expand->isApplicable({}));
    CerrCapture errors;
    // An empty selection records no call and reports no error; the list compared below starts with
    // the second run.
    expand->run({}, nullptr);
    // The paths are handled in the order given, /FLOW:G first, with one call for each.
    expand->run(pathsOf({"/FLOW:G", "/FLOW:F"}), nullptr);
    collapse->run(pathsOf({"/CHART:ch"}), nullptr);
    QCOMPARE(branches.calls,
             (QStringList{"expand /FLOW:G 1", "expand /FLOW:F 1", "collapse /CHART:ch 1"}));
    QCOMPARE(QString::fromStdString(errors.text()), QString());

    // With no branch controller passed there is nothing to carry out the expansion, so the action
    // does not apply even to a path that would otherwise qualify.
    TestFactory withoutBranches(*f, m_names.get());
    QVERIFY(!withoutBranches.expandCollapseBranchAction(true)->isApplicable(pathsOf({"/FLOW:F"})));
}

// A model whose paths differ from the engine's: what goes to the engine is
// converted, what goes to the tree or the renamer is not.
void tst_StandardTreeActions::engineHearsExternalPathsTreeAndRenamerInternalOnes()
{
    zel::refcnt_ptr<ProjectModel> model(new ProjectModel);
    model->addAll({"/F:f", "/F:f/D:d", "/G:g", "/C:c"});
    // The factory below takes ownership. This pointer is kept only to read the recorded calls and
    // is valid as long as the factory lives.
    auto* controller = new RecordingController;
    RecordingRenamer renamer;
    RenameRecorder branches;
    FreeNames names;
    OfflineFactory factory(model, controller, &renamer, &branches, &names);
    const auto d = pathsOf({"/F:f/D:d"});

    factory.deleteAction()->run(pathsOf({"/F:f/D:d", "/C:c"}), nullptr);
    // A duplicate stays beside its original, whose name is taken by definition, so it asks about
    // "Copy of d" straight away: the first entry in names.asked.
    factory.duplicateAction(d, true)->run(d, nullptr);
    factory.copyAction()->run(d, nullptr);
    // A paste tries the plain name first. Each of the two pastes therefore asks about D:d, is told
    // it is taken and asks about "Copy of d", which makes four more entries.
    factory.pasteAction(true)->run(pathsOf({"/G:g"}), nullptr);
    factory.pasteAction(true)->run(pathsOf({"/F:f"}), nullptr);
    QCOMPARE(controller->calls,
             (QStringList{"delete /PROJECT:p/F:f/D:d, /PROJECT:p/C:c",
                          "copy /PROJECT:p/F:f/D:d to /PROJECT:p/F:f/D:Copy of d",
                          "copy /PROJECT:p/F:f/D:d to /PROJECT:p/G:g/D:Copy of d",
                          "copy /PROJECT:p/F:f/D:d to /PROJECT:p/F:f/D:Copy of d"}));
    // Names are judged where the engine will put the copy.
    QCOMPARE(names.asked, (QStringList{"/PROJECT:p/F:f/D:Copy of d", "/PROJECT:p/G:g/D:d",
                                       "/PROJECT:p/G:g/D:Copy of d", "/PROJECT:p/F:f/D:d",
                                       "/PROJECT:p/F:f/D:Copy of d"}));

    // The path arrives without "/PROJECT:p", because the tree knows its objects by the model's own
    // paths.
    factory.renameAction(d, true)->run(d, nullptr);
    QCOMPARE(branches.renamed, QStringList{"/F:f/D:d"});
    // Created after the in-place rename, so the dialog it answers can only come from the rename
    // below.
    NameAnswer answer(QStringLiteral("e"));
    factory.renameAction(d, false)->run(d, nullptr);
    QVERIFY(answer.dialog.answered());
    QCOMPARE(renamer.calls, QStringList{"/F:f/D:d -> e"});
}

// Running the slots by name needs the meta-object code that moc generates for the class. As the
// class is defined in a .cpp file, that code is included at the end, after the definition it
// refers to.
ZEL_TEST_MAIN(tst_StandardTreeActions)

#include "tst_StandardTreeActions.moc"
