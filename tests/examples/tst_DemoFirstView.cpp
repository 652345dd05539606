// The demo's window as a newcomer first sees it, against the stand-in engine:
// at its default size the editor of the selected object shows its rows, the
// tree its values, and the log pane takes little room until it has lines; an
// object of a type the demo's row table does not know still opens an editor.
#include "ChildRun.h"
#include "EngineProcess.h"
#include "TestMain.h"
#include "DemoEngineWindow.h"

#include "DemoMainWindow.h"
#include "DemoOptionsDialog.h"
#include "ModalAnswerer.h"
#include "ObjectParamsView.h"
#include "ObjectTreeView.h"

#include <zel/FullParamWgt.h>
#include <zel/KSLObjectEditor.h>
#include <zel/KSLObjectTree.h>
#include <zel/ParamPanel.h>
#include <zel/ParamWgt.h>
#include <zel/PreferencesIF.h>
#include <zel/TextView.h>

#include <QAction>
#include <QDockWidget>
#include <QLayout>
#include <QLabel>
#include <QScreen>
#include <QScrollArea>
#include <QStatusBar>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>

#include <algorithm>

namespace {

const QString c_pictureDialog = QStringLiteral("Save Picture");

// The rows of the editor's page that its scrolling frame shows whole.
int wholeRowsShown(const ParamPanel* panel)
{
    const auto* frame = panel->findChild<QScrollArea*>();
    if (!frame || !frame->isVisible())
        return 0;
    const QWidget* viewport = frame->viewport();
    int shown = 0;
    for (const ParamWgt* row : panel->findChildren<ParamWgt*>()) {
        if (!row->isVisible() || qobject_cast<const ParamWgt*>(row->parentWidget()))
            continue; // a part of another row
        const QRect area(row->mapTo(viewport, QPoint(0, 0)), row->size());
        if (viewport->rect().contains(area))
            ++shown;
    }
    return shown;
}

QWidget* logDock(const DemoMainWindow& window)
{
    return window.logPane()->parentWidget();
}

// As a screenshot shows it: laid out at once.
void showLogPane(DemoMainWindow& window)
{
    window.showLogPane();
    window.layout()->activate();
}

// "" when the row's label shows its whole text, else what it shows of it.
QString labelCut(const ParamWgt* row, const QString& text)
{
    for (const QLabel* label : row->findChildren<QLabel*>()) {
        if (label->text() != text)
            continue;
        const int needed = label->fontMetrics().horizontalAdvance(text);
        const int shown = label->contentsRect().width();
        if (label->isVisible() && needed <= shown)
            return QString();
        return QStringLiteral("%1 of %2 pixels shown").arg(shown).arg(needed);
    }
    return QStringLiteral("no label");
}

// The row of the parameter on an options page, as the dialog shows it.
QString optionsLabelCut(DemoMainWindow& window, const QString& page, const QString& name)
{
    QString cut = QStringLiteral("no dialog");
    ModalAnswerer answer(QStringLiteral("demoOptions"), [&](QWidget* dialog) {
        const auto* row = dialog->findChild<ParamWgt*>(name);
        dialog->layout()->activate();
        cut = row ? labelCut(row, name) : QStringLiteral("no row");
        dialog->findChild<QPushButton*>(QStringLiteral("cancelButton"))->click();
    });
    DemoOptionsDialog::run(window, page);
    return answer.answered() ? cut : QStringLiteral("not answered");
}

// The row with that label in the File > Save Picture... dialog.
QString pictureLabelCut(DemoMainWindow& window, const QString& label)
{
    QString cut = QStringLiteral("no dialog");
    ModalAnswerer answer(QString(), [&](QWidget* dialog) {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest); // the rows inside the tabs too
        cut = QStringLiteral("no row");
        for (const FullParamWgt* row : dialog->findChildren<FullParamWgt*>())
            if (row->label() == label)
                cut = labelCut(row, label);
        dialog->findChild<QPushButton*>(QStringLiteral("cancelButton"))->click();
    });
    window.findChild<QAction*>(QStringLiteral("savePictureAction"))->trigger();
    return answer.answered() ? cut : QStringLiteral("not answered");
}

} // namespace

class tst_DemoFirstView : public QObject
{
    Q_OBJECT

private slots:
    void preferredSizeShowsTheEditorsRowsAndTheTreesValues();
    void logPaneGrowsWithItsLines();
    void objectOfATypeWithoutRowsOpensItsEditor();
    void rowLabelsShowWhole_data();
    void rowLabelsShowWhole();
    void longNameNeverWidensTheWindow();
};

// The first object of the demo's model, a chart of eight parameters, opens
// at start; the log pane is shown as a screenshot shows it. The test
// platform's screen is smaller than the preferred size, which a screenshot's
// virtual screen has room for.
void tst_DemoFirstView::preferredSizeShowsTheEditorsRowsAndTheTreesValues()
{
    DemoEngineWindow f;
    QVERIFY2(f.started, qPrintable(f.engineProcess.errorText()));
    QVERIFY(zel::test::waitForWindowExposed(&f.window));
    QCOMPARE(f.window.size(), DemoMainWindow::defaultSize());
    f.window.resize(DemoMainWindow::preferredSize()); // larger than the test platform's screen
    const QString chart = QStringLiteral("/CHART:Convergence");
    QTRY_VERIFY(f.editing(chart));
    QTRY_VERIFY(f.engine->isIdle());
    showLogPane(f.window);

    const ParamPanel* panel = f.window.objectParams()->panel();
    QTRY_COMPARE(wholeRowsShown(panel), 8);
    const QLabel* caption = f.window.objectParams()->editor()->findChild<QLabel*>(QStringLiteral("caption"));
    QVERIFY(caption && caption->isVisible());

    // The value of a parameter row fits beside the names.
    ObjectTreeView* tree = f.window.objectTree();
    const QTreeWidgetItem* title = tree->itemForPath(chart)->child(0);
    QCOMPARE(title->text(1), QStringLiteral("Convergence history"));
    const QTreeWidget* view = tree->view();
    const int valueWidth = view->fontMetrics().horizontalAdvance(title->text(1));
    const int shownWidth =
        std::min(view->columnWidth(1), view->viewport()->width() - view->columnViewportPosition(1));
    QVERIFY2(valueWidth < shownWidth, qPrintable(QStringLiteral("%1 in %2").arg(valueWidth).arg(shownWidth)));

    // A log of one line takes a few lines' height, not a share of the window.
    QVERIFY2(logDock(f.window)->height() < f.window.height() / 6,
             qPrintable(QString::number(logDock(f.window)->height())));
}

// The log pane grows as lines arrive, up to a height of several lines.
void tst_DemoFirstView::logPaneGrowsWithItsLines()
{
    ZEL_RUN_IN_CHILD();
    qputenv("ZEL_POSTENGINE_EXE", QFile::encodeName(EngineProcess::executable()));
    DemoEngineWindow f;
    QVERIFY2(f.started, qPrintable(f.engineProcess.errorText()));
    QVERIFY(zel::test::waitForWindowExposed(&f.window));
    f.window.resize(DemoMainWindow::preferredSize());
    QTRY_VERIFY(f.engine->isIdle());
    showLogPane(f.window);
    QVERIFY(f.window.logPane()->getViewSize() >= 2);
    const int small = logDock(f.window)->height();
    QVERIFY2(small < f.window.height() / 6, qPrintable(QString::number(small)));

    // The engine's usage: dozens of lines. The tool has ended before the
    // test does, so no process of it outlives the test.
    f.window.findChild<QAction*>(QStringLiteral("runToolAction"))->trigger();
    QTRY_VERIFY_WITH_TIMEOUT(f.window.getStatusBar()->currentMessage().startsWith(QStringLiteral("Tool ended")),
                             ChildRun::defaultTimeoutMs());
    QTRY_VERIFY_WITH_TIMEOUT(f.window.logText().count(QLatin1Char('\n')) > 10, 20000);
    QTRY_VERIFY(f.window.logPane()->getViewSize() >= 8);
    QVERIFY(logDock(f.window)->height() > small);
    QVERIFY2(logDock(f.window)->height() < f.window.height() / 3,
             qPrintable(QString::number(logDock(f.window)->height())));
}

// The generated case has a type of no rows and no parameters; the engine
// holds it before the window asks, so the tree selects it before anything
// watches the tree. Its editor opens with its caption and says it has no
// parameters; a generated boundary shows its one parameter as a row.
void tst_DemoFirstView::objectOfATypeWithoutRowsOpensItsEditor()
{
    DemoEngineWindow f(DemoEngineWindow::modelArguments() + QStringList{"--generate", "20"});
    QVERIFY2(f.started, qPrintable(f.engineProcess.errorText()));
    QVERIFY(zel::test::waitForWindowExposed(&f.window));
    const QString generated = QStringLiteral("/CASE:Generated");
    QTRY_COMPARE(f.window.objectTree()->currentObjectPath(), generated);
    QTRY_VERIFY(f.editing(generated));
    KSLObjectEditor* editor = f.window.objectParams()->editor();
    QVERIFY(editor->isVisible());
    const auto* caption = editor->findChild<QLabel*>(QStringLiteral("caption"));
    QVERIFY(caption && caption->isVisible());
    QVERIFY2(caption->text().contains(QStringLiteral("<b>Generated</b>")), qPrintable(caption->text()));
    const auto* none = f.window.objectParams()->panel()->findChild<QLabel*>(QStringLiteral("noParameters"));
    QVERIFY(none && none->isVisible());
    QCOMPARE(none->text(), QStringLiteral("This object has no parameters."));

    const QString boundary = QStringLiteral("/CASE:Generated/DOMAIN:d0/BOUNDARY:b1");
    QVERIFY(f.openEditor(boundary));
    editor = f.window.objectParams()->editor();
    QVERIFY(editor->findChild<QLabel*>(QStringLiteral("caption"))->text().contains(QStringLiteral("<b>b1</b>")));
    const auto* row = f.window.objectParams()->panel()->findChild<ParamWgt*>(QStringLiteral("Visibility"));
    QVERIFY(row && row->isVisible());
    QVERIFY(!f.window.objectParams()->panel()->findChild<QLabel*>(QStringLiteral("noParameters")));
    QCOMPARE(f.window.objectParams()->stateText(), QStringLiteral("Visibility = Off\n"));
}

// The longest labels of the editor's pages, of the options dialog and of the
// picture dialog show their whole text in the label column at the window's
// default size.
void tst_DemoFirstView::rowLabelsShowWhole_data()
{
    // An object's path, a page of the options dialog, or the picture dialog.
    QTest::addColumn<QString>("page");
    QTest::addColumn<QString>("label");
    QTest::newRow("first view: the chart") << QStringLiteral("/CHART:Convergence") << QStringLiteral("Legend Position");
    QTest::newRow("hardcopy") << QStringLiteral("/HARDCOPY") << QStringLiteral("Hardcopy Filename");
    QTest::newRow("unit system") << QStringLiteral("/UNIT SYSTEM") << QStringLiteral("Preferred Units System");
    QTest::newRow("options: viewer setup") << QStringLiteral("Viewer Setup") << QStringLiteral("Picking Tolerance");
    // The image size's rows keep a narrow label column of their own.
    QTest::newRow("save picture: width") << c_pictureDialog << QStringLiteral("Width");
    QTest::newRow("save picture: height") << c_pictureDialog << QStringLiteral("Height");
}

void tst_DemoFirstView::rowLabelsShowWhole()
{
    QFETCH(QString, page);
    QFETCH(QString, label);
    ZEL_RUN_IN_CHILD();
    QTemporaryDir config;
    QVERIFY(config.isValid());
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(config.path()));
    PreferencesIF::instance(PreferencesIF::PostProcessing);
    DemoOptionsDialog::setDefaultPreferences();
    DemoEngineWindow f;
    QVERIFY2(f.started, qPrintable(f.engineProcess.errorText()));
    QVERIFY(zel::test::waitForWindowExposed(&f.window));
    if (page == c_pictureDialog) {
        QTRY_COMPARE(f.engine->countObjectsByType(QStringLiteral("HARDCOPY")), 1);
        QTRY_VERIFY(f.engine->isIdle());
        QCOMPARE(pictureLabelCut(f.window, label), QString());
        return;
    }
    if (!page.startsWith(QLatin1Char('/'))) {
        QTRY_VERIFY(f.engine->isIdle());
        QCOMPARE(optionsLabelCut(f.window, page, label), QString());
        return;
    }
    QVERIFY(f.openEditor(page));
    const auto* row = f.window.objectParams()->panel()->findChild<ParamWgt*>(label);
    QVERIFY(row);
    QTRY_VERIFY(row->isVisible());
    QCOMPARE(labelCut(row, label), QString());
}

// An object with a name of 300 characters, selected and open in its editor:
// the window asks for no more width than the screen has and keeps its own;
// the editor's caption shows the name elided, whole in its tip.
void tst_DemoFirstView::longNameNeverWidensTheWindow()
{
    DemoEngineWindow f;
    QVERIFY2(f.started, qPrintable(f.engineProcess.errorText()));
    QVERIFY(zel::test::waitForWindowExposed(&f.window));
    QTRY_VERIFY(f.engine->isIdle());
    const QSize size = f.window.size();
    const int screenWidth = f.window.screen()->availableGeometry().width();
    const QString name = QStringLiteral("Wide ").repeated(59) + QStringLiteral("Wides");
    const QString path = QStringLiteral("/PLANE:") + name;
    f.engine->sendKSL(QStringLiteral("PLANE:") + name + QStringLiteral("\n  Visibility = On\nEND\n"));
    ObjectTreeView* tree = f.window.objectTree();
    QTRY_VERIFY(tree->itemForPath(path));
    QTreeWidget* view = tree->view();
    view->scrollToItem(tree->itemForPath(path));
    const QRect row = view->visualItemRect(tree->itemForPath(path));
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, QPoint(row.left() + 30, row.center().y()));
    QTRY_VERIFY(f.editing(path));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    // The row shows the name elided, in a name column of a long line at most.
    QCOMPARE(view->textElideMode(), Qt::ElideRight);
    const int nameWidth = view->fontMetrics().horizontalAdvance(name);
    QVERIFY2(view->columnWidth(0) < nameWidth / 2,
             qPrintable(QStringLiteral("%1 for %2").arg(view->columnWidth(0)).arg(nameWidth)));
    QVERIFY(view->columnWidth(0) >= view->fontMetrics().horizontalAdvance(QStringLiteral("Pressure Contour")));

    QVERIFY2(f.window.minimumSizeHint().width() <= screenWidth,
             qPrintable(QString::number(f.window.minimumSizeHint().width())));
    QCOMPARE(f.window.size(), size);
    const auto* caption = f.window.objectParams()->editor()->findChild<QLabel*>(QStringLiteral("caption"));
    QVERIFY(caption && caption->isVisible());
    QTRY_COMPARE(caption->toolTip(), name);
    QVERIFY(caption->text().contains(QChar(0x2026)));
}

ZEL_TEST_MAIN(tst_DemoFirstView)
#include "tst_DemoFirstView.moc"
