#include "TestMain.h"
#include "DemoWindowTestSupport.h"

#include "DemoEditController.h"

#include <QRegularExpression>

// The demo while the engine solves: a query waits for the engine and
// processes events meanwhile, so the user's clicks arrive in the middle of
// what the first click started.

namespace {

// Answers every "Query Failed" box as the user would, with Continue.
class QueryFailedAnswerer : public QObject
{
public:
    QueryFailedAnswerer()
    {
        connect(&m_poll, &QTimer::timeout, this, [this] {
            QWidget* modal = QApplication::activeModalWidget();
            if (!modal || !modal->isVisible() || modal->objectName() != QLatin1String("expectation failed"))
                return;
            if (auto* button = modal->findChild<QAbstractButton*>(QStringLiteral("continue button"))) {
                ++answered;
                button->click();
            }
        });
        m_poll.start(10);
    }
    int answered = 0;

private:
    QTimer m_poll;
};

// The demo with an engine whose ">solve" runs until the test lets it go on,
// tracing what it receives.
struct BusyDemo
{
    BusyDemo()
        : scenario(writeScenario())
        , demo(QStringList{"--scenario", scenario, "--trace"} + DemoEngineWindow::modelArguments())
    {
    }

    QString writeScenario()
    {
        const QString file = dir.filePath(QStringLiteral("solve.scenario"));
        QFile out(file);
        if (out.open(QIODevice::WriteOnly))
            out.write(("on ksl >solve\n  waitfor " + goOn() + "\nend\n").toUtf8());
        return file;
    }
    QString goOn() const { return dir.filePath(QStringLiteral("go on")); }
    bool letTheSolveEnd() const { return QFile(goOn()).open(QIODevice::WriteOnly); }

    // The command texts the engine has received so far.
    QStringList commands()
    {
        trace += QString::fromUtf8(demo.engineProcess.standardError());
        static const QRegularExpression s_command(QStringLiteral("^engine <- SKSL \"(.*)\"$"));
        QStringList result;
        for (const QString& line : trace.split(QLatin1Char('\n'))) {
            const QRegularExpressionMatch match = s_command.match(line);
            if (match.hasMatch())
                result << match.captured(1);
        }
        return result;
    }

    QList<KSLObjectEditor*> editors() const
    {
        return demo.window.objectParams()->findChild<QWidget*>(QStringLiteral("editArea"))
            ->findChildren<KSLObjectEditor*>();
    }

    bool ready()
    {
        return demo.started && zel::test::waitForWindowActive(&demo.window)
            && zel::test::waitFor([this] { return demo.window.objectTree()->view()->topLevelItemCount() == 19; })
            && zel::test::waitFor([this] { return demo.engine->isIdle(); });
    }

    void click(const QString& path)
    {
        QTreeWidget* view = demo.window.objectTree()->view();
        clickTreeItem(view, demo.window.objectTree()->itemForPath(path));
    }

    QTemporaryDir dir;
    QString scenario;
    DemoEngineWindow demo;
    QString trace;
};

} // namespace

class tst_DemoBusyEngine : public QObject
{
    Q_OBJECT

private slots:
    void clicksDuringAQueryLeaveOneEditorOfTheLastObject_data();
    void clicksDuringAQueryLeaveOneEditorOfTheLastObject();
    void aClickWhileDefaultsWaitsLeavesTheirEditorToEnd();
};

void tst_DemoBusyEngine::clicksDuringAQueryLeaveOneEditorOfTheLastObject_data()
{
    QTest::addColumn<QStringList>("clicksDuringTheWait");
    QTest::addColumn<QString>("last");
    QTest::addColumn<QStringList>("rows");

    const QStringList frameRows{"Axis = Z", "Origin = 0 [m], 0 [m], 0 [m]"};
    QTest::newRow("one click") << QStringList{"/COORDINATE FRAME:Frame 1"} << "/COORDINATE FRAME:Frame 1"
                               << frameRows;
    QTest::newRow("three clicks")
        << QStringList{"/COORDINATE FRAME:Hub", "/WIREFRAME:Mesh Lines", "/COORDINATE FRAME:Frame 1"}
        << "/COORDINATE FRAME:Frame 1" << frameRows;
    QTest::newRow("back to the first") << QStringList{"/COORDINATE FRAME:Frame 1", "/COLOUR MAP:Greyscale"}
                                       << "/COLOUR MAP:Greyscale" << QStringList{"Default = false"};
}

// Convergence is open; during the solve the user clicks Greyscale and, while
// its editor waits for the engine, other objects. One editor remains, of the
// last object, with that object's rows, and its Apply sends them to it.
void tst_DemoBusyEngine::clicksDuringAQueryLeaveOneEditorOfTheLastObject()
{
    QFETCH(QStringList, clicksDuringTheWait);
    QFETCH(QString, last);
    QFETCH(QStringList, rows);

    BusyDemo f;
    QVERIFY2(f.ready(), qPrintable(f.demo.engineProcess.errorText()));
    f.click(QStringLiteral("/CHART:Convergence"));
    QVERIFY(zel::test::waitFor([&] { return f.demo.editing(QStringLiteral("/CHART:Convergence")); }));
    const QSize before = f.demo.window.size();

    QTest::keyClick(&f.demo.window, Qt::Key_R, Qt::ControlModifier); // File > Solve
    QVERIFY(zel::test::waitFor([&] { return f.demo.engine->isProcessing(); }));

    QueryFailedAnswerer answerer;
    const QString greyscale = QStringLiteral("/COLOUR MAP:Greyscale");
    bool clicked = false;
    bool duringTheWait = false;
    QObject context;
    connect(f.demo.window.objectParams()->controller(), &ObjectEditControllerBase::objectSelectionChanged, &context,
            [&](const QString& path) {
                if (path != greyscale || clicked)
                    return;
                clicked = true;
                // Delivered by the first wait for the engine that processes events.
                QTimer::singleShot(0, &context, [&] {
                    duringTheWait = f.demo.engine->isProcessing() && !f.demo.window.objectParams()->editor();
                    for (const QString& next : clicksDuringTheWait)
                        f.click(next);
                });
            });
    f.click(greyscale);
    QVERIFY(clicked);
    QVERIFY(zel::test::waitFor([&] { return f.demo.editing(last) && answerer.answered > 0; }, 20000));
    QVERIFY(duringTheWait);
    // One editor takes the room of one: the window has not grown.
    QVERIFY(zel::test::waitFor([&] { return f.demo.window.size() == before; }));

    const auto oneEditorOf = [&](const QString& path) {
        const QList<KSLObjectEditor*> editors = f.editors();
        QCOMPARE(editors.size(), 1);
        QCOMPARE(editors.front()->getPath(), path);
        QCOMPARE(editors.front(), f.demo.window.objectParams()->editor());
        QCOMPARE(f.demo.window.objectParams()->panel()->getState().split('\n', Qt::SkipEmptyParts), rows);
    };
    oneEditorOf(last);
    if (QTest::currentTestFailed())
        return;
    QVERIFY(f.demo.engine->isProcessing());

    // The solve ends and the cache follows: the editor stays, alone.
    QSignalSpy updated(f.demo.engine, &RemoteEngineInterface::updateObjectLists);
    QVERIFY(f.letTheSolveEnd());
    QVERIFY(zel::test::waitFor([&] { return updated.count() > 0 && f.demo.engine->isIdle(); }, 15000));
    oneEditorOf(last);
    if (QTest::currentTestFailed())
        return;

    // Apply sends the rows to the object the editor names, and to no other.
    const int sent = f.commands().size();
    QTest::mouseClick(f.editors().front()->findChild<QPushButton*>(QStringLiteral("applyButton")), Qt::LeftButton);
    QVERIFY(zel::test::waitFor([&] { return f.commands().size() > sent; }, 10000));
    const QString expected = last.mid(1) + "\\n  " + rows.join("\\n  ") + "\\nEND\\n";
    QCOMPARE(f.commands().mid(sent), QStringList{expected});
    QVERIFY(zel::test::waitFor([&] { return updated.count() > 1 && f.demo.engine->isIdle(); }, 15000));
    QCOMPARE(f.demo.engine->getObjectParamsByPath(greyscale, EngineInterface::Cache),
             (ParamMap{{"Default", "false"}}));
    QCOMPARE(f.demo.window.size(), before);
}

// Defaults asks the solving engine for the type's defaults and waits; the
// user clicks another object meanwhile. Frame 1's editor ends its action
// hidden and goes; Greyscale's editor is the one shown, and its Apply sends
// Greyscale's own rows.
void tst_DemoBusyEngine::aClickWhileDefaultsWaitsLeavesTheirEditorToEnd()
{
    BusyDemo f;
    QVERIFY2(f.ready(), qPrintable(f.demo.engineProcess.errorText()));
    const QString frame = QStringLiteral("/COORDINATE FRAME:Frame 1");
    const QString greyscale = QStringLiteral("/COLOUR MAP:Greyscale");
    f.click(frame);
    QVERIFY(zel::test::waitFor([&] { return f.demo.editing(frame); }));
    QPointer<KSLObjectEditor> frameEditor = f.demo.window.objectParams()->editor();
    QTest::keyClick(&f.demo.window, Qt::Key_R, Qt::ControlModifier); // File > Solve
    QVERIFY(zel::test::waitFor([&] { return f.demo.engine->isProcessing(); }));

    QueryFailedAnswerer answerer;
    bool duringTheWait = false;
    QObject context;
    QTimer::singleShot(0, &context, [&] { // delivered by the wait inside Defaults
        duringTheWait = frameEditor && frameEditor->isBusy();
        f.click(greyscale);
    });
    QTest::mouseClick(frameEditor->findChild<QPushButton*>(QStringLiteral("defaultsButton")), Qt::LeftButton);
    QVERIFY(duringTheWait);
    QVERIFY(zel::test::waitFor([&] { return frameEditor.isNull() && f.demo.editing(greyscale); }, 20000));
    QCOMPARE(answerer.answered, 2); // the defaults of both types could not be asked for
    QCOMPARE(f.editors().size(), 1);

    QSignalSpy updated(f.demo.engine, &RemoteEngineInterface::updateObjectLists);
    QVERIFY(f.letTheSolveEnd());
    QVERIFY(zel::test::waitFor([&] { return updated.count() > 0 && f.demo.engine->isIdle(); }, 15000));
    const int sent = f.commands().size();
    QTest::mouseClick(f.editors().front()->findChild<QPushButton*>(QStringLiteral("applyButton")), Qt::LeftButton);
    QVERIFY(zel::test::waitFor([&] { return f.commands().size() > sent; }, 10000));
    QCOMPARE(f.commands().mid(sent), QStringList{"COLOUR MAP:Greyscale\\n  Default = false\\nEND\\n"});
    QCOMPARE(f.demo.engine->getObjectParamsByPath(frame, EngineInterface::Cache),
             (ParamMap{{"Axis", "Z"}, {"Origin", "0 [m], 0 [m], 0 [m]"}}));
}

ZEL_TEST_MAIN(tst_DemoBusyEngine)
#include "tst_DemoBusyEngine.moc"
