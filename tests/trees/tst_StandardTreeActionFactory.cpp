/*
 * Checks the actions that a tree action factory hands out, by running them on a live engine and
 * reading back the commands it received. Some things are fixed when an action is made, such as the
 * type lists, the validator and the name format; the clipboard is looked up later and is shared by
 * the actions of one factory. The tests therefore depend on the order in which actions are made,
 * setters are called and copies are run. The fixture is started once and reset before each test
 * function and data row.
 */
#include "TestMain.h"

#include "TreeActionsFixture.h"

#include <QPointer>
#include <QtTest>

namespace {

using Action = zel::refcnt_ptr<zel::PathContextAction>;

// Gives objects of the type CHART a validator of their own.
class PerTypeFactory : public TestFactory
{
public:
    // The validators are kept as plain pointers and stay the caller's; they have to outlive the
    // factory and the actions made by it.
    PerTypeFactory(TreeActionsFixture& fixture, zel::NameValidatorIF* others, zel::NameValidatorIF* charts)
        : TestFactory(fixture, others)
        , m_charts(charts)
    {
    }

protected:
    // The base is asked first for every type, CHART included, so the base sees the question even
    // when its answer is not the one returned.
    zel::NameValidatorIF* getNameValidatorForType(const std::string& type) override
    {
        zel::NameValidatorIF* others = TestFactory::getNameValidatorForType(type);
        return type == "CHART" ? m_charts : others;
    }

private:
    zel::NameValidatorIF* m_charts;
};

} // namespace

// The factory against the stand-in engine: what its actions share, what
// they copy when made, and who owns the controller.
class tst_StandardTreeActionFactory : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    // Qt Test calls this before every data row too, not just once per function. If the reset
    // fails, the row is not run, so a test does not start from objects that another one left
    // behind.
    void init();
    void listsAreCopiedIntoActions();
    void clipboardIsSharedWithinOneFactoryOnly();
    void validatorAndFormatAskedPerType_data();
    void validatorAndFormatAskedPerType();
    void actionsGetTheValidatorOfTheirType();
    void copyingMovesTheController();

private:
    std::unique_ptr<TreeActionsFixture> f;
    // Built on the fixture's model, so it is declared after the fixture and destroyed before it.
    std::unique_ptr<SiblingNames> m_names;
};

void tst_StandardTreeActionFactory::initTestCase()
{
    f = std::make_unique<TreeActionsFixture>();
    QVERIFY2(f->engine.started, qPrintable(f->engine.process.errorText()));
    m_names = std::make_unique<SiblingNames>(f->model.get());
}

void tst_StandardTreeActionFactory::init()
{
    QVERIFY(f->reset());
}

// The lists are sorted when set and copied into each action: an action keeps
// the list it was made with.
void tst_StandardTreeActionFactory::listsAreCopiedIntoActions()
{
    // One pair of actions is made before the setters and one after. Both pairs come from the same
    // factory, so a difference between them can only stem from the moment they were made.
    TestFactory factory(*f, m_names.get());
    const auto zone = pathsOf({"/ZONE:z"});
    const auto chart = pathsOf({"/CHART:ch"});
    const Action duplicateBefore = factory.duplicateAction(chart, true);
    const Action copyBefore = factory.copyAction();

    // Unsorted, a binary search would miss "ZONE".
    factory.setNoDuplicateTypes({"ZONE", "CHART", "DOMAIN"});
    factory.setInvalidCopyPaths(pathsOf({"/FLOW:G", "/CHART:ch"}));
    const Action duplicateAfter = factory.duplicateAction(chart, true);
    const Action copyAfter = factory.copyAction();

    // An action judges the paths it is given now, not those it was made for: this one was made for
    // the chart and accepts the zone too.
    QVERIFY(duplicateBefore->isApplicable(zone));
    QVERIFY(duplicateBefore->isApplicable(chart));
    QVERIFY(!duplicateAfter->isApplicable(zone));
    QVERIFY(!duplicateAfter->isApplicable(chart));
    // A FLOW is in neither list, so the newer actions still accept it. This shows that the lists
    // exclude certain objects rather than switch the actions off.
    QVERIFY(duplicateAfter->isApplicable(pathsOf({"/FLOW:F"})));
    QVERIFY(copyBefore->isApplicable(chart));
    QVERIFY(!copyAfter->isApplicable(chart));
    QVERIFY(!copyAfter->isApplicable(pathsOf({"/FLOW:G"})));
    QVERIFY(copyAfter->isApplicable(pathsOf({"/FLOW:F"})));
}

void tst_StandardTreeActionFactory::clipboardIsSharedWithinOneFactoryOnly()
{
    TestFactory factory(*f, m_names.get());
    TestFactory other(*f, m_names.get());
    const Action paste = factory.pasteAction(true);
    const Action secondPaste = factory.pasteAction(true);
    const Action otherPaste = other.pasteAction(true);
    const auto target = pathsOf({"/FLOW:G"});
    // With nothing copied yet, there is nothing to paste.
    QVERIFY(!paste->isApplicable(target));

    // The paste actions were made before this copy. They can become applicable only because they
    // look into the factory's clipboard instead of holding its former content; the other factory's
    // action stays as it was.
    factory.copyAction()->run(pathsOf({"/FLOW:F/DOMAIN:D"}), nullptr);
    QVERIFY(paste->isApplicable(target));
    QVERIFY(secondPaste->isApplicable(target));
    QVERIFY(!otherPaste->isApplicable(target));

    // Another copy action of the factory changes what the paste actions copy.
    factory.copyAction()->run(pathsOf({"/CHART:ch"}), nullptr);
    // Counted after both copies and just before the paste, so the comparison covers the paste
    // alone. The second copy has replaced the domain, and the target "/FLOW:G" plus "CHART:ch"
    // gives "/FLOW:G/CHART:ch".
    const int before = f->requestCount();
    QVERIFY(f->waitForUpdate([&] { secondPaste->run(target, nullptr); }));
    QCOMPARE(f->commandsSince(before), QStringList{">copy from=/CHART:ch, to=/FLOW:G/CHART:ch"});
    QVERIFY(f->exists(QStringLiteral("/FLOW:G/CHART:ch")));
}

void tst_StandardTreeActionFactory::validatorAndFormatAskedPerType_data()
{
    QTest::addColumn<QString>("call");
    QTest::addColumn<QStringList>("asked");

    // An entry that ends in a blank stands for an empty type: validator and format are asked even
    // when there is no object to take a type from.
    QTest::newRow("paste, nothing copied") << "paste" << QStringList{"validator ", "format "};
    QTest::newRow("paste after a copy") << "copy+paste" << QStringList{"validator DOMAIN", "format DOMAIN"};
    QTest::newRow("duplicate, nothing selected") << "duplicate" << QStringList{"validator ", "format "};
    // Chart and domain are given in this order, and in the opposite order for the rename below.
    // The type asked for changes with the order, so it follows the first path and not some
    // preference between the types.
    QTest::newRow("duplicate, the first path's type")
        << "duplicate CHART DOMAIN" << QStringList{"validator CHART", "format CHART"};
    QTest::newRow("rename, nothing selected") << "rename" << QStringList{"validator ", "format "};
    QTest::newRow("rename, the first path's type")
        << "rename DOMAIN CHART" << QStringList{"validator DOMAIN", "format DOMAIN"};
    // Validator and format are asked for the type to be inserted, BOUNDARY, although the path
    // given is that of a DOMAIN. Both questions come before the insert itself is recorded.
    QTest::newRow("insert: the given type, passed through")
        << "insert" << QStringList{"validator BOUNDARY", "format BOUNDARY",
                                   "insert /FLOW:F/DOMAIN:D 1 0 1 [A-Za-z][A-Za-z0-9 ]* BOUNDARY ''"};
    QTest::newRow("edit with a path") << "edit path" << QStringList{"edit 1 /FLOW:F 1"};
    // Without a path the record shows the root, "/".
    QTest::newRow("edit without one") << "edit" << QStringList{"edit 0 / 0"};
    QTest::newRow("copy, delete, expand: no type") << "others" << QStringList();
}

void tst_StandardTreeActionFactory::validatorAndFormatAskedPerType()
{
    QFETCH(QString, call);
    QFETCH(QStringList, asked);

    TestFactory factory(*f, m_names.get());
    // Turns the words after the first into paths: "duplicate CHART DOMAIN" gives the chart and
    // then the domain, and plain "duplicate" gives an empty selection. A word other than CHART
    // stands for the domain.
    const auto selection = [&call] {
        std::vector<zel::KSLPath> paths;
        for (const QString& type : call.split(QLatin1Char(' ')).mid(1))
            paths.emplace_back(type == QLatin1String("CHART") ? "/CHART:ch" : "/FLOW:F/DOMAIN:D");
        return paths;
    };
    // The returned actions are dropped at once, since the questions are asked while an action is
    // being made.
    if (call == QLatin1String("paste"))
        factory.pasteAction(true);
    else if (call == QLatin1String("copy+paste")) {
        // The copy has to run first: the type is taken from the clipboard when the paste action is
        // made, so the other order would ask for an empty type.
        factory.copyAction()->run(pathsOf({"/FLOW:F/DOMAIN:D"}), nullptr);
        factory.pasteAction(false);
    } else if (call.startsWith(QLatin1String("duplicate")))
        factory.duplicateAction(selection(), true);
    else if (call.startsWith(QLatin1String("rename")))
        factory.renameAction(selection(), false);
    else if (call == QLatin1String("insert"))
        factory.insertAction(zel::KSLPath("/FLOW:F/DOMAIN:D"), "BOUNDARY", true, false);
    else if (call == QLatin1String("edit path"))
        factory.editAction(zel::KSLPath("/FLOW:F"), true);
    else if (call == QLatin1String("edit"))
        factory.editAction(false);
    else {
        // None of these needs a name, so the record must stay empty after all three.
        factory.copyAction();
        factory.deleteAction();
        factory.expandCollapseBranchAction(true);
    }
    QCOMPARE(factory.asked, asked);
}

// The validator chosen for the type is the one the action asks.
void tst_StandardTreeActionFactory::actionsGetTheValidatorOfTheirType()
{
    // Two validators on the same model record separately, so their lists tell which of them was
    // asked.
    SiblingNames others(f->model.get());
    SiblingNames charts(f->model.get());
    PerTypeFactory factory(*f, &others, &charts);
    const Action duplicate = factory.duplicateAction(pathsOf({"/CHART:ch"}), true);
    QVERIFY(f->waitForUpdate([&] { duplicate->run(pathsOf({"/CHART:ch"}), nullptr); }));
    // "Copy of ch" is free, so a single question settles the name, and the validator for the other
    // types hears nothing.
    QCOMPARE(charts.asked, QStringList{"/CHART:Copy of ch"});
    QCOMPARE(others.asked, QStringList());
    QVERIFY(f->exists(QStringLiteral("/CHART:Copy of ch")));
}

// A copy takes the controller, the source keeps none; an assignment first
// destroys the controller the target held.
void tst_StandardTreeActionFactory::copyingMovesTheController()
{
    // Kept as plain pointers because the factories below take ownership. The guarded pointers turn
    // null when a controller is deleted, which makes its lifetime visible without touching it.
    auto* first = new zel::EIKSLTreeController(f->api->engine);
    const QPointer<zel::EIKSLTreeController> firstAlive(first);
    auto* second = new zel::EIKSLTreeController(f->api->engine);
    const QPointer<zel::EIKSLTreeController> secondAlive(second);
    {
        auto source = std::make_unique<TestFactory>(*f, m_names.get(), nullptr, nullptr,
                                                    std::unique_ptr<zel::EIKSLTreeController>(first));
        // Fills the clipboard before the factory is copied, so the paste further down can show
        // that its content went along.
        source->copyAction()->run(pathsOf({"/FLOW:F/DOMAIN:D"}), nullptr);
        auto copy = std::make_unique<TestFactory>(*source);
        // Had the source kept the controller, destroying it here would delete the controller under
        // the copy.
        source.reset();
        QVERIFY(firstAlive);

        // The copy's actions work through the controller, with the clipboard copied too.
        const int before = f->requestCount();
        const Action paste = copy->pasteAction(true);
        QVERIFY(f->waitForUpdate([&] { paste->run(pathsOf({"/FLOW:G"}), nullptr); }));
        QCOMPARE(f->commandsSince(before), QStringList{">copy from=/FLOW:F/DOMAIN:D, to=/FLOW:G/DOMAIN:D"});

        TestFactory target(*f, m_names.get(), nullptr, nullptr, std::unique_ptr<zel::EIKSLTreeController>(second));
        // The target gives up its own controller at once, not at the end of its life, and takes
        // over the first one. After that the copy can be destroyed without harm to the controller.
        target = *copy;
        QVERIFY(!secondAlive);
        copy.reset();
        QVERIFY(firstAlive);
        // Assigning through the reference is a self-assignment. The controller held must survive
        // it, although an assignment otherwise destroys what the target held.
        TestFactory& same = target;
        target = same;
        QVERIFY(firstAlive);

        const int beforeDelete = f->requestCount();
        // After two moves and a self-assignment, the controller must still carry a command to the
        // engine, not merely exist.
        const Action remove = target.deleteAction();
        QVERIFY(f->waitForUpdate([&] { remove->run(pathsOf({"/FLOW:G/DOMAIN:D"}), nullptr); }));
        QCOMPARE(f->commandsSince(beforeDelete), QStringList{">delete /FLOW:G/DOMAIN:D"});
    }
    // The target was the last owner, so the end of the block deletes the controller: it was
    // neither leaked nor released early.
    QVERIFY(!firstAlive);
}

ZEL_TEST_MAIN(tst_StandardTreeActionFactory)

#include "tst_StandardTreeActionFactory.moc"
