// The buttons beside the demo's object tree against the stand-in engine: they
// follow the tree's selection, and what they run changes the engine, which
// the tree then follows.
#include "EngineProcess.h"
#include "ModalAnswerer.h"
#include "TestMain.h"
#include "DemoEngineWindow.h"

#include "DemoConfigStore.h"
#include "DemoMainWindow.h"
#include "ObjectParamsView.h"
#include "ObjectTreeView.h"

#include <zel/KSLObjectEditor.h>
#include <zel/KSLObjectTree.h>
#include <zel/RemoteEngineInterface.h>
#include <zel/RemoteEngineProtocol.h>
#include <zel/TreeToolbar.h>
#include <zel/ZELProtocol.h>

#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QtTest>

#include <algorithm>
#include <memory>

namespace {

// The demo's window over a stand-in engine running the demo's model.
struct DemoFixture : DemoEngineWindow
{
    // The view over the demo's object tree; its view() is the tree widget itself, whose viewport
    // takes the mouse events below.
    ObjectTreeView* tree() const { return window.objectTree(); }
    zel::TreeToolbar* toolbar() const { return window.findChild<zel::TreeToolbar*>(QStringLiteral("treeToolbar")); }
    // Finds a button by its exact tooltip and gives null when none matches. The tests use the
    // result unchecked, so the texts passed in have to stay equal to the toolbar's own tooltips.
    QToolButton* button(const QString& tip) const
    {
        for (QToolButton* button : toolbar()->findChildren<QToolButton*>()) {
            if (button->toolTip() == tip)
                return button;
        }
        return nullptr;
    }
    // Children come in the order they were added to their parent, which need not be the order on
    // screen, so they are sorted by their top edge. The positions mean something once the window
    // is laid out, so call this after it is exposed.
    std::vector<QToolButton*> buttons() const
    {
        const auto list = toolbar()->findChildren<QToolButton*>();
        std::vector<QToolButton*> sorted(list.begin(), list.end());
        std::sort(sorted.begin(), sorted.end(),
                  [](const QWidget* a, const QWidget* b) { return a->geometry().top() < b->geometry().top(); });
        return sorted;
    }
    // Null while the tree has no such row, so a test can poll it both for a row to appear and for
    // one to go.
    QTreeWidgetItem* item(const QString& path) const { return tree()->view()->find(path, false); }
    void click(const QString& path) const
    {
        // The row has to exist by now. Scrolling comes before the rectangle is taken, because
        // visualItemRect() is in viewport coordinates and a row scrolled out of view has no point
        // there to click.
        QTreeWidgetItem* row = tree()->itemForPath(path);
        tree()->view()->scrollToItem(row);
        QTest::mouseClick(tree()->view()->viewport(), Qt::LeftButton, Qt::NoModifier,
                          tree()->view()->visualItemRect(row).center());
    }
};

// A path is a slash, the object's type, a colon and its name; a child's path is its parent's with
// another such step appended.
const QString c_meshLines = QStringLiteral("/WIREFRAME:Mesh Lines");
// These tooltips serve twice: as keys for button() and, in this order, as the expected column of
// buttons.
const QString c_new = QStringLiteral("Names a new object and opens it in its editor");
const QString c_copy = QStringLiteral("Remembers the object for Paste");
const QString c_paste = QStringLiteral("Copies the remembered object under this one");
const QString c_duplicate = QStringLiteral("Copies the object beside itself");
const QString c_delete = QStringLiteral("Deletes the objects");

} // namespace

class tst_DemoTreeToolbar : public QObject
{
    Q_OBJECT

private slots:
    void buttonsFollowTheTreeAndDeleteChangesTheEngine();
    void copyPasteAndDuplicateChangeTheEngine();
    void newObjectIsNamedThenMadeInItsEditor();
};

void tst_DemoTreeToolbar::buttonsFollowTheTreeAndDeleteChangesTheEngine()
{
    DemoFixture f;
    QVERIFY2(f.started, qPrintable(f.engineProcess.errorText()));
    QVERIFY(zel::test::waitForWindowExposed(&f.window));
    // The model's rows arrive some time after the window, so the first look at the tree is polled.
    QTRY_VERIFY(f.item(c_meshLines));
    QStringList tips; // top to bottom
    for (QToolButton* button : f.buttons())
        tips << button->toolTip();
    QCOMPARE(tips, (QStringList{c_new, c_copy, c_paste, c_duplicate, c_delete}));

    // A parameter row stands for its object, for the buttons too (only the
    // Delete key on the row deletes nothing).
    f.click(c_meshLines + QStringLiteral("/Line Width"));
    QCOMPARE(f.tree()->currentObjectPath(), c_meshLines);
    QVERIFY(f.button(c_delete)->isEnabled());
    QVERIFY(f.button(c_new)->isEnabled());
    // The same answer is wanted from the object's own row, which is also the row the deletion
    // below starts from.
    f.click(c_meshLines);
    QVERIFY(f.button(c_delete)->isEnabled());

    QTest::mouseClick(f.button(c_delete), Qt::LeftButton);
    // The engine is asked first and the tree second, since the row goes as a result of the
    // engine's change. Both are polled because neither has to be done when the click returns.
    QTRY_VERIFY(!f.engine->doesObjectExist(c_meshLines));
    QTRY_VERIFY(!f.item(c_meshLines));
    // The other wireframe is still there, so the deletion took the selected object and not its
    // whole type.
    QVERIFY(f.item(QStringLiteral("/WIREFRAME:Domain Outline")));
}

// Paste is there once something was copied; copies appear after the engine's update.
void tst_DemoTreeToolbar::copyPasteAndDuplicateChangeTheEngine()
{
    DemoFixture f;
    QVERIFY2(f.started, qPrintable(f.engineProcess.errorText()));
    QVERIFY(zel::test::waitForWindowExposed(&f.window));
    const QString contour = QStringLiteral("/CONTOUR:Pressure Contour");
    const QString surface = contour + QStringLiteral("/ISOSURFACE:Wall Surface");
    // Paste names the copy by putting "Copy of " before the source's name. It is pasted under the
    // contour, the source's own parent, so the new name is what tells the two apart.
    const QString copy = contour + QStringLiteral("/ISOSURFACE:Copy of Wall Surface");
    QTRY_VERIFY(f.item(contour));
    // Waits out the engine's start-up work, so the updates that follow come from this test's
    // clicks.
    QTRY_VERIFY(f.engine->isIdle());

    f.click(surface);
    QVERIFY(f.button(c_copy)->isEnabled());
    QVERIFY(!f.button(c_paste)->isEnabled()); // nothing copied yet
    QTest::mouseClick(f.button(c_copy), Qt::LeftButton);
    // Paste goes under the selected object, so the selection moves from the surface to its parent
    // before the button is pressed.
    f.click(contour);
    QVERIFY(f.button(c_paste)->isEnabled());
    QTest::mouseClick(f.button(c_paste), Qt::LeftButton);
    QTRY_VERIFY(f.item(copy));
    QVERIFY(f.engine->doesObjectExist(copy));
    // The source keeps its row: this was a copy and not a move.
    QVERIFY(f.item(surface));

    // Duplicate needs no Copy before it. Hub sits at the top level, and so does its copy:
    // "/COORDINATE FRAME:Hub" gives "/COORDINATE FRAME:Copy of Hub".
    const QString hub = QStringLiteral("/COORDINATE FRAME:Hub");
    f.click(hub);
    QVERIFY(f.button(c_duplicate)->isEnabled());
    QTest::mouseClick(f.button(c_duplicate), Qt::LeftButton);
    QTRY_VERIFY(f.item(QStringLiteral("/COORDINATE FRAME:Copy of Hub")));
    QVERIFY(f.engine->doesObjectExist(QStringLiteral("/COORDINATE FRAME:Copy of Hub")));
}

void tst_DemoTreeToolbar::newObjectIsNamedThenMadeInItsEditor()
{
    DemoFixture f;
    QVERIFY2(f.started, qPrintable(f.engineProcess.errorText()));
    QVERIFY(zel::test::waitForWindowExposed(&f.window));
    QTRY_VERIFY(f.item(c_meshLines));

    // Set up before the button is pressed, because a modal dialog holds up the click that opens it
    // until something answers it.
    ModalAnswerer answer(QStringLiteral("Objects"), [](QWidget* dialog) {
        auto* types = dialog->findChild<QComboBox*>(QStringLiteral("type combo"));
        // Steps down one entry at a time, so Plane has to lie below the entry the combo starts on.
        while (types->currentText() != QLatin1String("Plane"))
            QTest::keyClick(types, Qt::Key_Down);
        auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("name edit"));
        // With the whole text selected, the typed name replaces what the field held instead of
        // adding to it.
        name->selectAll();
        QTest::keyClicks(name, QStringLiteral("Cut"));
        ModalAnswerer::clickButton(QStringLiteral("ok button"))(dialog);
    });
    QTest::mouseClick(f.button(c_new), Qt::LeftButton);
    QVERIFY(answer.answered());
    // Assigned inside the polled condition, so each try reads the current editor; the one that
    // passes is kept for the Apply click below.
    KSLObjectEditor* editor = nullptr;
    QTRY_VERIFY((editor = f.window.objectParams()->editor())
                && editor->getPath() == QStringLiteral("/PLANE:Cut"));
    // OK in the dialog has opened an editor for "/PLANE:Cut", but the object isn't in the engine
    // until Apply is pressed.
    QVERIFY(!f.engine->doesObjectExist(QStringLiteral("/PLANE:Cut")));
    QTest::mouseClick(editor->findChild<QPushButton*>(QStringLiteral("applyButton")), Qt::LeftButton);
    QTRY_VERIFY(f.item(QStringLiteral("/PLANE:Cut")));
}

ZEL_TEST_MAIN(tst_DemoTreeToolbar)
#include "tst_DemoTreeToolbar.moc"
