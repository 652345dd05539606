/*
 * Checks the answers the engine gives to queries, first the arithmetic alone and then the phrases
 * built on it. query() builds a model from parameter templates and a KSL text, adds a scenario
 * with canned answers, and sends one phrase per table row through a QueryAnswerer. An answer has
 * three parts that are checked together: whether the phrase was understood, the text and the
 * error. refreshStatus() covers the canned refresh answer.
 */
#include "TestMain.h"

#include "EngineModel.h"
#include "ExpressionEvaluator.h"
#include "QueryAnswerer.h"
#include "Scenario.h"

#include <QtTest>

using namespace zel::engine;

class tst_QueryAnswerer : public QObject
{
    Q_OBJECT

private slots:
    void evaluate_data();
    void evaluate();
    void query_data();
    void query();
    void refreshStatus();
};

void tst_QueryAnswerer::evaluate_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("result"); // empty: an error
    QTest::newRow("precedence") << "1 + 2*3" << "7";
    QTest::newRow("parentheses") << "(1 + 2) * 3" << "9";
    // 2^(3^2) is 2^9 = 512; grouping from the left would give 8^2 = 64.
    QTest::newRow("power is right-associative") << "2^3^2" << "512";
    QTest::newRow("unary minus binds looser than power") << "-2^2" << "-4";
    QTest::newRow("negative exponent") << "2^-1" << "0.5";
    QTest::newRow("decimal and exponent") << "1.5e3 / 3" << "500";
    // In binary floating point the sum is 0.30000000000000004, so format() must round to fewer
    // digits.
    QTest::newRow("C-locale result") << "0.1 + 0.2" << "0.3";
    QTest::newRow("division by zero") << "1/0" << "";
    QTest::newRow("decimal comma") << "1,5" << "";
    QTest::newRow("missing parenthesis") << "(1 + 2" << "";
    // The evaluator alone knows no names; named expressions are resolved through the model in the
    // query rows.
    QTest::newRow("name") << "pi * 2" << "";
    QTest::newRow("empty") << "" << "";
    // The product overflows to infinity, which counts as an error, not as a result.
    QTest::newRow("huge") << "1e308 * 10" << "";
    // The innermost expression is a level as well: 199 parentheses make 200 levels and pass, 200
    // make 201 and fail.
    QTest::newRow("nested 200 levels") << QString(199, '(') + "1" + QString(199, ')') << "1";
    QTest::newRow("nested deeper than 200 levels") << QString(200, '(') + "1" + QString(200, ')') << "";
    // Input this deep must end in an ordinary error; unbounded recursion could exhaust the stack.
    QTest::newRow("50000 parentheses") << QString(50000, '(') + "1" + QString(50000, ')') << "";
    QTest::newRow("50000 signs") << QString(50000, '-') + "1" << "";
}

void tst_QueryAnswerer::evaluate()
{
    QFETCH(QString, text);
    QFETCH(QString, result);
    double value = 0;
    QString error;
    const bool ok = ExpressionEvaluator::evaluate(text, &value, &error);
    QCOMPARE(ok, !result.isEmpty());
    QCOMPARE(error.isEmpty(), ok);
    if (ok)
        QCOMPARE(ExpressionEvaluator::format(value), result);
}

void tst_QueryAnswerer::query_data()
{
    QTest::addColumn<QString>("phrase");
    QTest::addColumn<QString>("answer");
    QTest::addColumn<QString>("error");
    QTest::addColumn<bool>("answered");

    // Categories come back in alphabetical order although the test adds variable first.
    QTest::newRow("categories") << "object types for all categories"
                                << "selectable;PART\nvariable;VARIABLE,USER VARIABLE" << "" << true;
    // Length is 2 because the KSL text sets it on v. Scale has neither a set value nor a default
    // and is still listed; Id is internal and is left out.
    QTest::newRow("external parameters by name, set or not") << "object parameters,v,Preferred"
                                                              << "Length = 2\nScale = " << "" << true;
    // The object w sets nothing itself, so Length falls back to the template's 1.
    QTest::newRow("by path, Base units") << "object parameters by path,/PART:p/VECTOR:w,Base"
                                         << "Length = 1\nScale = " << "" << true;
    QTest::newRow("internal parameters") << "object internal parameters,v,Preferred" << "Id = 0" << "" << true;
    QTest::newRow("internal by path") << "object internal parameters by path,/VECTOR:v,Base" << "Id = 0" << "" << true;
    // An object that does not exist gives an empty answer, not an error, and still counts as
    // answered.
    QTest::newRow("absent object") << "object parameters,nobody,Preferred" << "" << "" << true;
    QTest::newRow("parameters for a type") << "object parameters for a type,VECTOR,User"
                                           << "Length = 1\nScale = " << "" << true;
    // The dot stands for the object asked for. Length is NX;1 for w, which only has the default,
    // but SX;2 for v in the next row, where the KSL text sets it.
    QTest::newRow("object state: the subtree with each parameter's flags")
        << "object state,/PART:p" << ".\n./VECTOR:w\n./VECTOR:w|Id=SI;0\n./VECTOR:w|Length=NX;1\n./VECTOR:w|Scale=NX;"
        << "" << true;
    QTest::newRow("object state of a set parameter") << "object state, /VECTOR:v"
        << ".\n.|Id=SI;0\n.|Length=SX;2\n.|Scale=NX;" << "" << true;
    QTest::newRow("object state of an absent object") << "object state,/PART:q" << "" << "" << true;
    QTest::newRow("colour maps") << "colour map names" << "Grey,Rainbow" << "" << true;
    QTest::newRow("default colour map") << "default colour map name" << "Rainbow" << "" << true;
    QTest::newRow("expression") << "evaluate expression,2*(3+4)" << "14" << "" << true;
    QTest::newRow("bad expression gives an engine error") << "evaluate expression,2*" << ""
                                                          << "Cannot evaluate expression: expected a number at the end" << true;
    QTest::newRow("too deep an expression gives an engine error")
        << "evaluate expression," + QString(300, '(') + "1" + QString(300, ')') << ""
        << "Cannot evaluate expression: nested deeper than 200 levels" << true;
    // The number is reformatted from 5e-1 to 0.5, and the blanks inside the brackets are reduced
    // to one between the units.
    QTest::newRow("number with units") << "evaluate expression, 5e-1 [ m  s^-1 ]" << "0.5 [m s^-1]" << "" << true;
    QTest::newRow("expression by name") << "evaluate expression,P1" << "5 [m]" << "" << true;
    // P2 is Q and Q is 2*3, so the reference is followed to 6.
    QTest::newRow("expression naming another") << "evaluate expression,P2" << "6" << "" << true;
    // Loop names itself, the shortest possible cycle; the lookup has to stop with an error.
    QTest::newRow("expressions naming each other give an engine error")
        << "evaluate expression,Loop" << "" << "Cannot evaluate expression: expressions refer to each other" << true;
    QTest::newRow("text after the units") << "evaluate expression,5 [m] x" << ""
                                          << "Cannot evaluate expression: unexpected \"[m] x\"" << true;
    QTest::newRow("expression constants in pairs") << "expression constants" << "pi,3.14,g,9.81 [m s^-2]" << ""
                                                   << true;
    QTest::newRow("built-in functions in pairs") << "expression built in functions" << "sin,1,max,2" << "" << true;
    QTest::newRow("canned answer wins over the tree") << "colour map names, canned" << "A,B" << "" << true;
    // The * that ends the scenario's phrase matches the rest, here x.res.
    QTest::newRow("canned by prefix") << "results file type, x.res" << "res" << "" << true;
    // An unknown phrase gives answered = false and no error text, which sets it apart from a known
    // phrase that fails.
    QTest::newRow("unknown phrase") << "fluid list" << "" << "" << false;
    QTest::newRow("parameters without units word") << "object parameters,v" << "" << "" << false;
}

void tst_QueryAnswerer::query()
{
    QFETCH(QString, phrase);
    QFETCH(QString, answer);
    QFETCH(QString, error);
    QFETCH(bool, answered);
    ModelDefinition d;
    d.typesByCategory["variable"] = QStringList{"VARIABLE", "USER VARIABLE"};
    d.typesByCategory["selectable"] = QStringList{"PART"};
    d.catalogue["VECTOR"] = {{"Length", "1", false, true}, {"Scale", "", false, true}, {"Id", "0", true, false}};
    d.expressionConstants = {{"pi", "3.14"}, {"g", "9.81 [m s^-2]"}};
    d.expressionFunctions = {{"sin", "1"}, {"max", "2"}};
    EngineModel model(d);
    // applyKsl() returns its errors, so the empty list shows that the model was filled without
    // complaint before the query runs.
    QCOMPARE(model.applyKsl("VECTOR:v\n Length = 2\nEND\nPART:p\n VECTOR:w\n END\nEND\n"
                            "COLOUR MAP:Grey\nEND\nCOLOUR MAP:Rainbow\n Default = true\nEND\n"
                            "LIBRARY:\n HXL:\n  EXPRESSIONS:\n   P1 = 5 [m]\n   P2 = Q\n   Q = 2*3\n"
                            "   Loop = Loop\n  END\n END\nEND\n"),
             QStringList());
    Scenario scenario;
    scenario.answers = {{"QURY", "colour map names, canned", "A,B"}, {"QURY", "results file type, *", "res"}};
    const QueryAnswerer::Answer a = QueryAnswerer(model, scenario).query(phrase);
    QCOMPARE(a.answered, answered);
    QCOMPARE(a.text, answer);
    QCOMPARE(a.error, error);
}

void tst_QueryAnswerer::refreshStatus()
{
    EngineModel model;
    Scenario scenario;
    // Without a canned REFQ entry the text is empty; with one, its text is returned as it stands.
    QCOMPARE(QueryAnswerer(model, scenario).refreshStatus().text, QString());
    scenario.answers = {{"REFQ", "", "Upstream data changed"}};
    QCOMPARE(QueryAnswerer(model, scenario).refreshStatus().text, QString("Upstream data changed"));
}

ZEL_TEST_GUILESS_MAIN(tst_QueryAnswerer)
#include "tst_QueryAnswerer.moc"
