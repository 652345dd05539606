/*
 * Builds parameter rows as real widgets and compares their geometry, enabled state, paths and Tab
 * stops with fixed expectations. Qt Test runs the private slots in the order declared, and a slot
 * ending in _data fills the table for its namesake. A row takes its label width from the current
 * store when it is built, so initTestCase makes one store for all the tests, and a test that
 * changes or drops it has to put it back. The RowMaker functions feed the Tab stop table, and
 * RowBetweenLines sets each row between two line edits to be walked through.
 */
#include "TestMain.h"

// Fixed-width boxes and the labelled and compact rows: widths in characters,
// the extension column, enabling, the owning object's path, and where Tab
// stops in the rows that hold several inputs.
#include "ChildRun.h"
#include "ParamFixtures.h"
#include "SilentEngine.h"
#include "TabWalk.h"
#include "widgets/TabChain.h"

#include <zel/AxisSelectorParamWgt.h>
#include <zel/ColourParamWgt.h>
#include <zel/FileParamWgt.h>
#include <zel/FixedWidthBox.h>
#include <zel/Float3ParamWgt.h>
#include <zel/FloatListParamWgt.h>
#include <zel/FloatParamPowWgt.h>
#include <zel/FloatParamWgt.h>
#include <zel/IntParamWgt.h>
#include <zel/InternalParamWgt.h>
#include <zel/KSLObjectEditor.h>
#include <zel/ListParamWgt.h>
#include <zel/ParamPanel.h>
#include <zel/RadioButtonParamWgt.h>
#include <zel/SimpleFloatParamWgt.h>
#include <zel/SimpleParamWgt.h>
#include <zel/TwoListComboParamWgt.h>
#include <zel/ZELFontMetrics.h>

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QToolButton>
#include <QVBoxLayout>
#include <QtTest>

#include <memory>

namespace {

// Measured from the widget's font at the time of the call and cut to whole pixels. After a font
// change it has to be called again; a number kept from before would belong to the old font.
int charWidth(const QWidget& widget)
{
    return int(ZELFontMetrics::maxWidth(widget.font()));
}

// Works on fonts sized in points only: for a font sized in pixels Qt reports a point size of -1,
// and there would be nothing to double.
QFont largerFont(const QFont& font)
{
    QFont larger = font;
    larger.setPointSizeF(font.pointSizeF() * 2);
    return larger;
}

// Searches all levels below the row and gives the first box found. Callers use the result without
// a check, so the row has to be one that has a label box.
FixedWidthBox* labelBox(const FullParamWgt& row)
{
    return row.findChild<FixedWidthBox*>();
}

QWidget* extensionArea(const FullParamWgt& row)
{
    // The extension area is the row's only direct child that is a plain QWidget of 25 pixels' height.
    for (QWidget* child : row.findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly)) {
        // Comparing the meta-object for identity leaves out subclasses that carry Q_OBJECT, such
        // as the label box or the editor, which qobject_cast to QWidget would let through.
        if (child->metaObject() == &QWidget::staticMetaObject)
            return child;
    }
    // Null tells newRowShape that the row has no such column, which is why it verifies the pointer
    // before measuring.
    return nullptr;
}

// The least that makes SimpleParamWgt concrete, with editor() opened up so that compactRowWidth
// can measure it.
class CompactRow : public SimpleParamWgt
{
public:
    // Passing false leaves the row without an editor, the case in which setLabelWidth and a font
    // change have nothing to work on.
    explicit CompactRow(bool withEditor = true) : SimpleParamWgt(nullptr, "Flag")
    {
        if (withEditor)
            setEditor(new QCheckBox(QStringLiteral("Flag")));
    }
    QString getValue() const override { return QString(); }
    using SimpleParamWgt::editor;

protected:
    // Refuses every value, since the tests here look at widths only and never at what the row
    // holds.
    bool doSetValue(const QString&) override { return false; }
};

using RowMaker = ParamWgt* (*)(QWidget* parent);

// The rows whose editor is more than one input, or a frame or label around
// what it shows.
ParamWgt* pointRow(QWidget* parent)
{
    return new Float3ParamWgt(false, parent, "Origin", QStringLiteral("/FRAME:f"), QStringLiteral("Length"));
}

// The third input is hidden after construction, so the walk has to stop on X and Y and then leave
// the row.
ParamWgt* planePointRow(QWidget* parent)
{
    auto* row = new Float3ParamWgt(false, parent, "Origin", QStringLiteral("/FRAME:f"), QStringLiteral("Length"), true);
    row->showZ(false);
    return row;
}

// Hides the input that would be the first stop. Tab from the line above must then land on Y, not
// on the hidden X or on the frame around the inputs.
ParamWgt* pointWithoutXRow(QWidget* parent)
{
    auto* row = new Float3ParamWgt(false, parent, "Origin", QStringLiteral("/FRAME:f"), QStringLiteral("Length"));
    row->showX(false);
    return row;
}

ParamWgt* axisRow(QWidget* parent)
{
    return new AxisSelectorParamWgt(parent, "Axis", QStringLiteral("/FRAME:f"));
}

ParamWgt* colourRow(QWidget* parent)
{
    return new ColourParamWgt(parent, "Colour", QStringLiteral("/SURFACE:s"));
}

ParamWgt* compactFloatRow(QWidget* parent)
{
    return new SimpleFloatParamWgt(parent, "Scale", QStringLiteral("/SURFACE:s"));
}

ParamWgt* floatRow(QWidget* parent)
{
    return new FloatParamWgt(true, parent, "Thickness", QStringLiteral("/WALL:w"), true, true, false,
                             QStringLiteral("Length"));
}

ParamWgt* floatListRow(QWidget* parent)
{
    return new FloatListParamWgt(parent, "Profile", QStringLiteral("/WALL:w"), QStringLiteral("Length"), true, true);
}

ParamWgt* floatPowerRow(QWidget* parent)
{
    return new FloatParamPowWgt(true, parent, "Gap", QStringLiteral("/WALL:w"), true, true, false,
                                QStringLiteral("Length"));
}

ParamWgt* integerRow(QWidget* parent)
{
    return new IntParamWgt(true, parent, "Count", QStringLiteral("/WALL:w"), true);
}

// The row has a browse button beside its line edit, but only the line edit is expected as a stop.
ParamWgt* fileRow(QWidget* parent)
{
    return new FileParamWgt(QStringLiteral("Print File"), QStringLiteral("out.ps"), parent, "File",
                            QStringLiteral("/HARDCOPY:h"));
}

// Has nothing to type into or choose from, so its list of stops is empty and Tab goes straight
// from the line above to the line below.
ParamWgt* labelRow(QWidget* parent)
{
    return new InternalParamWgt(parent, "Info", QStringLiteral("/WALL:w"));
}

ParamWgt* listRow(QWidget* parent)
{
    return new ListParamWgt(parent, "Regions", QStringLiteral("/WALL:w"), ListParamWgt::NewButton);
}

ParamWgt* twoListsRow(QWidget* parent)
{
    return new TwoListComboParamWgt(false, parent, "Domain", QStringLiteral("/WALL:w"), false, false);
}

// Two buttons but one expected stop: Tab enters an exclusive group of radio buttons once, and the
// arrow keys move inside it.
ParamWgt* radioRow(QWidget* parent)
{
    return new RadioButtonParamWgt(QStringList{"Linear", "Logarithmic"}, parent, "Scale", QStringLiteral("/WALL:w"));
}

// A window with a row between two line edits, active, so that Tab moves the
// keyboard focus as it does for a user.
struct RowBetweenLines
{
    // Declared first, so it exists before the widgets below are made as its children and it
    // deletes them when it goes.
    QWidget window;
    // The three pointers are initialised in the order declared, whatever the constructor lists. Qt
    // appends each new child to the window's focus chain, so this order gives line, row, line as
    // the plain Tab order; moving a member would change what the walks see.
    QLineEdit* before = new QLineEdit(&window);
    ParamWgt* row;
    QLineEdit* after = new QLineEdit(&window);

    explicit RowBetweenLines(RowMaker make)
        : row(make(&window))
    {
        // The names appear in the message that walk() returns when a line edit does not get the
        // focus.
        before->setObjectName(QStringLiteral("before"));
        after->setObjectName(QStringLiteral("after"));
        auto* layout = new QVBoxLayout(&window);
        layout->addWidget(before);
        layout->addWidget(row);
        layout->addWidget(after);
        window.resize(500, 300);
    }

    // The stops from one line edit to the other, both left out.
    QStringList walk(QLineEdit* from, QLineEdit* to, bool backward, QString& frame)
    {
        // A walk that cannot start gives a single entry in brackets. It equals none of the
        // expected stops, so the comparison fails and shows the reason.
        if (!giveFocus(from))
            return {QStringLiteral("(no focus on %1)").arg(from->objectName())};
        // The frame argument is handed on for tabWalkTo to fill; the test takes any text in it as
        // a stop on something that is not an input.
        return tabWalkTo(to, backward, frame, 20);
    }
};

} // namespace

// Lets QVariant carry the function pointer, which addColumn and QFETCH need. It has to stand at
// global scope, after the alias is known.
Q_DECLARE_METATYPE(RowMaker)

class tst_ParamRows : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();

    void boxCharWidth_data();
    void boxCharWidth();
    void boxFollowsFontChange();
    void boxLaysOutChildren();

    void newRowShape();
    void labelColumnsLineUpInCharacters();
    void labelColumnsFollowOverride();
    void newRowsTakeTheStoresLabelWidth();
    void useMinimalGui_data();
    void useMinimalGui();
    void replacingAndDestroyingExtension();
    void enablingRowReenablesParts();
    void objectPath_data();
    void objectPath();

    void compactRowWidth();
    void destroyingRowWithFocusedEditor();

    void tabStopsOnlyOnInputs_data();
    void tabStopsOnlyOnInputs();

private:
    // Held by pointer because newRowsTakeTheStoresLabelWidth destroys the store in mid-run and
    // makes a new one.
    std::unique_ptr<TestStore> m_store;
};

// Runs once before the first test. The store has to exist by then, or rows would be built with the
// default label width instead of the configured one.
void tst_ParamRows::initTestCase()
{
    // In the child run ZEL_OVERRIDE_LABEL_WIDTH is set before the store reads it.
    m_store = std::make_unique<TestStore>();
    SilentEngine::ensureRegistered(); // editors connect to the engine's notify()
}

void tst_ParamRows::cleanupTestCase()
{
    m_store.reset();
}

void tst_ParamRows::boxCharWidth_data()
{
    QTest::addColumn<int>("chars");
    QTest::addColumn<int>("stored");
    QTest::addColumn<bool>("fixed");

    QTest::newRow("seven characters") << 7 << 7 << true;
    // Zero is not stored as such: charWidth() answers -1 afterwards, and both width limits are
    // opened.
    QTest::newRow("zero frees the width") << 0 << -1 << false;
    QTest::newRow("negative is kept but fixes nothing") << -4 << -4 << false;
}

// For -4 the box reports -4 as its character width, while its maximum is still the three
// characters set by the first call. The reported number and the real limits therefore agree only
// for positive values.
void tst_ParamRows::boxCharWidth()
{
    QFETCH(int, chars);
    QFETCH(int, stored);
    QFETCH(bool, fixed);

    FixedWidthBox box;
    box.setCharWidth(3); // fixed first, so freeing shows
    box.setCharWidth(chars);
    QCOMPARE(box.charWidth(), stored);
    if (fixed) {
        // Minimum, maximum and current width are all checked because a box that only set a minimum
        // could still grow with its layout.
        QCOMPARE(box.minimumWidth(), chars * charWidth(box));
        QCOMPARE(box.maximumWidth(), chars * charWidth(box));
        QCOMPARE(box.width(), chars * charWidth(box));
    } else if (chars == 0) {
        QCOMPARE(box.minimumWidth(), 0);
        QCOMPARE(box.maximumWidth(), 32767);
    } else {
        QCOMPARE(box.maximumWidth(), 3 * charWidth(box)); // left as it was
    }
}

void tst_ParamRows::boxFollowsFontChange()
{
    FixedWidthBox box;
    box.setCharWidth(7);
    const int before = box.width();
    box.setFont(largerFont(box.font()));
    // Makes sure the larger font really is wider. Were both widths the same, the next comparison
    // would also hold for a box that ignored the font change.
    QVERIFY(charWidth(box) * 7 > before);
    QCOMPARE(box.width(), 7 * charWidth(box));
}

void tst_ParamRows::boxLaysOutChildren()
{
    FixedWidthBox box;
    // The label is given the box as parent and nothing else. The box itself has to put it into its
    // layout, at index 0 and with stretch 1.
    auto* label = new QLabel(QStringLiteral("Label"), &box);
    auto* layout = qobject_cast<QHBoxLayout*>(box.layout());
    // Ends the test here if the layout is missing or of another kind, as the next lines use the
    // pointer.
    QVERIFY(layout);
    QCOMPARE(layout->indexOf(label), 0);
    QCOMPARE(layout->stretch(0), 1);
}

void tst_ParamRows::newRowShape()
{
    TextRow row(nullptr, "Length");
    row.resize(600, row.sizeHint().height());
    row.show();
    // Positions are only meaningful once the window has been shown and its layout has run.
    QVERIFY(zel::test::waitForWindowExposed(&row));

    QCOMPARE(row.label(), QStringLiteral("Length"));
    FixedWidthBox* box = labelBox(row);
    QCOMPARE(box->charWidth(), m_store->getLabelCharWidth());
    QCOMPARE(box->width(), m_store->getLabelCharWidth() * charWidth(*box));

    QWidget* area = extensionArea(row);
    QVERIFY(area);
    QCOMPARE(area->size(), QSize(25, 25));
    // QRect::right() is the last pixel inside the rectangle. In a row 600 pixels wide it is 599,
    // so the 25 pixel column starts at x = 575. The + 1 in the two checks below turns that last
    // pixel into the first one after it.
    QCOMPARE(area->geometry().right(), row.width() - 1);

    // Label column, spacing 6, the editor taking the rest, spacing 6, the extension column.
    QCOMPARE(row.edit()->x(), box->geometry().right() + 1 + 6);
    QCOMPARE(area->x(), row.edit()->geometry().right() + 1 + 6);
}

// Also called directly by labelColumnsFollowOverride in a child process, so the expected width is
// read from the store and not written here as a number.
void tst_ParamRows::labelColumnsLineUpInCharacters()
{
    ParamPanel panel(nullptr, nullptr, QStringLiteral("/PART:a"), false);
    // One name is far longer than the others, to show that the label column neither grows with its
    // text nor pushes the editor aside.
    const char* names[] = {"A", "A much longer name", "Mid"};
    QList<TextRow*> rows;
    for (const char* name : names) {
        rows << new TextRow(&panel, name, QStringLiteral("/PART:a"));
        panel.addParamWgt(rows.last(), true);
    }
    panel.resize(500, 200);
    panel.show();
    QVERIFY(zel::test::waitForWindowExposed(&panel));

    const int expected = m_store->getLabelCharWidth() * charWidth(panel);
    for (TextRow* row : rows) {
        QCOMPARE(labelBox(*row)->width(), expected);
        // Each x is relative to the editor's own parent, so both are mapped to the panel before
        // they are compared.
        QCOMPARE(row->edit()->mapTo(&panel, QPoint()).x(), rows.first()->edit()->mapTo(&panel, QPoint()).x());
        QCOMPARE(row->edit()->width(), rows.first()->edit()->width());
    }
}

// Plays two parts. The parent process starts this same test again with the variable set, and the
// child takes the first branch and does the measuring. The name passed to run() has to stay equal
// to the name of this slot.
void tst_ParamRows::labelColumnsFollowOverride()
{
    if (ChildRun::isChild()) {
        QCOMPARE(m_store->getLabelCharWidth(), 12);
        labelColumnsLineUpInCharacters();
        return;
    }
    const ChildRun child = ChildRun::run("labelColumnsFollowOverride", {"ZEL_OVERRIDE_LABEL_WIDTH=12"});
    // The child's own output becomes the failure message; otherwise a failed comparison in the
    // child would show here only as an exit code.
    QVERIFY2(!child.crashed() && child.exitCode == 0, (child.standardOutput + child.standardError).constData());
}

void tst_ParamRows::newRowsTakeTheStoresLabelWidth()
{
    // Kept so that the shared store can be put back for the tests that follow.
    const int configured = m_store->getLabelCharWidth();
    m_store->setLabelCharWidth(20);
    TextRow wide(nullptr, "Wide");
    QCOMPARE(labelBox(wide)->charWidth(), 20);
    m_store->setLabelCharWidth(configured);
    QCOMPARE(labelBox(wide)->charWidth(), 20); // a built row keeps its width

    // Without a store, as before the application has registered one: the default.
    m_store.reset();
    TextRow early(nullptr, "Early");
    QCOMPARE(labelBox(early)->charWidth(), 7);
    // A fresh store reads the configuration again, so the 20 set above is gone and later rows get
    // the configured width.
    m_store = std::make_unique<TestStore>();
    TextRow later(nullptr, "Later");
    QCOMPARE(labelBox(later)->charWidth(), configured);
}

void tst_ParamRows::useMinimalGui_data()
{
    QTest::addColumn<bool>("withExtension");
    QTest::newRow("without extension: only the editor") << false;
    QTest::newRow("with extension: it stays") << true;
}

// The row is shown before the checks because isVisible() is false for any child of a window that
// is not shown, which would make the hidden label prove nothing.
void tst_ParamRows::useMinimalGui()
{
    QFETCH(bool, withExtension);
    TextRow row(nullptr, "Length");
    if (withExtension)
        row.setExtension(new QToolButton);
    row.useMinimalGui();
    row.show();

    QVERIFY(!labelBox(row)->isVisible());
    // Hiding alone is not enough: the fixed width of the label box is lifted as well.
    QCOMPARE(labelBox(row)->maximumWidth(), 32767);
    QCOMPARE(extensionArea(row)->isVisible(), withExtension);
    QVERIFY(row.edit()->isVisible());
    QCOMPARE(row.layout()->contentsMargins(), QMargins());
}

void tst_ParamRows::replacingAndDestroyingExtension()
{
    TextRow row(nullptr, "Point");
    auto* first = new QToolButton;
    auto* second = new QToolButton;
    row.setExtension(first);
    QCOMPARE(first->parentWidget(), extensionArea(row));
    // A new QToolButton accepts the focus by Tab, so this shows that setExtension takes it out of
    // the Tab order.
    QCOMPARE(first->focusPolicy(), Qt::NoFocus);

    row.setExtension(second);
    QCOMPARE(row.extension(), second);
    QCOMPARE(extensionArea(row)->layout()->indexOf(first), -1);
    QCOMPARE(first->parentWidget(), extensionArea(row)); // taken out of the layout, not re-parented

    delete second;
    // The row notices that its extension was destroyed from outside and forgets the pointer, so
    // extension() does not dangle.
    QCOMPARE(row.extension(), nullptr);
    delete first; // no longer recorded: nothing to clear
    row.useMinimalGui();
    row.show();
    // With the second button deleted, the row counts as having no extension and the minimal form
    // hides the column, as in the first case of useMinimalGui.
    QVERIFY(!extensionArea(row)->isVisible());
}

// In plain Qt a child that was disabled by itself stays disabled when its parent is enabled again.
// A row differs: setEnabled(true) also switches the editor and the extension back on, whatever was
// set for them singly.
void tst_ParamRows::enablingRowReenablesParts()
{
    QWidget parent;
    auto* row = new TextRow(&parent, "Length");
    row->setExtension(new QToolButton);
    row->setEditorEnabled(false);
    row->setExtensionEnabled(false);
    QVERIFY(!row->edit()->isEnabled());

    row->setEnabled(false);
    QVERIFY(!row->edit()->isEnabled());
    QVERIFY(!row->extension()->isEnabled());
    row->setEnabled(true);
    QVERIFY(row->edit()->isEnabled());
    QVERIFY(extensionArea(*row)->isEnabled());
    QVERIFY(row->extension()->isEnabled());
}

void tst_ParamRows::objectPath_data()
{
    QTest::addColumn<QString>("parentPath");
    QTest::addColumn<bool>("inEditor");
    QTest::addColumn<QString>("objectPath");
    QTest::addColumn<QString>("parameterPath");

    QTest::newRow("own parent path") << "/UNIT SYSTEM" << false << "/UNIT SYSTEM" << "/UNIT SYSTEM/Units";
    QTest::newRow("own parent path wins over editor") << "/UNIT SYSTEM" << true << "/UNIT SYSTEM"
                                                      << "/UNIT SYSTEM/Units";
    // The editor's path is its parent path and its own name joined, /ASSEMBLY:x and PART:a, and
    // the row takes it only because its own parent path is empty.
    QTest::newRow("no parent path: enclosing editor") << "" << true << "/ASSEMBLY:x/PART:a"
                                                      << "/ASSEMBLY:x/PART:a/Units";
    // With neither source the object path is empty, and the parameter path is just the slash and
    // the name.
    QTest::newRow("no parent path, no editor") << "" << false << "" << "/Units";
}

void tst_ParamRows::objectPath()
{
    QFETCH(QString, parentPath);
    QFETCH(bool, inEditor);
    QFETCH(QString, objectPath);
    QFETCH(QString, parameterPath);

    // Built in every case, but the panel becomes its child only when inEditor is set; otherwise
    // the row has no editor above it to ask.
    KSLObjectEditor editor(nullptr, "PART:a", QStringLiteral("/ASSEMBLY:x"));
    QWidget outside;
    // Rows usually sit a few levels below the editor, in a panel's content.
    auto* panel = new ParamPanel(inEditor ? static_cast<QWidget*>(&editor) : &outside);
    auto* row = new TextRow(panel, "Units", parentPath);
    panel->addParamWgt(row, true);

    QCOMPARE(row->getObjectPath(), objectPath);
    QCOMPARE(row->getParameterPath(), parameterPath);
}

void tst_ParamRows::compactRowWidth()
{
    CompactRow row;
    const int before = row.editor()->width();
    row.setFont(row.font()); // a font change before any width leaves the editor alone
    QCOMPARE(row.editor()->width(), before);

    row.setLabelWidth(10);
    QCOMPARE(row.editor()->width(), 10 * charWidth(row));
    QCOMPARE(row.editor()->maximumWidth(), 10 * charWidth(row));

    // The width was given as 10 characters, so it has to be worked out again in the new font.
    // charWidth(row) in the next line measures that new font too.
    row.setFont(largerFont(row.font()));
    QCOMPARE(row.editor()->maximumWidth(), 10 * charWidth(row));
    // The row passes the focus on, so giving it to the row puts it into the editor.
    QCOMPARE(row.focusProxy(), row.editor());

    CompactRow empty(false);
    empty.setLabelWidth(5); // no editor yet: nothing to size, no crash
    empty.setFont(largerFont(empty.font()));
}

void tst_ParamRows::destroyingRowWithFocusedEditor()
{
    // A focused line edit says editingFinished as it goes; the row, half
    // destroyed by then, must not hear it.
    auto* row = new TextRow(nullptr, "Length");
    row->show();
    // A widget only gets the keyboard focus in an active window, and without the focus the case
    // under test would not arise.
    QVERIFY(zel::test::waitForWindowActive(row));
    row->edit()->setFocus();
    QTRY_VERIFY(row->edit()->hasFocus());
    QTest::keyClicks(row->edit(), QStringLiteral("1"));
    // No comparison follows: the test passes when this delete returns without a crash. The row is
    // on the heap so that it goes here, while its editor has the focus and a character has just
    // been typed.
    delete row;
}

void tst_ParamRows::tabStopsOnlyOnInputs_data()
{
    QTest::addColumn<RowMaker>("make");
    QTest::addColumn<QStringList>("stops"); // Tab's, from the line above to the line below
    QTest::addColumn<bool>("rebuilt");      // the chain rebuilt by TabChain, as an editor's is

    // These texts have to match what tabWalkTo returns letter for letter. The entries below cut
    // the list: mid(0, 2) keeps X and Y, and mid(1) keeps Y and Z.
    const QStringList point{"Origin:FloatValueEditor/X Editor", "Origin:FloatValueEditor/Y Editor",
                            "Origin:FloatValueEditor/Z Editor"};
    const struct
    {
        const char* tag;
        RowMaker make;
        QStringList stops;
    } rows[] = {
        {"point", &pointRow, point},
        {"point in a plane, with slider", &planePointRow, point.mid(0, 2)},
        {"point without its first input", &pointWithoutXRow, point.mid(1)},
        {"axis", &axisRow, {"Axis:PanelComboBox/Frame Combo", "Axis:PanelComboBox/Axis Combo"}},
        {"colour", &colourRow, {"Colour:ColourButton/Colour Button"}},
        {"compact float with slider", &compactFloatRow, {"Scale:FloatValueEditor"}},
        {"float with units and valex", &floatRow,
         {"Thickness:FloatValueEditor", "Thickness:ComboBoxWgt", "Thickness:ValexSelector"}},
        {"float list", &floatListRow, {"Profile:FloatListEditor", "Profile:ComboBoxWgt", "Profile:ValexSelector"}},
        {"float power", &floatPowerRow, {"Gap:FloatValuePowEditor", "Gap:ComboBoxWgt", "Gap:ValexSelector"}},
        {"integer with slider and pick", &integerRow, {"Count:IntValueEditor/IntParamWgt Editor"}},
        {"file with browse button", &fileRow, {"File:QLineEdit/fileName"}},
        {"label", &labelRow, {}},
        {"list with button", &listRow, {"Regions:ListWidget", "Regions:QToolButton"}},
        {"combo with list button", &twoListsRow, {"Domain:ValidatedComboBoxWgt"}},
        {"radio buttons", &radioRow, {"Scale:QRadioButton"}},
    };
    // Each entry is run twice, with the plain focus chain and with the rebuilt one, so the 15
    // entries make 30 runs. Both must give the same stops.
    for (const auto& row : rows) {
        QTest::addRow("%s", row.tag) << row.make << row.stops << false;
        QTest::addRow("%s, rebuilt chain", row.tag) << row.make << row.stops << true;
    }
}

// Tab and Shift+Tab through a row stop on its inputs in the order shown and
// never on the frame that holds them or on a label, in a plain window's
// focus chain and in one that TabChain rebuilt, as an editor's is.
void tst_ParamRows::tabStopsOnlyOnInputs()
{
    QFETCH(RowMaker, make);
    QFETCH(QStringList, stops);
    QFETCH(bool, rebuilt);
    RowBetweenLines w(make);
    // Needs an active window, as Tab moves no focus in an inactive one.
    QVERIFY(showActive(w.window));
    if (rebuilt)
        zel::TabChain::follow(&w.window);

    QString frame;
    // frame is checked before the list, so that a stop on a frame is named outright instead of
    // showing up as a difference between two lists.
    const QStringList forward = w.walk(w.before, w.after, false, frame);
    QVERIFY2(frame.isEmpty(), qPrintable("Tab stops on " + frame));
    QCOMPARE(forward, stops);
    const QStringList backward = w.walk(w.after, w.before, true, frame);
    QVERIFY2(frame.isEmpty(), qPrintable("Shift+Tab stops on " + frame));
    // Shift+Tab starts from the line below, so the same stops are expected in reverse: X, Y, Z
    // going forward becomes Z, Y, X.
    QCOMPARE(backward, QStringList(stops.crbegin(), stops.crend()));
}

// The class with Q_OBJECT is defined in this .cpp, so its generated meta-object code has to be
// included below it, or linking fails.
ZEL_TEST_MAIN(tst_ParamRows)
#include "tst_ParamRows.moc"
