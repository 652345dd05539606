/*
 * Checks which lists the vocabulary source builds from the engine's answers and the application's
 * own names, how each entry is written, and when a list is read again. An entry pairs a menu label
 * with the text to insert, which may end in a colon and a cursor offset. The refill tests read
 * lists, change what is reported, and read again after invalidateCache, the call that makes the
 * source drop what it holds. TracedEngine keeps the requests so that queries can be counted, while
 * ScriptedPeer replays set answers that differ between two reads.
 */
#include "TestMain.h"

#include "EngineInterfaceFixture.h"
#include "EngineProcess.h"
#include "../engine/ScriptedPeer.h"

#include <zel/ExpressionPopupsDataBase.h>

#include <QSignalSpy>
#include <QtTest>

// The vocabulary source against the stand-in engine: the entries of every
// kind, one engine query per list until the cache is invalidated, and a
// refill that replaces what changed. Each case has an engine and an engine
// API of its own, which end with it.
namespace {

// Several tests compare whole lists against this model, so an object added here changes their
// expected entries. PLANE is named as a category but has no object, and "Shared" is both a
// variable and a boundary.
const char* const s_model = R"([CATEGORIES]
variable;SCALAR VARIABLE,VECTOR VARIABLE
has-variable;BOUNDARY,PLANE
[EXPRESSION CONSTANTS]
pi = 3.14159
a:b = 1
[EXPRESSION FUNCTIONS]
sin = 1
max = 2
rand = 0
clip = 3
[KSL]
LIBRARY:
  HXL:
    EXPRESSIONS:
      Short = 12345678901234567890
      Long = 123456789012345678901
    END
    FUNCTION:ramp
      Argument Units = m, s, K
    END
    FUNCTION:hook
      Option = Callback
      Argument Units = m
    END
    FUNCTION:noargs
      Argument Units =
    END
  END
END
SCALAR VARIABLE:Pressure
  User Level = 1
END
SCALAR VARIABLE:Temperature
  User Level = 2
END
VECTOR VARIABLE:Velocity
END
SCALAR VARIABLE:Odd
  User Level = high
END
SCALAR VARIABLE:Shared
  User Level = 3
END
BOUNDARY:Shared
  Kind = wall
END
BOUNDARY:Inlet
  Kind = inlet
END
)";

using Entries = ExpressionPopupsDataIF::EntrySet;

// A source whose application lists a test can change between refills.
class AppVocabulary : public ExpressionPopupsDataBase
{
public:
    using ExpressionPopupsDataBase::ExpressionPopupsDataBase;

    // The source asks for these lists only when it fills its own, so a change made here shows
    // after the next invalidateCache.
    QStringList available[2]; // [0] for false, [1] for true
    QStringList cases;
    QStringList common;
    QStringList locators;
    std::vector<std::pair<QString, int>> functions;
    // While false, the function list is the one the base class supplies.
    bool ownFunctions = false;

protected:
    QStringList getAvailableVariablesImpl(bool which) const override { return available[which ? 1 : 0]; }
    QStringList getCasesImpl() const override { return cases; }
    QStringList getCommonlyUsedVariablesImpl() const override { return common; }
    QStringList getLocatorFuncNamesImpl() const override { return locators; }
    std::vector<std::pair<QString, int>> getHxlFuncNamesImpl() const override
    {
        return ownFunctions ? functions : ExpressionPopupsDataBase::getHxlFuncNamesImpl();
    }
};

// Matches whole request lines only. The cast gives QCOMPARE an int on both sides, as it wants
// equal types.
int countOf(const QStringList& requests, const QString& request)
{
    return static_cast<int>(requests.count(request));
}

} // namespace

class tst_ExpressionPopupsDataBase : public QObject
{
    Q_OBJECT

private slots:
    void entriesOfEveryKind();
    void applicationLists();
    void oneQueryPerListUntilInvalidated();
    void refillReplacesEveryList();
    void changedConstantsAreReplaced();
};

void tst_ExpressionPopupsDataBase::entriesOfEveryKind()
{
    TracedEngine engine(s_model, "");
    QVERIFY2(engine.started, qPrintable(engine.process.errorText()));
    EngineInterfaceFixture api(engine.process.port());
    // Can be const because the getters, which are const themselves, fetch the lists on demand.
    const ExpressionPopupsDataBase source(api.engine);

    // A definition of 20 characters is listed whole; one of 21 is cut after 20 and gets "...". The
    // text to insert is the name and a space.
    QCOMPARE(source.getExpressionNames(7),
             (Entries{{"Long = 12345678901234567890...", "Long "}, {"Short = 12345678901234567890", "Short "}}));
    // Three argument units give two commas and the offset -3, back over ",,)" to just after the
    // opening parenthesis. An empty unit list gives "()" and -1. "hook", whose option is Callback,
    // is left out.
    QCOMPARE(source.getUserFunctions(), (Entries{{"noargs", "noargs():-1"}, {"ramp", "ramp(,,):-3"}}));
    // The trailing space counts towards the offset, hence -2 for "sin() ". Only the count 2 yields
    // a comma here; 0, 1 and 3 all yield empty parentheses.
    QCOMPARE(source.getHxlFuncNames(), (Entries{{"clip", "clip() :-2"},
                                                {"max", "max(,) :-3"},
                                                {"rand", "rand() :-2"},
                                                {"sin", "sin() :-2"}}));
    // A colon in a name never reads as an offset.
    QCOMPARE(source.getConstants(), (Entries{{"a:b = 1", "a:b:0"}, {"pi = 3.14159", "pi"}}));
    // Level 3 is absent although "Shared" states it, because that name falls back to level 0.
    QCOMPARE(source.getAllVariableLevels(), (std::vector<int>{0, 1, 2}));
    QCOMPARE(source.getVariables(1), (Entries{{"Pressure", "Pressure"}}));
    QCOMPARE(source.getVariables(2), (Entries{{"Temperature", "Temperature"}}));
    // No level, a level that is no number, a name two objects hold: level 0.
    QCOMPARE(source.getVariables(0), (Entries{{"Odd", "Odd"}, {"Shared", "Shared"}, {"Velocity", "Velocity"}}));
    QVERIFY(source.getVariables(3).empty());
    QCOMPARE(source.getAllVariableLevels(), (std::vector<int>{0, 1, 2})); // the lookup added no level
    // PLANE is missing because a type without objects is not listed; asking for it gives a count
    // of 0 and an empty set.
    QCOMPARE(source.getAllLocationTypes(), std::vector<QString>{"BOUNDARY"});
    QCOMPARE(source.getLocations(QStringLiteral("BOUNDARY")), (Entries{{"Inlet", "Inlet "}, {"Shared", "Shared "}}));
    QCOMPARE(source.getLocationsCount(QStringLiteral("BOUNDARY")), 2);
    QCOMPARE(source.getLocationsCount(QStringLiteral("PLANE")), 0);
    QVERIFY(source.getLocations(QStringLiteral("PLANE")).empty());
    QVERIFY(source.getAllLocationTypes().size() == 1);
    QVERIFY(source.getCases().empty());
    QVERIFY(source.getAvailableVariables(true).empty());
    QVERIFY(source.getLocatorFuncNames().empty());
    QVERIFY(source.getCommonlyUsedVariables().empty());
}

void tst_ExpressionPopupsDataBase::applicationLists()
{
    TracedEngine engine(s_model, "");
    QVERIFY2(engine.started, qPrintable(engine.process.errorText()));
    EngineInterfaceFixture api(engine.process.port());
    AppVocabulary source(api.engine);
    source.available[1] = QStringList{"Flow", "x:y"};
    source.available[0] = QStringList{"Mass"};
    source.cases = QStringList{"Case 2", "Case 1"};
    source.common = QStringList{"Pressure", "Pressure", "Density"};
    // The number after the colon decides the offset: 0 gives "at()@" with the cursor left at the
    // end, 1 gives -2, which lands between the parentheses. A name without a number is treated
    // like 1.
    source.locators = QStringList{"at:0", "near:1", "bare"};

    // A name with a colon gets ":0" appended, so the last colon is always the one before the
    // offset; "Flow" needs none.
    QCOMPARE(source.getAvailableVariables(true), (Entries{{"Flow", "Flow "}, {"x:y", "x:y :0"}}));
    QCOMPARE(source.getAvailableVariables(false), (Entries{{"Mass", "Mass "}}));
    QCOMPARE(source.getCases(), (ExpressionPopupsDataIF::NameSet{"Case 1", "Case 2"}));
    // "Pressure" was supplied twice and appears once, since the result is a set.
    QCOMPARE(source.getCommonlyUsedVariables(), (ExpressionPopupsDataIF::NameSet{"Density", "Pressure"}));
    QCOMPARE(source.getLocatorFuncNames(),
             (Entries{{"at", "at()@"}, {"bare", "bare()@:-2"}, {"near", "near()@:-2"}}));
}

void tst_ExpressionPopupsDataBase::oneQueryPerListUntilInvalidated()
{
    // The second argument scripts the answer to the constants query, so "canned" comes back in
    // place of the model's pi and a:b.
    TracedEngine engine(s_model, "query expression constants\ncanned,1\nend\n");
    QVERIFY2(engine.started, qPrintable(engine.process.errorText()));
    EngineInterfaceFixture api(engine.process.port());
    ExpressionPopupsDataBase source(api.engine);
    const QString constantsQuery = QStringLiteral("QURY expression constants");
    const QString functionsQuery = QStringLiteral("QURY expression built in functions");

    // Addresses are kept to show that later calls return the same set. An equal address would not
    // rule out a new query, which is why the requests are counted too.
    const Entries* constants = &source.getConstants();
    const Entries* variables = &source.getVariables(1);
    QCOMPARE(*constants, (Entries{{"canned = 1", "canned"}})); // the scenario's answer wins
    QCOMPARE(&source.getConstants(), constants); // the same set, not read again
    QCOMPARE(&source.getVariables(1), variables);
    source.getHxlFuncNames();
    source.getHxlFuncNames();
    source.getExpressionNames(0);
    QStringList requests = requestsBeforeSentinel(engine, api.engine, 0);
    QCOMPARE(countOf(requests, constantsQuery), 1);
    QCOMPARE(countOf(requests, functionsQuery), 1);
    // Taken after the first count, so that the second one covers only what was asked since the
    // cache was invalidated.
    const int before = engine.requests().size();

    source.invalidateCache();
    source.getConstants();
    source.getConstants();
    source.getHxlFuncNames();
    // Variables must come back after the invalidation too, with the same content, as the model has
    // not changed.
    QCOMPARE(source.getVariables(1), (Entries{{"Pressure", "Pressure"}}));
    requests = requestsBeforeSentinel(engine, api.engine, before);
    QCOMPARE(countOf(requests, constantsQuery), 1);
    QCOMPARE(countOf(requests, functionsQuery), 1);
}

// After invalidateCache every list is what the engine and the application
// report now: nothing removed lingers, nothing changed is listed twice.
void tst_ExpressionPopupsDataBase::refillReplacesEveryList()
{
    TracedEngine engine(s_model, "");
    QVERIFY2(engine.started, qPrintable(engine.process.errorText()));
    EngineInterfaceFixture api(engine.process.port());
    AppVocabulary source(api.engine);
    source.available[1] = QStringList{"Flow", "Gone"};
    source.common = QStringList{"Pressure", "Gone"};
    source.locators = QStringList{"at:0", "gone:0"};
    source.ownFunctions = true;
    source.functions = {{"max", 2}, {"gone", 1}};
    // These reads fill the lists before anything changes; without them the later ones would be
    // first reads and prove nothing about replacement. The casts match the type of size().
    QCOMPARE(source.getVariables(2).size(), std::size_t(1));
    QCOMPARE(source.getAvailableVariables(true).size(), std::size_t(2));
    QCOMPARE(source.getCommonlyUsedVariables().size(), std::size_t(2));
    QCOMPARE(source.getLocatorFuncNames().size(), std::size_t(2));
    QCOMPARE(source.getHxlFuncNames().size(), std::size_t(2));

    // Connected before the change is sent, so the update signal cannot be missed.
    QSignalSpy updates(api.engine, &RemoteEngineInterface::updateObjectLists);
    api.engine->sendKSL(QStringLiteral("> delete /SCALAR VARIABLE:Temperature,/LIBRARY/HXL/FUNCTION:ramp\n"
                                       "LIBRARY:\n  HXL:\n    EXPRESSIONS:\n      Short = 2\n    END\n  END\nEND\n"));
    // The change reaches the interface asynchronously. Going on earlier could compare against the
    // old objects.
    QTRY_COMPARE(updates.count(), 1);
    source.available[1] = QStringList{"Flow"};
    source.common = QStringList{"Pressure"};
    source.locators = QStringList{"at:1"};
    source.functions = {{"max", 3}};
    // Still the cached lists until the application says they are stale.
    QCOMPARE(source.getVariables(2).size(), std::size_t(1));

    source.invalidateCache();
    QVERIFY(source.getVariables(2).empty());
    // "Temperature" was the only variable at level 2, so the level itself has to disappear with
    // it.
    QCOMPARE(source.getAllVariableLevels(), (std::vector<int>{0, 1}));
    QCOMPARE(source.getUserFunctions(), (Entries{{"noargs", "noargs():-1"}}));
    QCOMPARE(source.getExpressionNames(0),
             (Entries{{"Long = 12345678901234567890...", "Long "}, {"Short = 2", "Short "}}));
    QCOMPARE(source.getAvailableVariables(true), (Entries{{"Flow", "Flow "}}));
    QCOMPARE(source.getCommonlyUsedVariables(), ExpressionPopupsDataIF::NameSet{"Pressure"});
    // The label "at" is unchanged but its text is new; an entry merely added to the old set would
    // leave "at" listed twice.
    QCOMPARE(source.getLocatorFuncNames(), (Entries{{"at", "at()@:-2"}}));
    // Going from 2 to 3 arguments turns "max(,) :-3" into "max() :-2", and "gone" is dropped.
    QCOMPARE(source.getHxlFuncNames(), (Entries{{"max", "max() :-2"}}));
}

// An engine whose constants change between two reads: the refill lists each
// constant once, with its new value, and drops the one no longer reported.
void tst_ExpressionPopupsDataBase::changedConstantsAreReplaced()
{
    // Two rounds of one query and its reply. The reply alternates names and values, so the first
    // gives pi = 3.14 and old = 1, the second only pi with a new value.
    ScriptedPeer peer({">QURY", "<TROK pi,3.14,old,1", "<ENOK", ">QURY", "<TROK pi,3.1416", "<ENOK"});
    EngineInterfaceFixture api(peer.port());
    ExpressionPopupsDataBase source(api.engine);
    QCOMPARE(source.getConstants(), (Entries{{"old = 1", "old"}, {"pi = 3.14", "pi"}}));
    source.invalidateCache();
    QCOMPARE(source.getConstants(), (Entries{{"pi = 3.1416", "pi"}}));
    // One request per fill; a third would mean a list was read without need.
    QCOMPARE(peer.received(), (QStringList{"QURY expression constants", "QURY expression constants"}));
}

ZEL_TEST_MAIN(tst_ExpressionPopupsDataBase)
#include "tst_ExpressionPopupsDataBase.moc"
