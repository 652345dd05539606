// Cost of the KSL command editor with large texts: showing 2,000 objects
// (about 20,000 highlighted lines), setting 100,000 lines, one find step in
// that text, and highlighting one line as it grows.
#include "WidgetBenchMain.h"

#include <zel/EngineInterface.h>
#include <zel/KSLEditor.h>
#include <zel/KSLSyntaxHighlighter.h>
#include <zel/ZELTextEdit.h>

#include <QHash>
#include <QTextEdit>
#include <QVBoxLayout>

#include <memory>

namespace {

// Answers object texts from memory, so the figures are the editor's own.
class TextEngine : public EngineInterface
{
public:
    void sendKSL(const QString&) override {}
    QString getObjectExternalKSL(const QString& path) override { return texts.value(path); }
    QHash<QString, QString> texts;
};

TextEngine& engine()
{
    static auto* instance = new TextEngine; // registered for the whole process
    return *instance;
}

// 2,000 objects of ten lines each: header, eight parameters (one with a "$"
// word, one with a comment) and END.
QStringList registerObjects(int count)
{
    QStringList paths;
    for (int i = 0; i < count; ++i) {
        const QString path = QStringLiteral("/FLOW:Flow/BOUNDARY:Boundary %1").arg(i);
        QString text = QStringLiteral("FLOW: Flow\n  BOUNDARY: Boundary %1\n").arg(i);
        for (int p = 0; p < 6; ++p)
            text += QStringLiteral("    Parameter %1 = %2\n").arg(p).arg(i * 0.5);
        text += QStringLiteral("    Expression = $velocity * 2\n    Location = left # inlet side\n  END\nEND\n");
        engine().texts.insert(path, text);
        paths << path;
    }
    return paths;
}

QString manyLines(int count)
{
    QString text;
    text.reserve(count * 24);
    for (int i = 0; i < count; ++i)
        text += (i % 1000 == 999) ? QStringLiteral("  Target = %1\n").arg(i) : QStringLiteral("  Value %1 = %1\n").arg(i);
    return text;
}

struct EditorWindow
{
    EditorWindow()
        : editor(new KSLEditor(&window, "editor", true))
    {
        auto* layout = new QVBoxLayout(&window);
        layout->addWidget(editor);
        window.resize(800, 600);
        window.show();
    }
    zel::ZELTextEdit* edit() const { return editor->findChild<zel::ZELTextEdit*>(); }

    QWidget window;
    KSLEditor* editor;
};

void BM_PrintStateOf2000Objects(benchmark::State& state)
{
    const QStringList paths = registerObjects(2000);
    EditorWindow view;
    for (auto _ : state) {
        view.editor->printState(paths);
        benchmark::DoNotOptimize(view.window.grab()); // laid out and painted
    }
    state.counters["lines"] = double(view.edit()->document()->blockCount());
}
BENCHMARK(BM_PrintStateOf2000Objects)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_SetText100000Lines(benchmark::State& state)
{
    const QString text = manyLines(100000);
    EditorWindow view;
    for (auto _ : state) {
        view.editor->setText(text);
        benchmark::DoNotOptimize(view.window.grab());
    }
    state.counters["lines"] = double(view.edit()->document()->blockCount());
}
BENCHMARK(BM_SetText100000Lines)->Unit(benchmark::kMillisecond)->Iterations(3);

// One F3 or Shift+F3 step between matches 1,000 lines apart in 100,000 lines.
void BM_FindStep(benchmark::State& state)
{
    const bool backward = state.range(0) != 0;
    EditorWindow view;
    view.editor->setText(manyLines(100000));
    zel::ZELTextEdit* edit = view.edit();
    const QString target = QStringLiteral("target");
    // The find bar's text becomes the editor's search text.
    emit edit->searchPressed();
    auto* bar = view.editor->findChild<QWidget*>(QStringLiteral("SearchBar"));
    QMetaObject::invokeMethod(bar, "search", Q_ARG(QString, target));
    for (auto _ : state) {
        const int before = edit->textCursor().position();
        if (backward)
            emit edit->prevPressed();
        else
            emit edit->nextPressed();
        if (edit->textCursor().position() == before || !edit->textCursor().hasSelection()) {
            state.PauseTiming(); // at the last match: start over from the other end
            edit->moveCursor(backward ? QTextCursor::End : QTextCursor::Start);
            state.ResumeTiming();
        }
    }
}
BENCHMARK(BM_FindStep)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// Highlighting one line of n characters: a header with "$" words and a comment.
void BM_HighlightLine(benchmark::State& state)
{
    const int length = int(state.range(0));
    QString line = QStringLiteral("BOUNDARY: ");
    while (line.size() < length)
        line += QStringLiteral("$a:b c ");
    line += QStringLiteral("# end");
    QTextEdit edit;
    auto* highlighter = new KSLSyntaxHighlighter(&edit);
    edit.setPlainText(line);
    for (auto _ : state)
        highlighter->rehighlight();
    state.SetComplexityN(length);
}
BENCHMARK(BM_HighlightLine)->RangeMultiplier(4)->Range(1 << 10, 1 << 16)->Complexity(benchmark::oN)->Unit(benchmark::kMicrosecond);

} // namespace

ZEL_WIDGET_BENCHMARK_MAIN()
