/*
 * Checks how a StateManager derives a font and a palette for a named state from its parent widget,
 * and how both follow later changes of that parent. Each test builds a fresh Fixture, so states
 * defined in one test don't reach the next. A test defines states with setState, fetches them with
 * getState and reads the look through the pointer, in some tests again after the parent's palette
 * or font was replaced. The expected colours rest on the window and highlight colours that the
 * Fixture sets before it makes the manager.
 */
#include "TestMain.h"

#include <zel/StateManager.h>

#include <QtTest>

#include <memory>

namespace {
// The rows of contrast_data() are worked out from these two colours; changing either means
// recomputing them.
const QColor c_window(200, 200, 200);
const QColor c_highlight(0, 0, 255);

// A parent with a known window and highlight colour, and its manager.
struct Fixture
{
    Fixture()
    {
        // Starts from the widget's own palette so that the other roles keep their values. setColor
        // without a group sets Active, Inactive and Disabled alike, which lets contrast() expect
        // one result for the three groups.
        QPalette palette = parent.palette();
        palette.setColor(QPalette::Window, c_window);
        palette.setColor(QPalette::Highlight, c_highlight);
        parent.setPalette(palette);
        // Made after setPalette, so the manager meets the known colours from the start. The last
        // argument is the name under which the tests fetch the default state.
        manager = new StateManager(&parent, "Tree State Manager", QStringLiteral("complete"));
    }

    QWidget parent;
    StateManager* manager;
};

QColor textOf(const StateManager::ObjectState& state, QPalette::ColorGroup group = QPalette::Active)
{
    return state.palette().color(group, QPalette::Text);
}

QColor highlightedTextOf(const StateManager::ObjectState& state, QPalette::ColorGroup group = QPalette::Active)
{
    return state.palette().color(group, QPalette::HighlightedText);
}
} // namespace

// Qt Test runs the private slots in the order of their declaration; a slot with a matching _data
// slot runs once per row.
class tst_StateManager : public QObject
{
    Q_OBJECT

private slots:
    void defaultStateIsTheWidgetsOwn();
    void contrast_data();
    void contrast();
    void boldAndItalic_data();
    void boldAndItalic();
    void redefinitionKeepsTheFirstColourForPaletteChanges();
    void fontChangeKeepsEachLook();
    void undefinedNameHasNoState();
    void statesCompareByName();
    void copiesOwnTheirFont();
    void neverShown();
};

void tst_StateManager::defaultStateIsTheWidgetsOwn()
{
    Fixture f;
    StateManager::ObjectState* state = f.manager->getState(QStringLiteral("complete"));
    QVERIFY(state);
    QCOMPARE(state->font(), f.manager->font());
    QCOMPARE(state->palette(), f.manager->palette());

    // Defining the default name again must not change its look: red, bold and italic are asked
    // for, yet the same object still has the manager's own font and palette.
    f.manager->setState(QStringLiteral("complete"), Qt::red, true, true);
    QCOMPARE(state, f.manager->getState(QStringLiteral("complete")));
    QCOMPARE(state->font(), f.manager->font());
    QCOMPARE(state->palette(), f.manager->palette());
}

void tst_StateManager::contrast_data()
{
    QTest::addColumn<QColor>("colour");
    QTest::addColumn<QColor>("text");
    QTest::addColumn<QColor>("highlightedText");

    QTest::newRow("far from both") << QColor(255, 0, 0) << QColor(255, 0, 0) << QColor(255, 0, 0);
    // Distances are sums of the channel differences, and an inverted channel is 255 minus its
    // value. Here the distance to the window is 0, so 200 becomes 55 in the text; to the highlight
    // it is 200 + 200 + 55 = 455, so the highlighted text keeps the colour.
    QTest::newRow("the window colour itself") << c_window << QColor(55, 55, 55) << c_window;
    // The boundary counts as close: 3 * 100 = 300 is still inverted, while one step more in red,
    // in the next row, leaves the colour as given.
    QTest::newRow("300 from the window colour") << QColor(100, 100, 100) << QColor(155, 155, 155)
                                                << QColor(100, 100, 100);
    QTest::newRow("301 from the window colour") << QColor(99, 100, 100) << QColor(99, 100, 100)
                                                << QColor(99, 100, 100);
    // 200 + 200 + 0 = 400 from the window but only 55 from the highlight, so just the highlighted
    // text is inverted.
    QTest::newRow("close to the highlight only") << QColor(0, 0, 200) << QColor(0, 0, 200) << QColor(255, 255, 55);
    // 230 from the window and 225 from the highlight: the text is inverted, and the highlighted
    // text, which has to differ from it, is the given colour again.
    QTest::newRow("close to both") << QColor(100, 100, 230) << QColor(155, 155, 25) << QColor(100, 100, 230);
}

void tst_StateManager::contrast()
{
    QFETCH(QColor, colour);
    QFETCH(QColor, text);
    QFETCH(QColor, highlightedText);

    Fixture f;
    f.manager->setState(QStringLiteral("changed"), colour, false, false);
    const StateManager::ObjectState* state = f.manager->getState(QStringLiteral("changed"));
    QVERIFY(state);
    QCOMPARE(state->colour(), colour);
    for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        QCOMPARE(textOf(*state, group), text);
        QCOMPARE(highlightedTextOf(*state, group), highlightedText);
    }
}

void tst_StateManager::boldAndItalic_data()
{
    QTest::addColumn<bool>("bold");
    QTest::addColumn<bool>("italic");
    QTest::addColumn<int>("weight");
    QTest::addColumn<int>("style");

    // 50 and 75 are QFont::Normal and QFont::Bold on the 0 to 99 weight scale; with a Qt that
    // counts 400 and 700 these rows would fail.
    QTest::newRow("plain") << false << false << 50 << int(QFont::StyleNormal);
    QTest::newRow("bold") << true << false << 75 << int(QFont::StyleNormal);
    QTest::newRow("italic") << false << true << 50 << int(QFont::StyleItalic);
    QTest::newRow("bold italic") << true << true << 75 << int(QFont::StyleItalic);
}

void tst_StateManager::boldAndItalic()
{
    QFETCH(bool, bold);
    QFETCH(bool, italic);
    QFETCH(int, weight);
    QFETCH(int, style);

    Fixture f;
    f.manager->setState(QStringLiteral("look"), Qt::red, bold, italic);
    const QFont& font = f.manager->getState(QStringLiteral("look"))->font();
    QCOMPARE(font.weight(), weight);
    QCOMPARE(int(font.style()), style);
}

void tst_StateManager::redefinitionKeepsTheFirstColourForPaletteChanges()
{
    Fixture f;
    f.manager->setState(QStringLiteral("state"), QColor(255, 0, 0), true, false);
    StateManager::ObjectState* state = f.manager->getState(QStringLiteral("state"));
    f.manager->setState(QStringLiteral("state"), QColor(0, 255, 0), true, false);
    // Redefining updates the existing object, so pointers fetched earlier stay valid and show the
    // new colour.
    QCOMPARE(f.manager->getState(QStringLiteral("state")), state);
    QCOMPARE(textOf(*state), QColor(0, 255, 0));

    // A new window colour close to red: the state is recomputed from red, inverted.
    QPalette palette = f.parent.palette();
    palette.setColor(QPalette::Window, QColor(250, 10, 10));
    f.parent.setPalette(palette);
    // Red is 5 + 10 + 10 = 25 from the new window, hence its inverse. Green is 505 away and would
    // have stayed green, so this value shows which colour was used.
    QCOMPARE(textOf(*state), QColor(0, 255, 255));
    QCOMPARE(state->font().weight(), int(QFont::Bold));
    QCOMPARE(f.manager->getState(QStringLiteral("complete"))->palette().color(QPalette::Window),
             QColor(250, 10, 10));
}

void tst_StateManager::fontChangeKeepsEachLook()
{
    Fixture f;
    f.manager->setState(QStringLiteral("bold"), Qt::red, true, false);
    f.manager->setState(QStringLiteral("italic"), Qt::red, false, true);

    // A different size makes the change visible in every state without touching weight or style.
    QFont newFont = f.parent.font();
    newFont.setPointSize(newFont.pointSize() + 7);
    f.parent.setFont(newFont);

    const QFont& plain = f.manager->getState(QStringLiteral("complete"))->font();
    QCOMPARE(plain, f.manager->font());
    QCOMPARE(plain.pointSize(), newFont.pointSize());
    const QFont& bold = f.manager->getState(QStringLiteral("bold"))->font();
    QCOMPARE(bold.pointSize(), newFont.pointSize());
    QCOMPARE(bold.weight(), int(QFont::Bold));
    QCOMPARE(bold.style(), QFont::StyleNormal);
    const QFont& italic = f.manager->getState(QStringLiteral("italic"))->font();
    QCOMPARE(italic.pointSize(), newFont.pointSize());
    QCOMPARE(italic.weight(), int(QFont::Normal));
    QCOMPARE(italic.style(), QFont::StyleItalic);
}

void tst_StateManager::undefinedNameHasNoState()
{
    Fixture f;
    QVERIFY(!f.manager->getState(QStringLiteral("never defined")));
}

void tst_StateManager::statesCompareByName()
{
    Fixture f;
    f.manager->setState(QStringLiteral("a"), Qt::red, false, false);
    f.manager->setState(QStringLiteral("b"), Qt::red, false, false);
    const StateManager::ObjectState& a = *f.manager->getState(QStringLiteral("a"));
    const StateManager::ObjectState& b = *f.manager->getState(QStringLiteral("b"));
    QVERIFY(a == "a");
    QVERIFY(!(a == "b"));
    QVERIFY(a == QStringLiteral("a"));
    QVERIFY(!(a == b));
    // A copy carries the name, so it equals its source although it is another object.
    QVERIFY(a == StateManager::ObjectState(a));
}

void tst_StateManager::copiesOwnTheirFont()
{
    Fixture f;
    f.manager->setState(QStringLiteral("bold"), Qt::red, true, false);
    // Lives on the heap so that it can be destroyed before the assigned state is read. With a font
    // shared between the two, the read after reset() would touch a deleted object.
    auto copy = std::make_unique<StateManager::ObjectState>(*f.manager->getState(QStringLiteral("bold")));
    StateManager::ObjectState assigned = *f.manager->getState(QStringLiteral("complete"));
    assigned = *copy;
    copy.reset();
    QCOMPARE(assigned.font().weight(), int(QFont::Bold));
    QCOMPARE(f.manager->getState(QStringLiteral("bold"))->font().weight(), int(QFont::Bold));
}

void tst_StateManager::neverShown()
{
    Fixture f;
    // A child of a hidden parent is never visible, so the parent has to be shown first for
    // isVisible() to prove anything. isHidden() then looks at the manager's own flag.
    f.parent.show();
    f.manager->show();
    f.manager->setVisible(true);
    QVERIFY(!f.manager->isVisible());
    QVERIFY(f.manager->isHidden());
}

// The moc include after this line is needed because the Q_OBJECT class is defined in a .cpp file.
ZEL_TEST_MAIN(tst_StateManager)
#include "tst_StateManager.moc"
