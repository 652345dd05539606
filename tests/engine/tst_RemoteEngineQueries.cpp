#include "TestMain.h"

#include "CerrCapture.h"
#include "EngineInterfaceFixture.h"
#include "EngineProcess.h"
#include "ModalAnswerer.h"

#include <zel/KSLPath.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

#include <functional>

namespace {

// The tests depend on the oddities here. VECTOR 1 and 3 sit under /PART:wall while Vector 2 is
// top-level, which leaves a gap for the unique-name tests. "dup" names two children of one parent,
// "short" has one number instead of two, and myvar has no hybrid limits. Parameters marked NI,
// such as VarMin, come back from the internal queries, those marked SX from the ordinary ones.
const char* const s_model = R"([CATEGORIES]
variable;SCALAR VARIABLE,USER SCALAR VARIABLE
selectable;PART
[TYPE SCALAR VARIABLE]
VarMin=NI;0
VarMax=NI;0
HybridMin=NI;0
HybridMax=NI;0
[TYPE USER SCALAR VARIABLE]
VarMin=NI;0
VarMax=NI;0
[TYPE VECTOR]
Length=SX;1
Colour=SX;red
[KSL]
SCALAR VARIABLE:Pressure
  Base Units = Pa
  Boundary Values = Hybrid
  VarMin = 0
  VarMax = 100
  HybridMin = 10
  HybridMax = 90
END
USER SCALAR VARIABLE:myvar
  VarMin = -1
  VarMax = 1
END
PART:wall
  Local Variable Ranges = Pressure:inlet:1:2,Pressure:outlet:3:4,Pressure:short:5
  VECTOR:Vector 1
    Length = 2
    POINT:p
      X = 1
    END
  END
  VECTOR:Vector 3
    Length = 3
  END
END
VECTOR:Vector 2
  Length = 5
END
PART:twin
  VECTOR:dup
    Length = 1
  END
  POINT:dup
    X = 2
  END
END
)";

// Canned answers for the phrases the engine's tree cannot answer.
const char* const s_cannedAnswers = R"(query expression constants
pi,3.14159,e,2.71828
end
query expression built in functions
sin,1,atan2,2
end
query expression info, *
x,y
end
query results file count
3 files
end
query results file type, *
res
end
query results file domain list, *
Fluid,Solid
end
query results file config file list, *
a.cfg
end
query transient info,*
Case: run 1
0 0.1
END
0.2
Case:
0.3
end
query fluid list
Water, Air
end
query particle list
Sand
end
query solid list
end
query does file have units, *
true
end
query pregenerate highlight, *
True
end
query convert *
1,2,3
end
query is cylindrical initialized
true
end
query is turbo initialized
false
end
query database needs save
true
end
query simulation has name
false
end
query simulation needs backup
true
end
query all long names
Pressure,Velocity
end
query all short names
p,v
end
query nearest node for location and coordinates,*
42
end
query ksl object list for primitive, *
/PART:wall,/PART:wall/VECTOR:Vector 1
end
query ksl minimal object list for primitive, *
/PART:wall
end
)";

// The stand-in engine with the model above, tracing every frame.
struct Engine : TracedEngine
{
    // The scenario goes after the canned answers, so a test can add rules such as "on ksl >slow"
    // and still get the common replies.
    explicit Engine(const QString& scenario = QString())
        : TracedEngine(s_model, (QString::fromLatin1(s_cannedAnswers) + scenario).toUtf8())
    {
    }
};

// The joined overloads flatten a result into one string, so that operations with different return
// types fit the same table and a mismatch prints readably. This one keeps the order of the items.
QString joined(const std::vector<QString>& items)
{
    QStringList list;
    for (const QString& item : items)
        list << item;
    return list.join(QLatin1Char('|'));
}

// Entries come out in the map's order, by name, not in the order of the answer:
// "pi,3.14159,e,2.71828" gives "e=2.71828|pi=3.14159".
QString joined(const ParamMap& map)
{
    QStringList list;
    for (const auto& [name, value] : map)
        list << name + QLatin1Char('=') + value;
    return list.join(QLatin1Char('|'));
}

// The requests that create or change objects, or ask for a type's parameters.
QStringList objectRequests(const QStringList& requests)
{
    // Keeps the order of the trace and drops the rest, such as the requests that load the cache,
    // so a test can compare the creating and changing requests by position.
    QStringList result;
    for (const QString& request : requests)
        if (request.startsWith("SKSL") || request.startsWith("QURY object parameters for a type"))
            result << request;
    return result;
}

// Lets yes/no operations share the text result column of QueryRow.
QString joined(bool value)
{
    return QLatin1String(value ? "true" : "false");
}

// A vector keeps the order of the answer, so "sin,1,atan2,2" gives "sin/1|atan2/2" without
// sorting.
QString joined(const std::vector<std::pair<QString, int>>& pairs)
{
    QStringList list;
    for (const auto& [name, count] : pairs)
        list << name + QLatin1Char('/') + QString::number(count);
    return list.join(QLatin1Char('|'));
}

// The brackets make spaces in a case name visible: "Case: run 1" followed by "0 0.1" gives "[ run
// 1]:0 0.1", with the space after the colon kept.
QString joined(const std::map<QString, QStringList>& cases)
{
    QStringList list;
    for (const auto& [name, lines] : cases)
        list << QLatin1Char('[') + name + QLatin1String("]:") + lines.join(QLatin1Char(';'));
    return list.join(QLatin1Char('|'));
}

// Full paths are compared, so two objects of the same name under different parents or types stay
// distinct.
QString joined(const std::vector<zel::KSLPath>& paths)
{
    QStringList list;
    for (const zel::KSLPath& path : paths)
        list << QString::fromStdString(path.getFullPath());
    return list.join(QLatin1Char('|'));
}

// One call to check: the operation runs on the connected interface, the payload is the request
// expected after "QURY ", and the result is the flattened return value.
struct QueryRow
{
    // Used only in failure messages, to tell which row of the table went wrong.
    const char* name;
    std::function<QString(RemoteEngineInterface*)> operation;
    QString payload; // empty: nothing is sent
    QString result;
};

} // namespace

// Each test function starts its own engine and connection, so no model change or busy state
// carries over from one to the next.
class tst_RemoteEngineQueries : public QObject
{
    Q_OBJECT

private slots:
    void queryPhrasesAndAnswers();
    void parametersInEachUnits();
    void answersFromTheCache();
    void variableRanges();
    void busyEngineRefusesQuery();
    // Kept apart from the refusing case because it changes the process environment.
    void busyEngineWaitedForWhenAsked();
    void uniqueNames();
    void uniqueNamesUnderBusyEngine();
    void createAndModifyObjects();
    // Qt Test pairs this with the function of the same name without "_data" and runs that function
    // once for each row added here.
    void uncheckedValueIsACallersFault_data();
    void uncheckedValueIsACallersFault();
};

// Runs each operation once and checks both directions: the exact phrase sent and the value read
// from the reply.
void tst_RemoteEngineQueries::queryPhrasesAndAnswers()
{
    Engine engine;
    QVERIFY2(engine.started, qPrintable(engine.process.errorText()));
    // Declared after the engine, so it is destroyed first, while the engine object still exists.
    // The same order is used in the other tests.
    EngineInterfaceFixture f(engine.process.port());
    using R = RemoteEngineInterface*;
    // The two primitive rows capture this by reference, so it has to outlive the table.
    const auto primitive = zel::KSLPath("/PART:wall");
    // Several rows fix a rule of reading or writing. "3 files" is not a plain number and counts as
    // 0, and "True" does not match "true". The coordinate conversions send their second argument
    // first. Node coordinates are written with six significant digits, so 0.1234567 becomes
    // 0.123457 and 1e7 becomes 1e+07, and two coordinates instead of three send nothing. In the
    // transient info, the 0.2 after END and the 0.3 under a nameless case are left out.
    const QueryRow rows[] = {
        {"constants", [](R e) { return joined(e->getExpressionConstants()); },
         "expression constants", "e=2.71828|pi=3.14159"},
        {"built-in functions", [](R e) { return joined(e->getExpressionBuiltInFunctions()); },
         "expression built in functions", "sin/1|atan2/2"},
        {"expression info", [](R e) { return e->getExpressionInfo("f").join('|'); }, "expression info, f", "x|y"},
        {"evaluate", [](R e) { return e->evaluateExpression("1+2*3"); }, "evaluate expression,1+2*3", "7"},
        {"colour maps", [](R e) { return e->getColourMapNames().join('|'); }, "colour map names", ""},
        {"working directory", [](R e) { return e->getEngineWorkingDirectory(); }, "engine working directory",
         QDir::currentPath()},
        {"results file count not a number", [](R e) { return QString::number(e->getResFileCount()); },
         "results file count", "0"},
        {"results file type", [](R e) { return e->getResFileType("a.res"); }, "results file type, a.res", "res"},
        {"domain list", [](R e) { return e->getResFileDomainList("a.res", "2"); },
         "results file domain list, a.res, 2", "Fluid,Solid"},
        {"config file list", [](R e) { return e->getResFileConfigFileList("a.res", "b"); },
         "results file config file list, a.res, b", "a.cfg"},
        {"transient info", [](R e) { return joined(e->getResFileTransInfo("t.res")); },
         "transient info,t.res", "[ run 1]:0 0.1"},
        {"fluids", [](R e) { return e->getFluids().join('|'); }, "fluid list", "Water|Air"},
        {"particles", [](R e) { return e->getParticles().join('|'); }, "particle list", "Sand"},
        {"solids empty", [](R e) { return QString::number(e->getSolids().size()); }, "solid list", "0"},
        {"file has units", [](R e) { return joined(e->doesFileHaveUnits("a", "b")); }, "does file have units, a, b",
         "true"},
        {"True is not true", [](R e) { return joined(e->pregenerateHighlight("a", "b")); },
         "pregenerate highlight, a, b", "false"},
        {"MTS to XYZ", [](R e) { return e->convertMTSToXYZ("first", "second"); },
         "convert MTS to XYZ, second, first", "1,2,3"},
        {"XYZ to MTS", [](R e) { return e->convertXYZToMTS("f", "s"); }, "convert XYZ to MTS, s, f", "1,2,3"},
        {"ATR to XYZ", [](R e) { return e->convertATRToXYZ("f", "s"); }, "convert ATR to XYZ, s, f", "1,2,3"},
        {"XYZ to ATR", [](R e) { return e->convertXYZToATR("f", "s"); }, "convert XYZ to ATR, s, f", "1,2,3"},
        {"XYZ to NMTS", [](R e) { return e->convertXYZToNMTS("f", "s"); }, "convert XYZ to NMTS, s, f", "1,2,3"},
        {"NMTS to XYZ", [](R e) { return e->convertNMTSToXYZ("f", "s"); }, "convert NMTS to XYZ, s, f", "1,2,3"},
        {"cylindrical", [](R e) { return joined(e->isTurboInitialized(true)); }, "is cylindrical initialized", "true"},
        {"turbo", [](R e) { return joined(e->isTurboInitialized(false)); }, "is turbo initialized", "false"},
        {"needs save", [](R e) { return joined(e->doesDBNeedSave()); }, "database needs save", "true"},
        {"has name", [](R e) { return joined(e->doesSimHaveName()); }, "simulation has name", "false"},
        {"needs backup", [](R e) { return joined(e->doesSimNeedBackup()); }, "simulation needs backup", "true"},
        {"long names", [](R e) { return e->getLongVariablesNames(); }, "all long names", "Pressure,Velocity"},
        {"short names", [](R e) { return e->getShortVariablesNames(); }, "all short names", "p,v"},
        {"nearest node", [](R e) { return e->getGtmNearestNode("wall", {1.0f, 0.1234567f, 1e7f}); },
         "nearest node for location and coordinates,wall, 1,0.123457,1e+07", "42"},
        {"nearest node needs three values", [](R e) { return e->getGtmNearestNode("wall", {1.0f, 2.0f}); }, "", ""},
        {"primitive objects", [&](R e) { return joined(e->getKSLObjectsForPrimitive(primitive, false)); },
         "ksl object list for primitive, /PART:wall", "/PART:wall|/PART:wall/VECTOR:Vector 1"},
        {"minimal primitive objects",
         [&](R e) { return QString::number(e->getKSLObjectsForPrimitive(primitive, true).size()); },
         "ksl minimal object list for primitive, /PART:wall", "1"},
        {"type parameters", [](R e) { return joined(e->getParamsForObjectType("VECTOR")); },
         "object parameters for a type,VECTOR,User", "Colour=red|Length=1"},
    };
    for (const QueryRow& row : rows) {
        // The number of requests traced so far is the index of the first one this row can cause.
        const int before = engine.requests().size();
        const QString result = row.operation(f.engine);
        // QVERIFY2 is used instead of QCOMPARE so that the message can carry the name of the row.
        // It leaves the function at the first failing row.
        QVERIFY2(result == row.result, qPrintable(QString("%1: got '%2'").arg(row.name, result)));
        // A row without payload expects no request, so the joined text must then be empty.
        const QString sent = engine.requestsAfter(before, row.payload.isEmpty() ? 0 : 1).join('|');
        const QString expected = row.payload.isEmpty() ? QString() : "QURY " + row.payload;
        QVERIFY2(sent == expected, qPrintable(QString("%1: sent '%2'").arg(row.name, sent)));
    }
}

// Preferred and Base are answered by the engine on each call, while Cache reads the interface's
// own copy of the model. The values agree here, so the traced requests are what tells the routes
// apart.
void tst_RemoteEngineQueries::parametersInEachUnits()
{
    Engine engine;
    QVERIFY2(engine.started, qPrintable(engine.process.errorText()));
    EngineInterfaceFixture f(engine.process.port());
    using R = RemoteEngineInterface*;
    const QString vector1 = QStringLiteral("/PART:wall/VECTOR:Vector 1");
    // Ordinary and internal parameters are separate queries: Pressure's Base Units appears in the
    // first kind only, its VarMin in the second only. Objects are addressed either by name or by
    // full path, and the phrase differs accordingly.
    const QueryRow engineRows[] = {
        {"preferred", [](R e) { return joined(e->getObjectParams("Pressure", EngineInterface::Preferred)); },
         "object parameters,Pressure,Preferred", "Base Units=Pa|Boundary Values=Hybrid"},
        {"base", [](R e) { return joined(e->getObjectParams("Pressure", EngineInterface::Base)); },
         "object parameters,Pressure,Base", "Base Units=Pa|Boundary Values=Hybrid"},
        {"by path", [&](R e) { return joined(e->getObjectParamsByPath(vector1, EngineInterface::Base)); },
         "object parameters by path,/PART:wall/VECTOR:Vector 1,Base", "Colour=red|Length=2"},
        {"internal", [](R e) { return joined(e->getObjectInternalParams("Pressure", EngineInterface::Preferred)); },
         "object internal parameters,Pressure,Preferred", "HybridMax=90|HybridMin=10|VarMax=100|VarMin=0"},
        {"internal by path",
         [](R e) { return joined(e->getObjectInternalParamsByPath("/USER SCALAR VARIABLE:myvar", EngineInterface::Base)); },
         "object internal parameters by path,/USER SCALAR VARIABLE:myvar,Base", "VarMax=1|VarMin=-1"},
    };
    for (const QueryRow& row : engineRows) {
        const int before = engine.requests().size();
        const QString result = row.operation(f.engine);
        QVERIFY2(result == row.result, qPrintable(QString("%1: got '%2'").arg(row.name, result)));
        const QString sent = engine.requestsAfter(before, 1).join('|');
        QVERIFY2(sent == "QURY " + row.payload, qPrintable(QString("%1: sent '%2'").arg(row.name, sent)));
    }

    // From the cache: built once, then nothing more is asked.
    QCOMPARE(joined(f.engine->getObjectParams("Pressure", EngineInterface::Cache)),
             QStringLiteral("Base Units=Pa|Boundary Values=Hybrid"));
    // The 5 is the number of rows above, each of which sent one request, so index 5 is the first
    // request caused by the cache. Adding a row to engineRows means raising it.
    QCOMPARE(engine.requestsAfter(5, 2), (QStringList{"QURY object types for all categories", "CHNG 0"}));
    // Taken after the cache is built; the checks for silence and for the base-unit requests below
    // both count from here.
    const int before = engine.requests().size();
    QCOMPARE(joined(f.engine->getObjectInternalParams("Pressure", EngineInterface::Cache)),
             QStringLiteral("HybridMax=90|HybridMin=10|VarMax=100|VarMin=0"));
    QCOMPARE(joined(f.engine->getObjectParamsByPath(vector1, EngineInterface::Cache)), QStringLiteral("Colour=red|Length=2"));
    QVERIFY(f.engine->getObjectParams("Vector 1", EngineInterface::Cache).empty()); // not top-level
    QCOMPARE(f.engine->getObjectParamValue("Pressure", "VarMin"), QStringLiteral("0")); // internal
    QCOMPARE(f.engine->getObjectParamValue("Pressure", "Base Units"), QStringLiteral("Pa"));
    // An unknown parameter reads as empty text. QCOMPARE treats a null and an empty QString as
    // equal, so this does not tell the two apart.
    QCOMPARE(f.engine->getObjectParamValue("Pressure", "Nothing"), QString());

    // Every descendant, each with its external and internal parameters merged.
    const ParamCollection all = f.engine->getParameters("/PART:wall", EngineInterface::Cache, true);
    // Collected in the order of the collection, so the comparison below also fixes that an object
    // comes before its descendants.
    QStringList paths;
    for (const auto& entry : all)
        paths << entry.first;
    QCOMPARE(paths, (QStringList{"/PART:wall", vector1, vector1 + "/POINT:p", "/PART:wall/VECTOR:Vector 3"}));
    QCOMPARE(joined(all.at(vector1 + "/POINT:p")), QStringLiteral("X=1"));
    // With the last argument false the descendants are left out and the object itself remains.
    QCOMPARE(f.engine->getParameters("/PART:wall", EngineInterface::Cache, false).size(), std::size_t(1));
    // The two ordinary and the four internal parameters of Pressure arrive together in one map.
    QCOMPARE(joined(f.engine->getParameters("/SCALAR VARIABLE:Pressure", EngineInterface::Cache, false)
                        .at("/SCALAR VARIABLE:Pressure")),
             QStringLiteral("Base Units=Pa|Boundary Values=Hybrid|HybridMax=90|HybridMin=10|VarMax=100|VarMin=0"));
    // That nothing was sent cannot be waited for, so a sentinel request is sent and whatever was
    // traced before it is returned. The sentinel itself takes one place in the trace, hence
    // "before + 1" below.
    QCOMPARE(requestsBeforeSentinel(engine, f.engine, before), QStringList());

    // In base units each object is asked for twice, descendants after the object.
    QCOMPARE(f.engine->getParameters(vector1, EngineInterface::Base, true).size(), std::size_t(2));
    QCOMPARE(engine.requestsAfter(before + 1, 4), // after the sentinel
             (QStringList{"QURY object parameters by path," + vector1 + ",Base",
                          "QURY object internal parameters by path," + vector1 + ",Base",
                          "QURY object parameters by path," + vector1 + "/POINT:p,Base",
                          "QURY object internal parameters by path," + vector1 + "/POINT:p,Base"}));
}

// One call loads the model; the rest of the test must then be answered without a further request,
// which the last line checks.
void tst_RemoteEngineQueries::answersFromTheCache()
{
    Engine engine;
    QVERIFY2(engine.started, qPrintable(engine.process.errorText()));
    EngineInterfaceFixture f(engine.process.port());
    RemoteEngineInterface* e = f.engine;

    // The first question about the model triggers the loading, so it has to come before the check
    // of the two requests.
    QCOMPARE(e->getCategories(), (std::set<QString>{"selectable", "variable"}));
    QCOMPARE(engine.requestsAfter(0, 2), (QStringList{"QURY object types for all categories", "CHNG 0"}));
    QCOMPARE(e->getTypesByCategory("variable"), (std::set<QString>{"SCALAR VARIABLE", "USER SCALAR VARIABLE"}));
    QVERIFY(e->doesObjectExist("/PART:wall/VECTOR:Vector 1"));
    // A path is matched as a whole: a Vector 2 exists, but at the top level and not under wall.
    QVERIFY(!e->doesObjectExist("/PART:wall/VECTOR:Vector 2"));
    QVERIFY(e->isParameterKnown("/PART:wall/VECTOR:Vector 1", "Length"));
    // X belongs to the child p; parameters of a child do not count as those of its parent.
    QVERIFY(!e->doesParamExist("/PART:wall/VECTOR:Vector 1", "X"));
    QVERIFY(e->doesObjectExistByName("Vector 2"));
    QVERIFY(!e->doesObjectExistByName("Vector 1")); // not top-level

    // Descendants of all depths are listed, p included, but not the parent itself.
    QCOMPARE(joined(e->getObjectsByParent("/PART:wall")),
             QStringLiteral("/PART:wall/VECTOR:Vector 1|/PART:wall/VECTOR:Vector 1/POINT:p|/PART:wall/VECTOR:Vector 3"));
    // Names follow the order of the full paths, so a child comes right after its parent. They are
    // not made unique: "dup" appears once for the POINT and once for the VECTOR.
    QCOMPARE(joined(e->getAllObjectNames()),
             QStringLiteral("twin|dup|dup|wall|Vector 1|p|Vector 3|Pressure|myvar|Vector 2"));
    // Asking by type alone sees top-level objects only, hence one name, whereas the paths by type
    // below cover the whole tree and find four.
    QCOMPARE(joined(e->getObjectsByType("VECTOR")), QStringLiteral("Vector 2"));
    QCOMPARE(e->countObjectsByType("VECTOR"), 1);
    QCOMPARE(joined(e->getObjectPathsByType("VECTOR")),
             QStringLiteral("/PART:twin/VECTOR:dup|/PART:wall/VECTOR:Vector 1|/PART:wall/VECTOR:Vector 3|/VECTOR:Vector 2"));
    // Here the parent limits the search, so the top-level Vector 2 is missing.
    QCOMPARE(joined(e->getObjectsByTypeAndPath("VECTOR", "/PART:wall")), QStringLiteral("Vector 1|Vector 3"));
    QCOMPARE(e->countObjectsByTypeAndPath("VECTOR", "/PART:wall"), 2);
    QCOMPARE(joined(e->getObjectPathsByCategory("variable")),
             QStringLiteral("/SCALAR VARIABLE:Pressure|/USER SCALAR VARIABLE:myvar"));
    // Entries are pairs of type and name, since a category can span several types.
    QCOMPARE(e->getObjectsByCategory("selectable"),
             (std::set<std::pair<QString, QString>>{{"PART", "twin"}, {"PART", "wall"}}));
    QVERIFY(e->isObjectInCategory("/PART:wall", "selectable"));
    QVERIFY(!e->isObjectInCategory("/PART:wall", "variable"));
    // Maps the path of each object that has the parameter to its value; objects without X are
    // absent instead of being listed with an empty value.
    QCOMPARE(e->getParamForAllObjects("X"), (ParamMap{{"/PART:twin/POINT:dup", "2"}, {"/PART:wall/VECTOR:Vector 1/POINT:p", "1"}}));

    QCOMPARE(e->getObjectPathByName("Vector 3", "/PART:wall"), QStringLiteral("/PART:wall/VECTOR:Vector 3"));
    QCOMPARE(e->getObjectPathByName("dup", "/PART:twin"), QString()); // two children of that name
    // Text that is already a path is returned unchanged, without a check that the object exists.
    QCOMPARE(e->getObjectPathByName("/NO:such", ""), QStringLiteral("/NO:such"));
    // Where the single lookup gives up on an ambiguous name, this one returns both matches.
    QCOMPARE(joined(e->getAllObjectPathsByName("dup")), QStringLiteral("/PART:twin/POINT:dup|/PART:twin/VECTOR:dup"));
    QCOMPARE(e->getObjectParamValueByPath("/VECTOR:Vector 2", "Length"), QStringLiteral("5"));
    QCOMPARE(e->safeGetObjectParamValueByPath("/VECTOR:Vector 2", "Length"), QStringLiteral("5"));
    // The external form holds only ordinary parameters, so the internal VarMin must not appear in
    // it.
    const QString state = e->getObjectExternalKSL("/SCALAR VARIABLE:Pressure");
    QVERIFY2(state.contains("Base Units = Pa") && !state.contains("VarMin"), qPrintable(state));
    QString hostName = "old";
    QVERIFY(!e->isKSLParamParameterized("/VECTOR:Vector 2/Length", hostName));
    // Counting starts at 2 because the first two requests loaded the cache. A request from any of
    // the calls since would show up here.
    QCOMPARE(requestsBeforeSentinel(engine, f.engine, 2), QStringList());
}

void tst_RemoteEngineQueries::variableRanges()
{
    Engine engine;
    QVERIFY2(engine.started, qPrintable(engine.process.errorText()));
    EngineInterfaceFixture f(engine.process.port());
    using Range = std::pair<QString, QString>;
    RemoteEngineInterface* e = f.engine;
    // An empty second argument lets the object's own "Boundary Values" decide: Pressure says
    // Hybrid, so HybridMin and HybridMax are returned and not 0 and 100.
    QCOMPARE(e->getVariableRange("Pressure", ""), Range("10", "90")); // "Boundary Values" is "Hybrid"
    QCOMPARE(e->getVariableRange("/SCALAR VARIABLE:Pressure", ""), Range("10", "90"));
    // A kind given by the caller wins over the one stored in the object.
    QCOMPARE(e->getVariableRange("Pressure", "Normal"), Range("0", "100"));
    // Without a "Boundary Values" entry the plain VarMin and VarMax are used.
    QCOMPARE(e->getVariableRange("myvar", ""), Range("-1", "1"));
    // The variable exists but has no hybrid limits; both ends are empty, the same answer as for an
    // unknown variable.
    QCOMPARE(e->getVariableRange("myvar", "Hybrid"), Range("", ""));
    QCOMPARE(e->getVariableRange("none", ""), Range("", ""));

    // Preset to a recognisable value, to show whether a call has written to them.
    QString min = "old", max = "old", units = "old";
    // Picks "Pressure:outlet:3:4" from wall's "Local Variable Ranges". The units are not part of
    // that entry; they match the variable's Base Units.
    QVERIFY(e->getLocalRangeForVariable("wall", "Pressure", "outlet", min, max, units));
    QCOMPARE(QStringList({min, max, units}), QStringList({"3", "4", "Pa"}));
    // With an empty location the entry for inlet, the first one for Pressure, is used.
    QVERIFY(e->getLocalRangeForVariable("/PART:wall", "Pressure", "", min, max, units));
    QCOMPARE(QStringList({min, max, units}), QStringList({"1", "2", "Pa"}));
    // Reset after the successful calls, because the failing calls below must leave all three
    // untouched.
    min = max = units = "old";
    // "Pressure:short:5" has a minimum but no maximum, so the entry is refused as a whole.
    QVERIFY(!e->getLocalRangeForVariable("wall", "Pressure", "short", min, max, units));
    QVERIFY(!e->getLocalRangeForVariable("dup", "Pressure", "", min, max, units)); // no top-level "dup"
    QVERIFY(!e->getLocalRangeForVariable("wall", "Velocity", "", min, max, units));
    QCOMPARE(QStringList({min, max, units}), QStringList({"old", "old", "old"}));
}

// A query sent to a working engine is given up after a short wait, reported in a dialog and
// answered with empty text.
void tst_RemoteEngineQueries::busyEngineRefusesQuery()
{
    // The slow command outlasts the test, so every query below meets a busy
    // engine however long a loaded machine takes over them.
    Engine engine(QStringLiteral("on ksl >slow\n  wait %1\nend\n").arg(ChildRun::defaultTimeoutMs()));
    QVERIFY2(engine.started, qPrintable(engine.process.errorText()));
    EngineInterfaceFixture f(engine.process.port());
    f.engine->sendKSL(">slow\n");
    // The rest of the test means nothing unless the slow command has really made the engine busy.
    QVERIFY(f.engine->isProcessing());

    // Set up before the query, because the dialog opens during the call and has to be answered for
    // the call to return.
    ModalAnswerer answer("expectation failed", ModalAnswerer::clickButton("continue button"));
    QElapsedTimer clock;
    clock.start();
    QCOMPARE(f.engine->evaluateExpression("1+1"), QString());
    // Gives up after its one-second wait, with the engine still busy.
    QVERIFY2(clock.elapsed() >= 950, qPrintable(QString::number(clock.elapsed())));
    QVERIFY(f.engine->isProcessing());
    QVERIFY(answer.answered());
    QCOMPARE(answer.windowTitle(), QStringLiteral("Query Failed"));
    QCOMPARE(answer.text(), QStringLiteral("The query 'evaluate expression,1+1' could not be processed as the engine "
                                           "is busy.\nIf after continuing you experience unexpected behaviour please "
                                           "report this failure."));
    // Without showError nothing is shown, and the empty answer reads as each operation's empty form.
    {
        // Each block has its own answerer, so answered() speaks of that one call and not of an
        // earlier dialog.
        ModalAnswerer none("expectation failed", ModalAnswerer::clickButton("continue button"), 1500);
        QCOMPARE(f.engine->sendQuery("fluid list", false), QString());
        QVERIFY(!none.answered());
    }
    {
        ModalAnswerer next("expectation failed", ModalAnswerer::clickButton("continue button"));
        // The canned answer to this query is "true", so false can only come from the refusal.
        QVERIFY(!f.engine->doesDBNeedSave());
        QVERIFY(next.answered());
    }
    {
        ModalAnswerer next("expectation failed", ModalAnswerer::clickButton("continue button"));
        QVERIFY(f.engine->getExpressionConstants().empty());
        QVERIFY(next.answered());
    }
    QVERIFY(f.engine->isProcessing());
    // The refused queries must not reach the engine late either: the trace may hold the slow
    // command but no QURY.
    for (const QString& request : engine.requests())
        QVERIFY2(!request.startsWith("QURY"), qPrintable(request));
}

// With the environment variable set, the same situation ends in a real answer: the query is held
// back until the engine is free.
void tst_RemoteEngineQueries::busyEngineWaitedForWhenAsked()
{
    // Setting an environment variable affects the whole process, so the test runs in a child where
    // the other tests cannot see it.
    ZEL_RUN_IN_CHILD();
    // Set before the interface is created, so that it is in place whenever the interface reads it.
    qputenv("ZEL_SENDQUERY_WAIT_FOR_ENGINE", "1");
    // 1800 ms is longer than the one second after which a query is normally refused, so an answer
    // here proves that the wait was extended.
    Engine engine("on ksl >slow\n  wait 1800\nend\n");
    QVERIFY2(engine.started, qPrintable(engine.process.errorText()));
    EngineInterfaceFixture f(engine.process.port());
    f.engine->sendKSL(">slow\n");
    ModalAnswerer answer("expectation failed", ModalAnswerer::clickButton("continue button"), 3000);
    QElapsedTimer clock;
    clock.start();
    QCOMPARE(f.engine->evaluateExpression("1+1"), QStringLiteral("2"));
    // The clock starts only after the slow command was sent, so the limit is set 300 ms below its
    // 1800 ms.
    QVERIFY2(clock.elapsed() >= 1500, qPrintable(QString::number(clock.elapsed())));
    QVERIFY(!answer.answered());
    QTRY_VERIFY(engine.requests().contains(QStringLiteral("QURY evaluate expression,1+1")));
}

// The lowest free number is chosen, so gaps are filled; which objects count as taken depends on
// the parent given.
void tst_RemoteEngineQueries::uniqueNames()
{
    Engine engine;
    QVERIFY2(engine.started, qPrintable(engine.process.errorText()));
    EngineInterfaceFixture f(engine.process.port());
    // The signal tells that the cache has taken in a change. Tests wait for it before they read
    // new values back.
    QSignalSpy updates(f.engine, &RemoteEngineInterface::updateObjectLists);
    RemoteEngineInterface* e = f.engine;

    // Under a parent only its own objects count: "Vector 1" and "Vector 3" are taken there.
    QCOMPARE(e->getUniqueObjectName("VECTOR", "/PART:wall"), QStringLiteral("Vector 2"));
    // Without a parent, vectors at any depth count: 1 and 3 under wall and the top-level 2 are
    // taken, which leaves 4.
    QCOMPARE(e->getUniqueObjectName("VECTOR", ""), QStringLiteral("Vector 4"));
    // The base name is the type in title case. The existing myvar does not follow that pattern, so
    // numbering starts at 1.
    QCOMPARE(e->getUniqueObjectName("USER SCALAR VARIABLE", ""), QStringLiteral("User Scalar Variable 1"));
    // An idle engine has nothing on its way: a name not used stays free.
    QCOMPARE(e->getUniqueObjectName("VECTOR", "/PART:wall"), QStringLiteral("Vector 2"));

    const int before = engine.requests().size();
    // The path is returned as soon as the command is sent; the object itself is readable only
    // after the update awaited below.
    QCOMPARE(e->createNewObjectWithValues("VECTOR", {"Length"}, {"7"}, "/PART:wall"),
             QStringLiteral("/PART:wall/VECTOR:Vector 2"));
    QTRY_COMPARE(updates.count(), 1);
    const QStringList sent = objectRequests(engine.requestsAfter(before, 2));
    // value() gives empty text for a missing entry, so too few requests make the comparison fail
    // instead of reading past the end of the list.
    QCOMPARE(sent.value(0), QStringLiteral("QURY object parameters for a type,VECTOR,User"));
    // The type's defaults are merged with the given values: Colour = red comes from the type,
    // while the 7 replaces the default Length of 1. The parent is written as an enclosing block.
    // Line breaks appear as "\n" because the trace escapes them.
    QCOMPARE(sent.value(1), QStringLiteral("SKSL PART:wall\\n  VECTOR:Vector 2\\n    Colour = red\\n    Length = 7\\n"
                                           "  END\\nEND\\n"));
    QCOMPARE(e->getObjectParamValueByPath("/PART:wall/VECTOR:Vector 2", "Length"), QStringLiteral("7"));
    // Now 1, 2 and 3 are all taken under wall, so the gap is closed and 4 is next.
    QCOMPARE(e->getUniqueObjectName("VECTOR", "/PART:wall"), QStringLiteral("Vector 4"));
}

// Two objects created while the engine works: the cache cannot show the first
// when the second is named, and still they get different names.
void tst_RemoteEngineQueries::uniqueNamesUnderBusyEngine()
{
    // Busy through both one-second refusals, until the test lets it go on.
    QTemporaryDir gate;
    // The slow command ends when this file appears, so the test decides how long the engine stays
    // busy instead of relying on a fixed time.
    const QString goOn = gate.filePath(QStringLiteral("go on"));
    Engine engine("on ksl >slow\n  waitfor " + goOn + "\nend\n");
    QVERIFY2(engine.started, qPrintable(engine.process.errorText()));
    EngineInterfaceFixture f(engine.process.port());
    QSignalSpy updates(f.engine, &RemoteEngineInterface::updateObjectLists);
    RemoteEngineInterface* e = f.engine;
    QVERIFY(e->doesObjectExist("/PART:wall")); // the cache exists before the engine is busy
    e->sendKSL(">slow\n");

    QStringList paths;
    // The first pass takes the gap at 2. The second must skip that 2, which is still on its way,
    // and the existing 3, and so gets 4.
    for (int i = 0; i < 2; ++i) {
        // The type's defaults cannot be asked for while the engine works.
        ModalAnswerer answer("expectation failed", ModalAnswerer::clickButton("continue button"));
        // The loop index becomes the Length, so each object can be recognised when the values are
        // read back.
        paths << e->createNewObjectWithValues("VECTOR", {"Length"}, {QString::number(i)}, "/PART:wall");
        QVERIFY(answer.answered());
    }
    // Confirms that both names were chosen while the engine was still working, and not from a
    // cache that had been refreshed in between.
    QVERIFY(e->isProcessing());
    QCOMPARE(paths, (QStringList{"/PART:wall/VECTOR:Vector 2", "/PART:wall/VECTOR:Vector 4"}));
    // Without a parent every object counts, and those on their way too.
    QCOMPARE(e->getUniqueObjectName("VECTOR", ""), QStringLiteral("Vector 5"));

    // Creating the empty file is enough. The temporary QFile closes it again at the end of the
    // statement.
    QVERIFY(QFile(goOn).open(QIODevice::WriteOnly));
    // The values are read right after the first update, so the cache must hold both new objects by
    // then.
    QTRY_COMPARE_WITH_TIMEOUT(updates.count(), 1, 15000);
    QCOMPARE(e->getObjectParamValueByPath(paths[0], "Length"), QStringLiteral("0"));
    QCOMPARE(e->getObjectParamValueByPath(paths[1], "Length"), QStringLiteral("1"));
    // The names now come from the cache itself: 1 to 4 are taken under wall.
    QCOMPARE(e->getUniqueObjectName("VECTOR", "/PART:wall"), QStringLiteral("Vector 5"));
}

// Covers creation under a name chosen by the caller, a change to an existing object, and the calls
// that must send nothing.
void tst_RemoteEngineQueries::createAndModifyObjects()
{
    Engine engine;
    QVERIFY2(engine.started, qPrintable(engine.process.errorText()));
    EngineInterfaceFixture f(engine.process.port());
    QSignalSpy updates(f.engine, &RemoteEngineInterface::updateObjectLists);
    RemoteEngineInterface* e = f.engine;

    // The last part of the path supplies the type and the name, the part before it the enclosing
    // object.
    QCOMPARE(e->createNewNamedObjectWithValues("/PART:wall/VECTOR:Mine", {"Length"}, {"9"}),
             QStringLiteral("/PART:wall/VECTOR:Mine"));
    QTRY_COMPARE(updates.count(), 1);
    // Reads the trace from its start, where requests for loading the cache can also appear; the
    // filter keeps them out of the comparison.
    QCOMPARE(objectRequests(engine.requestsAfter(0, 2)),
             (QStringList{"QURY object parameters for a type,VECTOR,User",
                          "SKSL PART:wall\\n  VECTOR:Mine\\n    Colour = red\\n    Length = 9\\n  END\\nEND\\n"}));

    int before = engine.requests().size();
    // A change writes just the parameters given, without merging in the type's defaults as
    // creation does.
    e->modifyObjectWithValues("/VECTOR:Vector 2", {"Colour", "Length"}, {"blue", "6"});
    QTRY_COMPARE(updates.count(), 2);
    QCOMPARE(objectRequests(engine.requestsAfter(before, 1)).value(0),
             QStringLiteral("SKSL VECTOR:Vector 2\\n  Colour = blue\\n  Length = 6\\nEND\\n"));
    QCOMPARE(e->getObjectParamValueByPath("/VECTOR:Vector 2", "Colour"), QStringLiteral("blue"));

    before = engine.requests().size();
    // Changing an object that does not exist must not create it, so no command may follow.
    e->modifyObjectWithValues("/VECTOR:Absent", {"Colour"}, {"blue"});
    {
        CerrCapture err;
        // Names and values are paired by position. The three calls here differ in length as 2 to
        // 1, 1 to 0 and 0 to 1, and each must print the same error once.
        QCOMPARE(e->createNewObjectWithValues("VECTOR", {"Length", "Colour"}, {"1"}, ""), QString());
        QCOMPARE(e->createNewNamedObjectWithValues("/VECTOR:x", {"Length"}, {}), QString());
        e->modifyObjectWithValues("/VECTOR:Vector 2", {}, {"1"});
        QCOMPARE(QString::fromStdString(err.text()),
                 QString("Error - params to set names and values have different sizes\n").repeated(3));
    }
    // Covers the change to the absent object as well as the three mismatched calls.
    QCOMPARE(objectRequests(requestsBeforeSentinel(engine, e, before)), QStringList());
    QVERIFY(!e->doesObjectExist("/VECTOR:Absent"));
}

using ObjectCall = std::function<QString(RemoteEngineInterface&)>;
// Lets Qt Test store the callable in a data column and hand it back through QFETCH.
Q_DECLARE_METATYPE(ObjectCall)

void tst_RemoteEngineQueries::uncheckedValueIsACallersFault_data()
{
    // The first column holds the call to make, the second a part of the error text that names the
    // function and the argument at fault.
    QTest::addColumn<ObjectCall>("call");
    QTest::addColumn<QString>("report");
    QTest::newRow("a new object's value") << ObjectCall([](RemoteEngineInterface& e) {
        // The line break would end the Length line, and the rest would be read as a command of its
        // own that deletes Vector 2.
        return e.createNewObjectWithValues("VECTOR", {"Length"}, {"7\n> delete /VECTOR:Vector 2"}, "/PART:wall");
    }) << "reached RemoteEngineInterface::createNewObjectWithValues, which sent nothing: The value of Length";
    QTest::newRow("a named object's path") << ObjectCall([](RemoteEngineInterface& e) {
        // A tab in the object's name is refused too, not just a line break.
        return e.createNewNamedObjectWithValues("/PART:wall/VECTOR:Mi\tne", {"Length"}, {"9"});
    }) << "reached RemoteEngineInterface::createNewNamedObjectWithValues, which sent nothing: The object path";
    QTest::newRow("a changed parameter's name") << ObjectCall([](RemoteEngineInterface& e) {
        // U+2028 is Unicode's line separator, so the check has to cover more than the ASCII
        // control characters. The function returns nothing, so the lambda supplies the empty
        // string that the common check expects.
        e.modifyObjectWithValues("/VECTOR:Vector 2", {QString::fromUtf8("Col\u2028our")}, {"blue"});
        return QString();
    }) << "reached RemoteEngineInterface::modifyObjectWithValues, which sent nothing: The parameter name";
}

// The object functions take their values as text and make them before they
// write the object: one its command cannot carry, which the caller should
// have refused, is reported as the caller's fault, nothing is thrown and no
// command is sent.
void tst_RemoteEngineQueries::uncheckedValueIsACallersFault()
{
    QFETCH(ObjectCall, call);
    QFETCH(QString, report);
    Engine engine;
    QVERIFY2(engine.started, qPrintable(engine.process.errorText()));
    EngineInterfaceFixture f(engine.process.port());
    RemoteEngineInterface* e = f.engine;
    // Loads the cache before the requests are counted, and shows that the object which must
    // survive is there to begin with.
    QVERIFY(e->doesObjectExist("/VECTOR:Vector 2"));
    const int before = engine.requests().size();
    {
        ModalAnswerer answer("expectation failed", ModalAnswerer::clickButton("continue button"), 1000);
        CerrCapture err;
        // The refusal shows in the empty return value; an exception leaving the call would fail
        // the test.
        QCOMPARE(call(*e), QString());
        QVERIFY2(QString::fromStdString(err.text()).contains(report), err.text().c_str());
    }
    // Only commands are ruled out. A query, such as one for the type's defaults, may still have
    // been sent before the refusal.
    for (const QString& request : requestsBeforeSentinel(engine, e, before))
        QVERIFY2(!request.startsWith(QLatin1String("SKSL")), qPrintable(request));
    // Length 5 and Colour red are the model's values, so Vector 2 was neither deleted by the first
    // row nor changed by the third.
    QCOMPARE(e->getObjectParamValueByPath("/VECTOR:Vector 2", "Length"), QStringLiteral("5"));
    QCOMPARE(e->getObjectParamValueByPath("/VECTOR:Vector 2", "Colour"), QStringLiteral("red"));
    // Vector 2 is the free name under wall that the first row's object would have been given.
    QVERIFY(!e->doesObjectExist("/PART:wall/VECTOR:Vector 2"));
}

ZEL_TEST_MAIN(tst_RemoteEngineQueries)
#include "tst_RemoteEngineQueries.moc"
