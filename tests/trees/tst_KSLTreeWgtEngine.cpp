/*
 * Exercises the duplicate entry of the tree widget from a mouse click to the copy command that a
 * separate engine process receives. A click selects an object, the triggered menu entry opens the
 * name dialog, and an answerer armed beforehand fills it in. The outcome is then read from three
 * sides: the signal with the new tree path, the requests the engine logged, and the engine's own
 * object list. The test functions share one engine and its growing request log, so each takes the
 * log's length first and looks only at what came after. Tree and engine hold different objects on
 * purpose.
 */
#include "TestMain.h"

#include "EngineInterfaceFixture.h"
#include "EngineProcess.h"
#include "ModalAnswerer.h"

#include <zel/KSLObjectTree.h>
#include <zel/KSLTreeWgt.h>
#include <zel/NameValidatorIF.h>

#include <QAbstractButton>
#include <QAction>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QSignalSpy>
#include <QVBoxLayout>
#include <QtTest>

#include <memory>

namespace {

// The engine copies only what it has, so "v 2" exists inside c1 as well as at the top: the mapped
// row turns the tree's "/VARIABLE:v 2" into "/CASE:c1/VARIABLE:v 2" and copies that. UNIT SYSTEM
// has a type but no name and serves as the singleton.
const char* const s_model = "[KSL]\n"
                            "VARIABLE:v\n"
                            "  Expression = 1\n"
                            "END\n"
                            "VARIABLE:v 2\n"
                            "END\n"
                            "CASE:c1\n"
                            "  VARIABLE:inner\n"
                            "  END\n"
                            "  VARIABLE:v 2\n"
                            "  END\n"
                            "END\n"
                            "UNIT SYSTEM:\n"
                            "END\n";

// "draft" is only in the tree, which may show what the engine does not have
// yet: the name dialog, which knows the engine's names, takes it, and the
// widget's own check against the tree has the last word.
const QStringList c_treePaths = {QStringLiteral("/VARIABLE:v"),     QStringLiteral("/VARIABLE:v 2"),
                                 QStringLiteral("/VARIABLE:draft"), QStringLiteral("/CASE:c1"),
                                 QStringLiteral("/CASE:c1/VARIABLE:inner"), QStringLiteral("/UNIT SYSTEM")};

// Shows top-level variables as if they lived in "/CASE:c1" when mapped.
class TreeWgt : public KSLTreeWgt
{
    Q_OBJECT

public:
    TreeWgt(QWidget* parent, bool mapped) : KSLTreeWgt(parent, "tree widget", true, true), m_mapped(mapped) {}
    using KSLTreeWgt::tree;

protected:
    // These overrides do nothing, so none of them can add a request to the log that the tests
    // read.
    void doUpdateKSL() override {}
    void newObject() override {}
    void editObject() override {}
    void editObjectInCommandEditor() override {}
    void deleteObject() override {}
    // With mapping on, "/VARIABLE:w" becomes "/CASE:c1/VARIABLE:w". The prefix is put before
    // whatever path comes in, so a path already below c1 would get it twice; the mapped row
    // therefore starts from a top-level object.
    QString treePathToGlobalPath(const QString& path) const override
    {
        return m_mapped ? QStringLiteral("/CASE:c1") + path : path;
    }

private:
    bool m_mapped;
};

// Everything the tree holds is taken, and so is "/VARIABLE:v 3".
class ApplicationValidator : public zel::NameValidatorIF
{
public:
    // Only a reference is kept: the tree has to outlive the validator's last question.
    explicit ApplicationValidator(const KSLTreeAdaptor& tree) : m_tree(tree) {}
    bool isValidPath(const zel::KSLPath&) const override { return true; }
    // Looks the full path up in the tree, after ruling out one extra name. For a duplicate of "v"
    // the tree already holds "v" and "v 2", "v 3" is refused here, and so "v 4" is the first
    // proposal that passes.
    bool isPathAvailable(const zel::KSLPath& path) const override
    {
        const QString text = QString::fromStdString(path.getFullPath());
        return text != QLatin1String("/VARIABLE:v 3") && !m_tree.exists(text);
    }

private:
    const KSLTreeAdaptor& m_tree;
};

// A window with the filled tree widget in it. The widget is a child of the window and is deleted
// with it, so the plain pointer needs no cleanup. Call show() before click(), since the clicks go
// to positions on the laid-out tree.
struct Fixture
{
    explicit Fixture(bool mapped = false)
    {
        widget = new TreeWgt(&window, mapped);
        auto* layout = new QVBoxLayout(&window);
        layout->addWidget(widget);
        window.resize(400, 400);
        for (const QString& path : c_treePaths)
            widget->addObject(path, QString());
        // An item below a closed parent has no visible rectangle. With c1 left closed, the click
        // on "/CASE:c1/VARIABLE:inner" would have no place to land.
        widget->setOpen(QStringLiteral("/CASE:c1"), true);
    }

    bool show()
    {
        window.show();
        window.activateWindow();
        return zel::test::waitForWindowActive(&window);
    }

    // Selects as a user would, with a real click in the middle of the item, so that the widget
    // updates its menu entries itself. The path must be one that the tree holds.
    void click(const QString& path)
    {
        zel::KSLObjectTree* tree = widget->tree();
        QTest::mouseClick(tree->viewport(), Qt::LeftButton, Qt::NoModifier,
                          tree->visualItemRect(tree->find(path, false)).center());
    }

    // Finds the entry by its visible text, dots included, because the menu offers no other handle
    // here. A changed label makes this return null.
    QAction* duplicateEntry() const
    {
        for (QAction* action : widget->findChild<QMenu*>()->actions())
            if (action->text() == QLatin1String("Duplicate ..."))
                return action;
        return nullptr;
    }

    QWidget window;
    TreeWgt* widget;
};

// Answers the duplicate dialog: records its title and proposal, types the
// name (when not null) and presses the button.
struct DialogAnswer
{
    // The callback captures this and writes to the proposal, so the object must stay in place
    // until the dialog is closed. The proposal is read before typing replaces it. A null name
    // leaves the field as it is, whereas an empty but non-null one would clear it.
    DialogAnswer(const QString& name, const QString& button)
        : answerer(QStringLiteral("duplicate"), [this, name, button](QWidget* dialog) {
            auto* edit = dialog->findChild<QLineEdit*>(QStringLiteral("name edit"));
            proposal = edit->text();
            if (!name.isNull())
                edit->setText(name);
            ModalAnswerer::clickButton(button)(dialog);
        })
    {
    }

    // Declared before the answerer, so it is constructed before the callback can run and destroyed
    // after the answerer is gone.
    QString proposal;
    ModalAnswerer answerer;
};

} // namespace

// Duplicating objects through the widget against the stand-in engine (one
// engine API per process).
class tst_KSLTreeWgtEngine : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void duplicateProposesAFreeNameAndCopies_data();
    void duplicateProposesAFreeNameAndCopies();
    void nameInTheTreeShowsAlreadyExists();
    void cancelledOrSingletonSendsNothing();

private:
    QStringList copiesSentSince(int from);

    // Members are destroyed in reverse order: the API declared below goes first, while the engine
    // process it is connected to still exists.
    std::unique_ptr<TracedEngine> m_engine;
    std::unique_ptr<EngineInterfaceFixture> m_api;
};

// The engine must be running before the API is made, because the API connects to the port of that
// process. If it did not start, the test stops here with the process's error text.
void tst_KSLTreeWgtEngine::initTestCase()
{
    m_engine = std::make_unique<TracedEngine>(s_model, QByteArray());
    QVERIFY2(m_engine->started, qPrintable(m_engine->process.errorText()));
    m_api = std::make_unique<EngineInterfaceFixture>(m_engine->process.port());
    // The spy is set up before the command is sent, so an update that arrives quickly is not
    // missed. Waiting for it keeps the tests from starting on an empty object list.
    QSignalSpy updates(m_api->engine, &RemoteEngineInterface::updateObjectLists);
    m_api->engine->sendKSL(QStringLiteral("CHART:warm\nEND\n")); // fills the cache
    QVERIFY(updates.wait(5000));
}

// Filters the requests logged from the given position on and keeps their order. Other traffic is
// dropped, so the tests can compare the whole list and would notice a second copy command.
QStringList tst_KSLTreeWgtEngine::copiesSentSince(int from)
{
    QStringList copies;
    for (const QString& request : requestsBeforeSentinel(*m_engine, m_api->engine, from))
        if (request.contains(QLatin1String("copy")))
            copies << request;
    return copies;
}

void tst_KSLTreeWgtEngine::duplicateProposesAFreeNameAndCopies_data()
{
    QTest::addColumn<QString>("source");
    QTest::addColumn<bool>("mapped");
    QTest::addColumn<bool>("withValidator");
    QTest::addColumn<QString>("typed"); // null: the proposal is taken
    QTest::addColumn<QString>("proposal");
    QTest::addColumn<QString>("created"); // the new tree path
    QTest::addColumn<QString>("sent");

    // "v" and "v 2" are both in the tree, so counting arrives at "v 3".
    QTest::newRow("the first number free in the tree")
        << "/VARIABLE:v" << false << false << QString() << "v 3" << "/VARIABLE:v 3"
        << "SKSL > copy from=/VARIABLE:v, to=/VARIABLE:v 3";
    // Numbering starts at 2, which gives "inner 2". The typed name replaces it, and the new object
    // stays under the parent of its source.
    QTest::newRow("a child object, a name of the user's")
        << "/CASE:c1/VARIABLE:inner" << false << false << "mine" << "inner 2" << "/CASE:c1/VARIABLE:mine"
        << "SKSL > copy from=/CASE:c1/VARIABLE:inner, to=/CASE:c1/VARIABLE:mine";
    QTest::newRow("the application's validator") << "/VARIABLE:v" << false << true << QString() << "v 4"
                                                 << "/VARIABLE:v 4"
                                                 << "SKSL > copy from=/VARIABLE:v, to=/VARIABLE:v 4";
    // The number is appended to the whole name, so "v 2" leads to "v 2 2" and not to "v 3". The
    // created path stays a tree path, while both paths in the command carry the c1 prefix.
    QTest::newRow("engine paths mapped from tree paths")
        << "/VARIABLE:v 2" << true << false << "w" << "v 2 2" << "/VARIABLE:w"
        << "SKSL > copy from=/CASE:c1/VARIABLE:v 2, to=/CASE:c1/VARIABLE:w";
}

void tst_KSLTreeWgtEngine::duplicateProposesAFreeNameAndCopies()
{
    QFETCH(QString, source);
    QFETCH(bool, mapped);
    QFETCH(bool, withValidator);
    QFETCH(QString, typed);
    QFETCH(QString, proposal);
    QFETCH(QString, created);
    QFETCH(QString, sent);

    Fixture f(mapped);
    const ApplicationValidator validator(*f.widget);
    if (withValidator)
        f.widget->setNameValidator(&validator);
    QVERIFY(f.show());
    f.click(source);
    QVERIFY(f.duplicateEntry()->isEnabled());
    // Taken before the entry is triggered, so that commands of earlier rows do not count.
    const int from = m_engine->requests().size();
    QSignalSpy creating(f.widget, &KSLTreeWgt::creatingNewObject);
    QSignalSpy updates(m_api->engine, &RemoteEngineInterface::updateObjectLists);

    // Has to exist before trigger(), which returns only after the dialog has been answered; the
    // checks below can therefore follow without waiting.
    DialogAnswer answer(typed, QStringLiteral("ok button"));
    f.duplicateEntry()->trigger();

    QVERIFY(answer.answerer.answered());
    // The title shows the bare name: the part after the last colon of "/CASE:c1/VARIABLE:inner" is
    // "inner".
    QCOMPARE(answer.answerer.windowTitle(), QStringLiteral("Duplicate ") + source.section(':', -1));
    QCOMPARE(answer.answerer.parentSeen(), f.widget);
    QCOMPARE(answer.proposal, proposal);
    QCOMPARE(creating.count(), 1);
    QCOMPARE(creating.at(0).at(0).toString(), created);
    QCOMPARE(copiesSentSince(from), QStringList{sent});
    // The engine made the copy.
    QTRY_VERIFY(m_api->engine->doesObjectExist(sent.section(QStringLiteral("to="), 1)));
}

// "draft" passes the name dialog and is then stopped by the widget, so two modal windows appear
// during a single trigger(). Both answerers must be armed before it, and a refusal must leave
// neither a signal nor a command behind.
void tst_KSLTreeWgtEngine::nameInTheTreeShowsAlreadyExists()
{
    Fixture f;
    QVERIFY(f.show());
    f.click(QStringLiteral("/VARIABLE:v"));
    const int from = m_engine->requests().size();
    QSignalSpy creating(f.widget, &KSLTreeWgt::creatingNewObject);

    QString boxText;
    ModalAnswerer box(QStringLiteral("already exists box"), [&boxText](QWidget* dialog) {
        auto* messageBox = qobject_cast<QMessageBox*>(dialog);
        boxText = messageBox->text();
        messageBox->button(QMessageBox::Ok)->click();
    });
    DialogAnswer answer(QStringLiteral("draft"), QStringLiteral("ok button"));
    f.duplicateEntry()->trigger();

    QVERIFY(answer.answerer.answered());
    QVERIFY(box.answered());
    QCOMPARE(box.windowTitle(), QStringLiteral("Already exists"));
    QCOMPARE(box.parentSeen(), f.widget);
    QCOMPARE(boxText, QStringLiteral("Object with name \"draft\" already exists!"));
    QCOMPARE(creating.count(), 0);
    QCOMPARE(copiesSentSince(from), QStringList());
}

void tst_KSLTreeWgtEngine::cancelledOrSingletonSendsNothing()
{
    Fixture f;
    QVERIFY(f.show());
    const int from = m_engine->requests().size();
    QSignalSpy creating(f.widget, &KSLTreeWgt::creatingNewObject);

    f.click(QStringLiteral("/VARIABLE:v"));
    {
        // The null name leaves the proposal untouched and the dialog is cancelled. The block ends
        // this answerer before the singleton part sets up its own.
        DialogAnswer cancel(QString(), QStringLiteral("cancel button"));
        f.duplicateEntry()->trigger();
        QVERIFY(cancel.answerer.answered());
    }

    // A singleton is never duplicated, even when asked directly.
    f.click(QStringLiteral("/UNIT SYSTEM"));
    QVERIFY(!f.duplicateEntry()->isEnabled());
    // Armed although no dialog is expected: staying unanswered is the proof that none opened. The
    // slot is invoked by name because the disabled entry would not trigger it, so the refusal has
    // to come from the slot itself.
    DialogAnswer none(QString(), QStringLiteral("ok button"));
    QVERIFY(QMetaObject::invokeMethod(f.widget, "duplicateObject"));
    QVERIFY(!none.answerer.answered());

    QCOMPARE(creating.count(), 0);
    QCOMPARE(copiesSentSince(from), QStringList());
}

ZEL_TEST_MAIN(tst_KSLTreeWgtEngine)
#include "tst_KSLTreeWgtEngine.moc"
