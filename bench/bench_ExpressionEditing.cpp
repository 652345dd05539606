// Expression editing over a large model: a cursor move in the multi-line
// editor (a full re-colouring of a 30-line expression), and the vocabulary
// rebuilt after invalidateCache. The stand-in engine holds 20,000 objects,
// 5,000 of them variables and 500 of them locations (boundaries), and knows
// 500 built-in functions and 500 constants; the library holds 200 named
// expressions and 100 user functions.
#include "BenchEngine.h"
#include "TestApplication.h"

#include "expression/ExpressionSyntaxHighlighter.h"

#include <zel/ExpressionPopupsDataBase.h>
#include <zel/MultiLineExpressionEditor.h>
#include <zel/RemoteEngineInterface.h>
#include <zel/RemoteEngineProtocol.h>
#include <zel/ZELProtocol.h>

#include <QTextCursor>

#include <benchmark/benchmark.h>

#include <memory>

#ifdef ZEL_ENGINE_EXE
namespace {

constexpr int c_objects = 20000;
constexpr int c_variables = 5000;
constexpr int c_functions = 500;
constexpr int c_constants = 500;
constexpr int c_expressions = 200;
constexpr int c_userFunctions = 100;
constexpr int c_locations = 500;
constexpr int c_lines = 30;

QByteArray model()
{
    QByteArray text = "[CATEGORIES]\nvariable;SCALAR VARIABLE\nhas-variable;BOUNDARY\n[EXPRESSION CONSTANTS]\n";
    for (int i = 0; i < c_constants; ++i)
        text += QStringLiteral("c%1 = %1.5\n").arg(i).toUtf8();
    text += "[EXPRESSION FUNCTIONS]\n";
    for (int i = 0; i < c_functions; ++i)
        text += QStringLiteral("f%1 = %2\n").arg(i).arg(i % 3).toUtf8();
    text += "[KSL]\nLIBRARY:\n  HXL:\n    EXPRESSIONS:\n";
    for (int i = 0; i < c_expressions; ++i)
        text += QStringLiteral("      expr%1 = %1 * Variable %1\n").arg(i).toUtf8();
    text += "    END\n";
    for (int i = 0; i < c_userFunctions; ++i)
        text += QStringLiteral("    FUNCTION:u%1\n      Argument Units = m, s\n    END\n").arg(i).toUtf8();
    text += "  END\nEND\n";
    for (int i = 0; i < c_variables; ++i)
        text += QStringLiteral("SCALAR VARIABLE:Variable %1\n  User Level = %2\nEND\n").arg(i).arg(i % 3).toUtf8();
    for (int i = 0; i < c_locations; ++i)
        text += QStringLiteral("BOUNDARY:Part %1\n  Kind = wall\nEND\n").arg(i).toUtf8();
    for (int i = c_locations; i < c_objects - c_variables - 1; ++i)
        text += QStringLiteral("PART:Part %1\n  Size = %1\nEND\n").arg(i).toUtf8();
    return text;
}

QString expression()
{
    QString text;
    for (int i = 0; i < c_lines; ++i) {
        text += QStringLiteral("max(Variable %1 * c%2, f%3(Variable %4 [m s^-1])) + u%5(1, 2)@Part %6 + expr%7\n")
                    .arg(i * 97 % c_variables)
                    .arg(i)
                    .arg(i * 7)
                    .arg(i * 13)
                    .arg(i)
                    .arg(i * 3)
                    .arg(i);
    }
    return text;
}

struct Setup
{
    std::unique_ptr<BenchEngine> process = std::make_unique<BenchEngine>(model());
    TestStore store;
    RemoteEngineInterface* engine = new RemoteEngineInterface(nullptr); // one per process, connected once
    std::unique_ptr<ExpressionPopupsDataBase> source;

    Setup()
    {
        engine->initialize(
            new RemoteEngineProtocol(std::make_unique<zel::ZELProtocol>("127.0.0.1", process->port, 10)));
        source = std::make_unique<ExpressionPopupsDataBase>(engine);
        store.setExpressionPopupsDataSource(source.get());
        engine->getParamForAllObjects(QStringLiteral("User Level")); // loads the cache
    }
};

Setup& setup()
{
    static Setup* instance = new Setup; // lives as long as the process, like the engine API
    return *instance;
}

void BM_CursorMoveRecolour(benchmark::State& state)
{
    setup();
    MultiLineExpressionEditor editor;
    editor.setPlainText(expression());
    QTextCursor cursor = editor.textCursor();
    int position = 0;
    for (auto _ : state) {
        position = (position + 37) % editor.document()->characterCount();
        cursor.setPosition(position);
        editor.setTextCursor(cursor);
    }
    state.counters["lines"] = editor.document()->blockCount();
}
BENCHMARK(BM_CursorMoveRecolour)->Unit(benchmark::kMillisecond)->UseRealTime();

// What the highlighter reads after the cache was declared stale: every list,
// the two engine queries included.
void BM_VocabularyRebuild(benchmark::State& state)
{
    Setup& s = setup();
    for (auto _ : state) {
        s.source->invalidateCache();
        benchmark::DoNotOptimize(ExpressionVocabularyWords::from(s.source.get()));
    }
    state.counters["variables"] = static_cast<double>(ExpressionVocabularyWords::from(s.source.get()).variables.size());
}
BENCHMARK(BM_VocabularyRebuild)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
#endif

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    return runEngineBenchmarks(argc, argv, "bench_ExpressionEditing");
}
