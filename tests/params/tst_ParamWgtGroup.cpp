/*
 * Puts a ParamWgtGroup with two rows on a tab page, switches and rolls it by calls and by real
 * mouse and key events, and checks what it reports, shows and signals. GroupOnPage builds that
 * scene, and its tab widget holds the page with the group and rows, so their pointers are good
 * only while it lives. The state tests are tables over the four kinds of box, passed as numbers 0
 * to 3; the later tests follow one group through a sequence in which each step starts from the
 * state left by the last.
 */
#include "TestMain.h"

// Parameter groups: which state each kind reports, on or off, with its check
// box shown, hidden or on a page that is not showing; switching and rolling
// with real mouse and key events; the rolled height and title; the roller.
#include "ParamFixtures.h"

#include <zel/GroupCheck.h>
#include <zel/GroupRoller.h>
#include <zel/ParamWgtGroup.h>

#include <QGroupBox>
#include <QStyleFactory>
#include <QTabWidget>
#include <QVBoxLayout>
#include <QtTest>

#include <functional>
#include <memory>

// Hidden means the box was switched off with setCheckVisibility(false). PageNotShowing leaves that
// setting alone and brings the other tab to the front, so the box is not visible although nothing
// hid it. The group has to tell these two apart.
enum class CheckBox { Shown, Hidden, PageNotShowing };

namespace {

// Writes a map as one line, for example A=1;B=2, so that a failed comparison shows the whole
// content.
QString mapText(const ParamMap& map)
{
    QStringList entries;
    for (const auto& [name, value] : map)
        entries << name + '=' + value;
    return entries.join(';');
}

// A window with two tabs; the group and its two rows A = 1 and B = 2 sit on
// the second, which is the current one unless the page is not to show.
struct GroupOnPage
{
    // A new group starts switched off. Tests that need it on have to call turnOn() themselves.
    GroupOnPage(ParamWgtGroup::GroupBoxType type, CheckBox checkBox = CheckBox::Shown, bool rollWithCheck = false)
    {
        auto* page = new QWidget;
        tabs.addTab(new QWidget, QStringLiteral("Other"));
        tabs.addTab(page, QStringLiteral("Group"));
        group = new ParamWgtGroup(type, page, "G", "/OBJ:o", 0, 4, rollWithCheck);
        (new QVBoxLayout(page))->addWidget(group);
        // Added with B first, while the expected texts have A first, so the order of adding is not
        // the order of reporting. It also fixes the indexes used by the tests: rows[0] is B and
        // rows[1] is A.
        for (const char* name : {"B", "A"}) {
            auto* row = new TextRow(nullptr, name, "/OBJ:o");
            // The QByteArray makes this a comparison of characters; two plain char pointers would
            // be compared by address.
            row->setValue(name == QByteArray("A") ? "1" : "2");
            group->addParamWgt(row, true);
            rows << row;
        }
        // Chosen before the window is shown, so with PageNotShowing the group's page is never in
        // front.
        tabs.setCurrentIndex(checkBox == CheckBox::PageNotShowing ? 0 : 1);
        if (checkBox == CheckBox::Hidden)
            group->setCheckVisibility(false);
        tabs.resize(400, 300);
        tabs.show();
    }

    // A member and not a pointer, so the whole scene is torn down when a test returns, also after
    // a failed check.
    QTabWidget tabs;
    ParamWgtGroup* group;
    QList<TextRow*> rows;
};

const QString s_rows = QStringLiteral("A = 1\nB = 2\n");

} // namespace

// Needed for the enum to travel through the test table as a QVariant, and placed at global scope
// as the macro demands.
Q_DECLARE_METATYPE(CheckBox)

class tst_ParamWgtGroup : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();

    void stateByKindAndSwitch_data();
    void stateByKindAndSwitch();
    void setValueSwitchesOnlyTheFourthKind_data();
    void setValueSwitchesOnlyTheFourthKind();
    void childrenOfSwitchedOffGroup();
    void checkVisibilityWithoutCheckBox();
    void hasParam();

    void clicksAndSpaceOnTheCheckBox();
    void rollButtonRollsToOneLine();
    void switchingOffRollsUpWithRollWithCheck();
    void titleShowsMainWidgetWhenRolledUp();
    void rollerDrawsMinusAndPlus();
    void userSwitchReportsState();

private:
    std::unique_ptr<TestStore> m_store;
};

void tst_ParamWgtGroup::initTestCase()
{
    // The style is fixed for the whole run because sizes and the roller's drawing depend on it;
    // rollerDrawsMinusAndPlus compares single pixels.
    QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
    m_store = std::make_unique<TestStore>();
}

void tst_ParamWgtGroup::cleanupTestCase()
{
    m_store.reset();
}

void tst_ParamWgtGroup::stateByKindAndSwitch_data()
{
    // The kind is stored as a number and cast back in the test. 0 is plain, 1 rolls, 2 has a check
    // box, and 3 also reports its switch as a parameter of its own.
    QTest::addColumn<int>("type");
    QTest::addColumn<bool>("on");
    QTest::addColumn<CheckBox>("checkBox");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("rowsEnabled");

    // Kinds 0 and 1 have no check box, so turning them off must change neither the text nor the
    // rows.
    QTest::newRow("plain, off") << 0 << false << CheckBox::Shown << s_rows << true;
    QTest::newRow("plain, on") << 0 << true << CheckBox::Shown << s_rows << true;
    QTest::newRow("rolling, off") << 1 << false << CheckBox::Shown << s_rows << true;
    QTest::newRow("rolling, off, page not showing") << 1 << false << CheckBox::PageNotShowing << s_rows << true;

    QTest::newRow("switching, off") << 2 << false << CheckBox::Shown << "" << false;
    QTest::newRow("switching, on") << 2 << true << CheckBox::Shown << s_rows << true;
    // With its box hidden a group cannot be switched by the user, so it reports its rows even when
    // off. Compare the row for the page that is not showing, where off still counts.
    QTest::newRow("switching, off, box hidden") << 2 << false << CheckBox::Hidden << s_rows << true;
    QTest::newRow("switching, on, box hidden") << 2 << true << CheckBox::Hidden << s_rows << true;
    QTest::newRow("switching, off, page not showing") << 2 << false << CheckBox::PageNotShowing << "" << false;
    QTest::newRow("switching, on, page not showing") << 2 << true << CheckBox::PageNotShowing << s_rows << true;

    QTest::newRow("own line, off") << 3 << false << CheckBox::Shown << "G = Off\n" << false;
    QTest::newRow("own line, on") << 3 << true << CheckBox::Shown << s_rows + "G = On\n" << true;
    // Kind 3 writes its own line in every case, here Off together with the rows, because the
    // hidden box affects only whether the rows are left out.
    QTest::newRow("own line, off, box hidden") << 3 << false << CheckBox::Hidden << s_rows + "G = Off\n" << true;
    QTest::newRow("own line, on, box hidden") << 3 << true << CheckBox::Hidden << s_rows + "G = On\n" << true;
    QTest::newRow("own line, off, page not showing")
        << 3 << false << CheckBox::PageNotShowing << "G = Off\n" << false;
    QTest::newRow("own line, on, page not showing")
        << 3 << true << CheckBox::PageNotShowing << s_rows + "G = On\n" << true;
}

// Every form of the state follows one rule: while the check box shows (or
// would, were its page showing), a switched-off group leaves its rows out,
// and the rows are disabled exactly then.
void tst_ParamWgtGroup::stateByKindAndSwitch()
{
    QFETCH(int, type);
    QFETCH(bool, on);
    QFETCH(CheckBox, checkBox);
    QFETCH(QString, text);
    QFETCH(bool, rowsEnabled);

    GroupOnPage page(ParamWgtGroup::GroupBoxType(type), checkBox);
    if (on)
        page.group->turnOn();
    else
        page.group->turnOff();

    QCOMPARE(page.group->getState(), text);
    // Derives the map text from the state text, so the table needs one column for both. A = 1 and
    // B = 2 on two lines become A=1;B=2; and chopped(1) drops the last semicolon; an empty text
    // has none to drop.
    const QString lines = QString(text).replace(" = ", "=").replace('\n', ';').chopped(text.isEmpty() ? 0 : 1);
    ParamMap map;
    page.group->getState(map);
    QCOMPARE(mapText(map), lines);
    ParamCollection collection;
    QStringList deleted;
    page.group->getState(collection, deleted);
    // Has to come before the next line, where operator[] would create the missing entry. A group
    // with nothing to report adds no entry for the object, unlike a single row with an empty
    // value.
    QCOMPARE(collection.count("/OBJ:o"), text.isEmpty() ? 0u : 1u);
    QCOMPARE(mapText(collection["/OBJ:o"]), lines);
    QVERIFY(deleted.isEmpty());
    for (TextRow* row : page.rows)
        QCOMPARE(row->isEnabled(), rowsEnabled);
}

void tst_ParamWgtGroup::setValueSwitchesOnlyTheFourthKind_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<QString>("value");
    QTest::addColumn<bool>("switchedOn");

    // Case does not matter, and short forms count as well.
    for (const char* truth : {"On", "ON", "true", "True", "YES", "y", "1", "t"})
        QTest::addRow("own line, %s", truth) << 3 << truth << true;
    // Anything that is not a word for true switches off, including an unknown word and an empty
    // value.
    for (const char* other : {"Off", "no", "0", "maybe", ""})
        QTest::addRow("own line, \"%s\"", other) << 3 << other << false;
    // The other kinds ignore the value: they stay off and send no signal.
    for (int type : {0, 1, 2})
        QTest::addRow("kind %d, On", type) << type << "On" << false;
}

void tst_ParamWgtGroup::setValueSwitchesOnlyTheFourthKind()
{
    QFETCH(int, type);
    QFETCH(QString, value);
    QFETCH(bool, switchedOn);

    GroupOnPage page{ParamWgtGroup::GroupBoxType(type)};
    // The group is first put into the opposite state, since turnedOn and turnedOff are to be
    // counted as real changes. For a value that switches on, the initial off state already serves.
    if (type == 3 && !switchedOn)
        page.group->turnOn(); // so switching off shows
    QSignalSpy on(page.group, &ParamWgtGroup::turnedOn);
    QSignalSpy off(page.group, &ParamWgtGroup::turnedOff);
    QSignalSpy changed(page.group, qOverload<const QString&>(&ParamWgt::valueChanged));

    page.group->setValue(value);
    QCOMPARE(page.group->isTurnedOn(), switchedOn);
    QCOMPARE(on.count(), type == 3 && switchedOn ? 1 : 0);
    QCOMPARE(off.count(), type == 3 && !switchedOn ? 1 : 0);
    // One signal for kind 3 and none for the rest, so a value that was not taken is not announced.
    QCOMPARE(changed.count(), type == 3 ? 1 : 0);
    if (type == 3)
        QCOMPARE(page.group->getValue(), switchedOn ? QStringLiteral("On") : QStringLiteral("Off"));

    // Through the state of the object, the same.
    if (type == 3) {
        // The map holds the switch and a row together. A has to get its 7 even when G switches the
        // group off in the same call.
        page.group->setState(ParamMap{{"G", value}, {"A", "7"}});
        QCOMPARE(page.group->isTurnedOn(), switchedOn);
        QCOMPARE(page.rows[1]->getValue(), QStringLiteral("7"));
        // Goes back to off, so that a value for on has something to switch again in the collection
        // form.
        page.group->turnOff();
        QSignalSpy rowChanges(page.rows[1], qOverload<const QString&>(&ParamWgt::valueChanged));
        page.group->setState(ParamCollection{{"/OBJ:o", ParamMap{{"G", value}, {"A", "8"}}}});
        QCOMPARE(page.group->isTurnedOn(), switchedOn);
        QCOMPARE(page.rows[1]->getValue(), QStringLiteral("8"));
        QCOMPARE(rowChanges.count(), 1); // each child is given its value once
    }
}

void tst_ParamWgtGroup::childrenOfSwitchedOffGroup()
{
    GroupOnPage page(ParamWgtGroup::RollCheckBox);
    auto* late = new TextRow(nullptr, "C", "/OBJ:o");
    page.group->addParamWgt(late, true);
    // The group was built off, so rows that join it later are disabled on entry, whether added or
    // inserted.
    QVERIFY(!late->isEnabled());
    auto* inserted = new TextRow(nullptr, "D", "/OBJ:o");
    page.group->insertParamWgt(inserted, 0);
    QVERIFY(!inserted->isEnabled());

    // Hiding the box lifts the effect of being off, and all rows, old and new, are enabled at
    // once.
    page.group->setCheckVisibility(false);
    for (TextRow* row : {late, inserted, page.rows[0]})
        QVERIFY(row->isEnabled());
    QCOMPARE(page.group->getState(), s_rows); // the new rows are empty

    // Turned on while the box is shown again, every row is enabled and reports.
    page.group->setCheckVisibility(true);
    // The group was off all along, so showing the box brings the effect back without another call
    // to turnOff().
    QVERIFY(!late->isEnabled());
    page.group->turnOn();
    QVERIFY(late->isEnabled());
    QVERIFY(inserted->isEnabled());
    page.group->removeParamWgt(late);
    page.group->turnOff();
    QVERIFY(late->isEnabled()); // no longer the group's to switch
    QVERIFY(!inserted->isEnabled());
}

// For kinds without a check box both calls have to do nothing: no box is created, and asking to
// hide it must not change the state.
void tst_ParamWgtGroup::checkVisibilityWithoutCheckBox()
{
    for (auto type : {ParamWgtGroup::PlainBox, ParamWgtGroup::RollBox}) {
        GroupOnPage page(type);
        page.group->setCheckVisibility(true);
        page.group->setCheckVisibility(false);
        QVERIFY(!page.group->findChild<GroupCheck*>());
        QCOMPARE(page.group->getState(), s_rows);
    }
}

// A group answers to its own name only if it writes a line for it, which is kind 3. It answers to
// the names of its rows in both kinds, even while switched off.
void tst_ParamWgtGroup::hasParam()
{
    GroupOnPage own(ParamWgtGroup::RollCheckStateBox);
    QVERIFY(own.group->hasParam("G"));
    QVERIFY(own.group->hasParam("A"));
    QVERIFY(!own.group->hasParam(QString()));
    GroupOnPage switching(ParamWgtGroup::RollCheckBox);
    QVERIFY(!switching.group->hasParam("G"));
    QVERIFY(switching.group->hasParam("B"));
}

// A left click switches and rolls, a right click only switches; Space does
// what the last mouse button did.
void tst_ParamWgtGroup::clicksAndSpaceOnTheCheckBox()
{
    GroupOnPage page(ParamWgtGroup::RollCheckBox);
    ParamWgtGroup* group = page.group;
    GroupCheck* check = group->findChild<GroupCheck*>();
    QVERIFY(check);
    // The events are aimed at positions inside the box, so the window has to be up and laid out
    // first.
    QVERIFY(zel::test::waitForWindowExposed(&page.tabs));
    const QPoint onBox = check->rect().center();
    QSignalSpy rolledUp(group, &ParamWgtGroup::rolledUp);
    QSignalSpy rolledDown(group, &ParamWgtGroup::rolledDown);

    struct Step
    {
        const char* what;
        std::function<void()> act;
        bool on;
        bool collapsed;
    };
    // The steps build on one another, and each expected pair is the state after all steps so far.
    // Space repeats the button used just before it: after the right click it switches without
    // rolling, after the left click it does both.
    const std::vector<Step> steps{
        {"left click", [&] { QTest::mouseClick(check, Qt::LeftButton, {}, onBox); }, true, false},
        {"left click", [&] { QTest::mouseClick(check, Qt::LeftButton, {}, onBox); }, false, true},
        {"right click", [&] { QTest::mouseClick(check, Qt::RightButton, {}, onBox); }, true, true},
        {"Space after a right click", [&] { QTest::keyClick(check, Qt::Key_Space); }, false, true},
        {"left click", [&] { QTest::mouseClick(check, Qt::LeftButton, {}, onBox); }, true, false},
        {"Space after a left click", [&] { QTest::keyClick(check, Qt::Key_Space); }, false, true},
        {"middle click", [&] { QTest::mouseClick(check, Qt::MiddleButton, {}, onBox); }, false, true},
    };
    for (const Step& step : steps) {
        step.act();
        QVERIFY2(group->isTurnedOn() == step.on, step.what);
        QVERIFY2(check->isChecked() == step.on, step.what);
        QVERIFY2(group->isCollapsed() == step.collapsed, step.what);
        QVERIFY2(!check->isDown(), step.what);
    }
    // Steps 2 and 6 roll up and steps 1 and 5 roll down. The right click and the Space after it
    // add nothing, and neither does the middle click.
    QCOMPARE(rolledUp.count(), 2);
    QCOMPARE(rolledDown.count(), 2);
    // The middle click changed neither the switch nor the rolling, but it is still remembered as
    // the last button.
    QVERIFY(check->pressed(Qt::MiddleButton));
    QCOMPARE(check->toolTip(), QStringLiteral("Enable"));

    // A release off the box does not switch.
    QTest::mousePress(check, Qt::LeftButton, {}, onBox);
    // The press was on the box and the release is outside it, at negative coordinates, so the
    // click is not completed and the group stays off.
    QTest::mouseRelease(check, Qt::LeftButton, {}, QPoint(-5, -5));
    QVERIFY(!group->isTurnedOn());
}

void tst_ParamWgtGroup::rollButtonRollsToOneLine()
{
    GroupOnPage page(ParamWgtGroup::RollBox);
    ParamWgtGroup* group = page.group;
    GroupRoller* roller = group->findChild<GroupRoller*>();
    QVERIFY(roller);
    QVERIFY(zel::test::waitForWindowExposed(&page.tabs));
    QCOMPARE(roller->size(), QSize(12, 12));
    // The button is 12 pixels wide and starts 24 from the right edge, which leaves 12 pixels free
    // beside it.
    QCOMPARE(roller->x(), group->width() - 24);
    QCOMPARE(roller->toolTip(), QStringLiteral("Roll Up"));

    QSignalSpy rolledUp(group, &ParamWgtGroup::rolledUp);
    QTest::mouseClick(roller, Qt::LeftButton);
    QVERIFY(group->isCollapsed());
    QCOMPARE(rolledUp.count(), 1);
    // The rolled height is one line of the title font plus 4 pixels; with a line spacing of 16 it
    // would be 20.
    const int line = group->fontMetrics().lineSpacing() + 4;
    QCOMPARE(group->minimumHeight(), line);
    QCOMPARE(group->maximumHeight(), line);
    // Equal minimum and maximum fix the height, but the layout applies it only when events are
    // processed, so this check waits for it.
    QTRY_COMPARE(group->height(), line);
    QCOMPARE(roller->toolTip(), QStringLiteral("Roll Down"));

    QSignalSpy rolledDown(group, &ParamWgtGroup::rolledDown);
    QTest::mouseClick(roller, Qt::LeftButton);
    QVERIFY(!group->isCollapsed());
    QCOMPARE(rolledDown.count(), 1);
    // Unrolling lifts the upper limit to 2000 and not to Qt's own maximum.
    QCOMPARE(group->maximumHeight(), 2000);
    QVERIFY(group->minimumHeight() > line);
    QTRY_VERIFY(group->height() > line);
    QVERIFY(page.rows[0]->isVisible());
}

void tst_ParamWgtGroup::switchingOffRollsUpWithRollWithCheck()
{
    GroupOnPage page(ParamWgtGroup::RollCheckBox, CheckBox::Shown, true);
    ParamWgtGroup* group = page.group;
    GroupRoller* roller = group->findChild<GroupRoller*>();
    QVERIFY(group->isCollapsed()); // built off
    // While the group is off its roll button is disabled too, so the user cannot unroll it without
    // switching it on first.
    QVERIFY(!roller->isEnabled());
    group->turnOn();
    QVERIFY(roller->isEnabled());
    QVERIFY(group->isCollapsed()); // it has a roll button to unroll it
    // Turning on did not unroll the group. It is opened here so that turning off has something to
    // roll up, and the spy is made afterwards to count that one roll alone.
    group->rollDown();
    QSignalSpy rolledUp(group, &ParamWgtGroup::rolledUp);
    group->turnOff();
    QVERIFY(group->isCollapsed());
    QCOMPARE(rolledUp.count(), 1);
    QVERIFY(!roller->isEnabled());
}

void tst_ParamWgtGroup::titleShowsMainWidgetWhenRolledUp()
{
    for (auto type : {ParamWgtGroup::RollBox, ParamWgtGroup::RollCheckBox}) {
        GroupOnPage page(type);
        ParamWgtGroup* group = page.group;
        auto* mode = new TextRow(nullptr, "Mode", "/OBJ:o");
        mode->setValue("Fast");
        group->addMainParamWgt(mode);
        group->setLabel("Title");
        // The kind with a check box starts its title with as many whole blanks as fit into 22
        // pixels. With a blank 4 pixels wide that is 5, as the division drops the rest. The other
        // kind has no such lead.
        const QString lead = type == ParamWgtGroup::RollCheckBox
                                 ? QString(22 / group->fontMetrics().horizontalAdvance(' '), ' ')
                                 : QString();
        QCOMPARE(group->title(), lead + "Title");
        // Needed for the kind with a check box, whose title leaves out the main widget's value
        // while the group is off.
        group->turnOn();
        group->rollUp();
        QCOMPARE(group->title(), lead + "Title - Fast");
        mode->setValue("Slow");
        // The title follows the value while rolled up, without another call on the group.
        QCOMPARE(group->title(), lead + "Title - Slow");
        group->turnOff();
        // Turning off removes the value from the title only where there is a check box; the other
        // kind ignores the switch and still shows Slow.
        QCOMPARE(group->title(), type == ParamWgtGroup::RollCheckBox ? lead + "Title" : "Title - Slow");
        group->rollDown();
        QCOMPARE(group->title(), lead + "Title");
        QCOMPARE(group->getGroupBox()->title(), group->title());

        // The main widget's strict changes become the group's.
        group->turnOn();
        QSignalSpy strict(group, qOverload<const QString&, const QString&>(&ParamWgt::valueChanged));
        mode->setValue("Medium");
        QCOMPARE(strict.count(), 1);
        // The path is that of the main widget, not of the group G, so a listener on the group
        // learns which parameter changed.
        QCOMPARE(strict.at(0).at(0).toString(), QStringLiteral("/OBJ:o/Mode"));
        QCOMPARE(strict.at(0).at(1).toString(), QStringLiteral("Medium"));
    }
}

// In the Fusion style: a square inset by two pixels, a minus, and a plus when collapsed.
void tst_ParamWgtGroup::rollerDrawsMinusAndPlus()
{
    QWidget holder;
    holder.resize(100, 40);
    auto* roller = new GroupRoller(&holder);
    roller->setFixedSize(12, 12);
    holder.show();
    QVERIFY(zel::test::waitForWindowExposed(&holder));
    const QRgb pen = roller->palette().color(QPalette::ButtonText).rgb();
    // Draws the button in the given state and lists each pixel that has exactly the pen colour. A
    // blended pixel would not be counted, so the lines have to be drawn sharp.
    const auto inked = [&](bool collapsed) {
        roller->setCollapsed(collapsed);
        const QImage image = roller->grab().toImage();
        QStringList points;
        for (int y = 0; y < 12; ++y) {
            for (int x = 0; x < 12; ++x) {
                if (image.pixel(x, y) == pen)
                    points << QStringLiteral("%1,%2").arg(x).arg(y);
            }
        }
        return points;
    };
    // The four sides run from 2 to 9. Each corner is added twice, which leaves 28 different points
    // once sorted() has removed the duplicates.
    QStringList square;
    for (int i = 2; i <= 9; ++i)
        square << QStringLiteral("%1,2").arg(i) << QStringLiteral("%1,9").arg(i) << QStringLiteral("2,%1").arg(i)
               << QStringLiteral("9,%1").arg(i);
    QStringList minus = square;
    // Five points on row 6, which makes 33 with the square. The upright of the plus adds only four
    // more, as it shares 6,6 with the minus, so the plus has 37.
    for (int x = 4; x <= 8; ++x)
        minus << QStringLiteral("%1,6").arg(x);
    QStringList plus = minus;
    for (int y = 4; y <= 8; ++y)
        plus << QStringLiteral("6,%1").arg(y);
    // Both lists are sorted as text, which is not the order of the numbers but the same for both.
    // The image is scanned row by row and the expected lists are built side by side, so they could
    // not be compared as they are.
    const auto sorted = [](QStringList list) {
        list.removeDuplicates();
        list.sort();
        return list;
    };
    QCOMPARE(sorted(inked(false)), sorted(minus));
    QCOMPARE(sorted(inked(true)), sorted(plus));
}

// The user's switch is an edit: the group reports its new state at once.
void tst_ParamWgtGroup::userSwitchReportsState()
{
    GroupOnPage page(ParamWgtGroup::RollCheckStateBox);
    // Done before the spy is made, so that the click is the only change counted.
    page.group->turnOn();
    QSignalSpy states(page.group, &ParamWgt::stateChanged);
    GroupCheck* check = page.group->findChild<GroupCheck*>();
    // The right button switches without rolling, which keeps rolling out of this test.
    QTest::mouseClick(check, Qt::RightButton, {}, check->rect().center());
    QCOMPARE(states.count(), 1);
    // The signal carries the state after the switch: the rows are already left out, and only the
    // group's own line remains.
    QCOMPARE(states.at(0).at(0).toString(), QStringLiteral("G = Off\n"));
}

ZEL_TEST_MAIN(tst_ParamWgtGroup)
#include "tst_ParamWgtGroup.moc"
