#include "TestMain.h"

// The demo's Macros page against the stand-in engine: it loads the macro
// shipped with the demo, shows its argument form and report, and Calculate
// has the engine record the macro call while the status bar shows it.
#include "DemoMacrosPage.h"
#include "DemoWorkspaces.h"
#include "EngineInterfaceFixture.h"

#include <zel/ComboParamWgt.h>
#include <zel/FloatParamWgt.h>
#include <zel/IntParamWgt.h>
#include <zel/MacroCalculator.h>
#include <zel/MacroTable.h>
#include <zel/StringParamWgt.h>

#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QtTest>

namespace {

QStringList recorded(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

} // namespace

class tst_DemoMacrosPage : public QObject
{
    Q_OBJECT

private slots:
    void calculateHasTheEngineRecordTheCall();
};

void tst_DemoMacrosPage::calculateHasTheEngineRecordTheCall()
{
    ZEL_RUN_IN_CHILD();
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString record = dir.filePath(QStringLiteral("record"));
    EngineProcess engine;
    QVERIFY2(engine.start({QStringLiteral("--record"), record}), qPrintable(engine.errorText()));
    EngineInterfaceFixture api(engine.port());
    connect(api.engine, &RemoteEngineInterface::updateObjectLists, api.engine, &EngineInterface::notify);

    QStatusBar statusBar;
    DemoWorkspaces workspaces(api.engine, nullptr);
    DemoMacrosPage* page = DemoMacrosPage::addTo(&workspaces, api.engine, &statusBar);
    workspaces.resize(600, 500);
    workspaces.show();
    QVERIFY(workspaces.showPage(QStringLiteral("Macros")));
    QVERIFY(QTest::qWaitForWindowExposed(&workspaces));

    // The engine read the macro file as a session.
    const QString readSession = QStringLiteral("ACTION >readsession filename=") + DemoMacrosPage::bundledMacro();
    QTRY_VERIFY(recorded(record).contains(readSession));

    MacroCalculator* runner = page->runner();
    MacroTable* form = runner->findChild<MacroTable*>();
    QVERIFY(form && form->isVisibleTo(runner));
    auto* pipe = form->findChild<StringParamWgt*>(QStringLiteral("Pipe"));
    QVERIFY(pipe);
    QVERIFY(form->findChild<IntParamWgt*>(QStringLiteral("Segments")));
    QVERIFY(form->findChild<FloatParamWgt*>(QStringLiteral("Roughness")));
    auto* fluid = form->findChild<ComboParamWgt*>(QStringLiteral("Fluid"));
    QVERIFY(fluid);
    QCOMPARE(fluid->getValueList(), (QStringList{"Water", "Air", "Oil"}));
    QVERIFY(runner->findChild<QLabel*>(QStringLiteral("commentLabel"))->isVisibleTo(runner));
    QVERIFY(runner->findChild<QPushButton*>(QStringLiteral("viewReportButton"))->isEnabled());

    pipe->lineEdit()->selectAll();
    QTest::keyClicks(pipe->lineEdit(), QStringLiteral("Outlet Pipe"));
    fluid->setValue(QStringLiteral("Air"));
    QTest::mouseClick(runner->findChild<QPushButton*>(QStringLiteral("calculateButton")), Qt::LeftButton);

    const QString call = QStringLiteral("!pressureDrop( \"Outlet Pipe\", \"20\", \"0.05\", \"Air\" );");
    QTRY_COMPARE(statusBar.currentMessage(), QStringLiteral("Macro call sent: ") + call);
    QTRY_VERIFY(recorded(record).contains(QStringLiteral("ACTION ") + call));
}

ZEL_TEST_MAIN(tst_DemoMacrosPage)
#include "tst_DemoMacrosPage.moc"
