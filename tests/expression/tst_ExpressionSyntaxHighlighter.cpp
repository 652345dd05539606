/*
 * Checks which character ranges of an expression get coloured, and how, by loading a text into a
 * MultiLineExpressionEditor, placing the cursor and reading the formats back from a block's
 * layout. lookOf turns a format into a word and rangesOf lists a block as strings such as "0+3
 * bold", so expectations are plain string lists. A fake vocabulary, registered with a fresh store
 * before each data row or test function, decides which words are known. The tests that alter the
 * vocabulary do so before they build the editor.
 */
#include "TestMain.h"

#include "ExpressionTestSupport.h"
#include "TestApplication.h"

#include <zel/MultiLineExpressionEditor.h>

#include <QTextBlock>
#include <QTextLayout>
#include <QtTest>

#include <memory>

namespace {

// A format range as "start+length look": italic (units, variables), bold
// (locations, functions), fixed (constants, expression names), bracket.
QString lookOf(const QTextCharFormat& format)
{
    // Must come before the bold test: a bracket is bold as well, and would otherwise be reported
    // as "bold".
    if (format.foreground().color() == QColor(Qt::darkBlue) && format.fontWeight() == QFont::Bold)
        return QStringLiteral("bracket");
    if (format.fontItalic())
        return QStringLiteral("italic");
    if (format.fontWeight() == QFont::Bold)
        return QStringLiteral("bold");
    // The family is the sole mark of a constant or expression name here, so this works as long as
    // the ordinary font is not Courier too.
    if (format.fontFamily() == QLatin1String("Courier"))
        return QStringLiteral("fixed");
    // A range whose format matches none of the looks still shows up in the list, so an unexpected
    // format fails a comparison instead of vanishing.
    return QStringLiteral("plain");
}

QStringList rangesOf(const QTextBlock& block)
{
    QStringList ranges;
    // A syntax highlighter puts its formats into the block's layout and leaves the document's own
    // character formats alone, so this is where they can be read. Starts count from the beginning
    // of the block, not of the document.
    for (const QTextLayout::FormatRange& range : block.layout()->formats())
        ranges << QStringLiteral("%1+%2 %3").arg(range.start).arg(range.length).arg(lookOf(range.format));
    return ranges;
}

void placeCursor(MultiLineExpressionEditor& editor, int position)
{
    // textCursor() returns a copy; moving it has no effect on the editor until setTextCursor hands
    // it back.
    QTextCursor cursor = editor.textCursor();
    cursor.setPosition(position);
    editor.setTextCursor(cursor);
}

// The vocabulary the rows colour against; insert strings as the source writes them.
std::unique_ptr<FakeVocabulary> vocabulary()
{
    auto source = std::make_unique<FakeVocabulary>();
    // Each pair holds the shown text and the insert string. The insert string carries the name to
    // match, possibly followed by a blank, call parentheses and a cursor offset: "sin() :-2"
    // stands for sin.
    source->constants = {{"pi = 3.14159", "pi"}, {"g = 9.81", "g"}};
    source->expressions = {{"twice = 2*x", "twice "}};
    source->functions = {{"sin", "sin() :-2"}, {"max", "max(,) :-3"}, {"area", "area() :-2"}};
    source->locatorFunctions = {{"probe", "probe()@:-2"}};
    source->userFunctions = {{"ramp", "ramp(,):-2"}};
    // "area" is listed here and among the functions, so the rows can show that a following "("
    // decides which of the two it is.
    source->available = {{"Pressure", "Pressure "}, {"Wall Shear", "Wall Shear "}, {"area", "area "}};
    source->availableOther = {{"Velocity", "Velocity "}};
    source->variablesByLevel = {{1, {{"Density", "Density"}}}}; // unused: available variables exist
    return source;
}

} // namespace

// The expression highlighter's colours per token kind, read back from the
// layout of each block, and the parenthesis pair at the cursor.
class tst_ExpressionSyntaxHighlighter : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        m_store = std::make_unique<TestStore>();
        m_source = vocabulary();
        // The store gets a bare pointer; m_source keeps the ownership and has to stay alive while
        // the store may use it.
        m_store->setExpressionPopupsDataSource(m_source.get());
    }
    void cleanup()
    {
        // The store goes first, so that it never holds a pointer to a destroyed source.
        m_store.reset();
        m_source.reset();
    }

    void tokenColours_data();
    void tokenColours();
    void levelVariablesServeWithoutAvailableOnes();
    void onlyTheCursorBlockGetsBrackets();
    void withoutSourceOnlyUnitsLocationsAndBrackets();
    void formatsFollowTheEditorFont();

private:
    std::unique_ptr<TestStore> m_store;
    std::unique_ptr<FakeVocabulary> m_source;
};

void tst_ExpressionSyntaxHighlighter::tokenColours_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("cursor");
    QTest::addColumn<QStringList>("ranges");

    // The unit runs from "[" at 2 to "]" at 9, which makes 8 characters with both brackets.
    QTest::newRow("units with caret and minus, brackets included")
        << "2 [m s^-1]" << 0 << QStringList{"2+8 italic"};
    QTest::newRow("a known location after @") << "Pressure@Inlet" << 0 << QStringList{"0+8 italic", "9+5 bold"};
    // "Nowhere" is in no vocabulary list and is coloured all the same; the blanks around @ do not
    // matter. "x" is unknown and gets no range.
    QTest::newRow("any name after @ is a location") << "x @ Nowhere" << 0 << QStringList{"4+7 bold"};
    QTest::newRow("@ followed by an operator: no location") << "Pressure@(Inlet)" << 0 << QStringList{"0+8 italic"};
    QTest::newRow("a called built-in function") << "sin(x)" << 0 << QStringList{"0+3 bold"};
    // "sin" at 7 has no "(" after it and is no variable, so it stays plain, while "area" is found
    // among the available variables.
    QTest::newRow("a function not called is looked up as a variable")
        << "area + sin" << 0 << QStringList{"0+4 italic"};
    QTest::newRow("a called function that is also a variable") << "area(x)" << 0 << QStringList{"0+4 bold"};
    QTest::newRow("locator and user functions") << "probe()@Inlet + ramp(1,2)" << 0
                                                << QStringList{"0+5 bold", "8+5 bold", "16+4 bold"};
    QTest::newRow("a variable with an underscore suffix") << "Velocity_u * 2" << 0 << QStringList{"0+10 italic"};
    // The whole dotted name of 14 characters is one range, although just "Pressure" is in the
    // vocabulary.
    QTest::newRow("a dotted name whose last part is a variable") << "Inlet.Pressure" << 0
                                                                 << QStringList{"0+14 italic"};
    QTest::newRow("constants and expression names are fixed") << "pi*twice + g" << 0
                                                               << QStringList{"0+2 fixed", "3+5 fixed", "11+1 fixed"};
    QTest::newRow("a blank does not split a name") << "Wall Shear * 2" << 0 << QStringList{"0+10 italic"};
    QTest::newRow("a text starting with an operator") << "-Pressure" << 0 << QStringList{"1+8 italic"};
    QTest::newRow("unknown words stay plain") << "foo + bar(1)" << 0 << QStringList{};
    QTest::newRow("an unclosed unit colours nothing") << "2 [m" << 0 << QStringList{};
    QTest::newRow("] ending a unit starts no location") << "T [K]@Inlet" << 0 << QStringList{"2+3 italic"};
    // The text has 14 characters, so cursor 14 stands right after the ")" at 13. Its partner is
    // the "(" at 3; the inner pair at 7 and 9 is skipped by nesting.
    QTest::newRow("cursor after the last ) of a nested call")
        << "max(sin(x), 2)" << 14 << QStringList{"0+3 bold", "3+1 bracket", "4+3 bold", "13+1 bracket"};
    // Cursor 8 follows the "(" at 7, so the search runs forward to the ")" at 9.
    QTest::newRow("cursor after an inner (") << "max(sin(x), 2)" << 8
                                             << QStringList{"0+3 bold", "4+3 bold", "7+1 bracket", "9+1 bracket"};
    QTest::newRow("cursor after an unclosed (") << "sin(" << 4 << QStringList{"0+3 bold"};
    QTest::newRow("cursor at the start colours no bracket") << "(x)" << 0 << QStringList{};
    // The cursor stands after "]", yet no bracket look appears; "[1]" is coloured as a unit.
    QTest::newRow("square brackets are not matched") << "a[1]" << 4 << QStringList{"1+3 italic"};
}

void tst_ExpressionSyntaxHighlighter::tokenColours()
{
    QFETCH(QString, text);
    QFETCH(int, cursor);
    QFETCH(QStringList, ranges);

    MultiLineExpressionEditor editor;
    editor.setPlainText(text);
    placeCursor(editor, cursor);
    QCOMPARE(rangesOf(editor.document()->firstBlock()), ranges);
}

void tst_ExpressionSyntaxHighlighter::levelVariablesServeWithoutAvailableOnes()
{
    // Both lists have to be empty for the level variables to be consulted. "Density" is then found
    // there, and "Pressure", gone with the cleared list, stays plain.
    m_source->available.clear();
    m_source->availableOther.clear();
    MultiLineExpressionEditor editor;
    editor.setPlainText(QStringLiteral("Density + Pressure"));
    placeCursor(editor, 0);
    QCOMPARE(rangesOf(editor.document()->firstBlock()), QStringList{"0+7 italic"});
}

void tst_ExpressionSyntaxHighlighter::onlyTheCursorBlockGetsBrackets()
{
    MultiLineExpressionEditor editor;
    editor.setPlainText(QStringLiteral("sin(1)\nmax(2, 3)"));
    // The first line takes positions 0 to 5 and the line break 6, so the second starts at 7 and
    // its 9 characters end at 16.
    placeCursor(editor, 16); // after the second line's ")"
    QCOMPARE(rangesOf(editor.document()->findBlockByNumber(0)), QStringList{"0+3 bold"});
    // The starts are relative to the second block: its "(" is at 3, not 10. The extra parentheses
    // keep the commas of the list from splitting the macro's arguments.
    QCOMPARE(rangesOf(editor.document()->findBlockByNumber(1)),
             (QStringList{"0+3 bold", "3+1 bracket", "8+1 bracket"}));
}

// With no source registered the words stay plain; nothing dereferences it.
void tst_ExpressionSyntaxHighlighter::withoutSourceOnlyUnitsLocationsAndBrackets()
{
    m_store->setExpressionPopupsDataSource(nullptr);
    MultiLineExpressionEditor editor;
    editor.setPlainText(QStringLiteral("sin(Pressure [Pa])@Inlet"));
    // Position 18 follows the ")" at 17, whose partner is the "(" at 3. Neither "sin" nor "Inlet"
    // at 19 gets a range without a source.
    placeCursor(editor, 18);
    QCOMPARE(rangesOf(editor.document()->firstBlock()),
             (QStringList{"3+1 bracket", "13+4 italic", "17+1 bracket"}));
    // At the end of the text the character before the cursor is no parenthesis, so moving there
    // must take the two bracket ranges away again.
    placeCursor(editor, 24);
    QCOMPARE(rangesOf(editor.document()->firstBlock()), (QStringList{"13+4 italic"}));
}

// The formats take their size and the ordinary font from the editor's font
// at construction; a pixel-sized font gives its pixel size (any Qt warning,
// such as one about a point size of -1, fails the test).
void tst_ExpressionSyntaxHighlighter::formatsFollowTheEditorFont()
{
    QWidget pixelParent;
    QFont pixelFont(QStringLiteral("Courier"));
    pixelFont.setPixelSize(17);
    pixelParent.setFont(pixelFont);
    // Takes its font from the parent. Being declared after it, the editor is destroyed first; in
    // the other order the parent would delete an object on the stack.
    MultiLineExpressionEditor pixelSized(&pixelParent);
    pixelSized.setPlainText(QStringLiteral("2 [m] + pi"));
    const auto formats = pixelSized.document()->firstBlock().layout()->formats();
    // Checked before indexing, as QCOMPARE leaves the function on failure. The two ranges are the
    // unit "[m]" and the constant "pi".
    QCOMPARE(formats.size(), 2);
    QCOMPARE(formats[0].format.property(QTextFormat::FontPixelSize).toInt(), 17);
    QVERIFY(!formats[0].format.hasProperty(QTextFormat::FontPointSize));
    // With Courier as the editor's font, units and constants would share a family, so the ordinary
    // formats switch to Arial here; the Sans editor below keeps its own font.
    QCOMPARE(formats[0].format.fontFamily(), QStringLiteral("Arial")); // not the fixed font
    QCOMPARE(formats[1].format.fontFamily(), QStringLiteral("Courier"));

    QWidget pointParent;
    QFont pointFont(QStringLiteral("Sans"));
    pointFont.setPointSize(13);
    pointParent.setFont(pointFont);
    MultiLineExpressionEditor pointSized(&pointParent);
    pointSized.setPlainText(QStringLiteral("2 [m]"));
    const auto pointFormats = pointSized.document()->firstBlock().layout()->formats();
    QCOMPARE(pointFormats.size(), 1);
    QCOMPARE(pointFormats[0].format.fontPointSize(), 13.0);
    QCOMPARE(pointFormats[0].format.fontFamily(), QStringLiteral("Sans"));
    QCOMPARE(pointFormats[0].format.foreground().color(), pointSized.palette().color(QPalette::Text));
}

ZEL_TEST_MAIN(tst_ExpressionSyntaxHighlighter)
#include "tst_ExpressionSyntaxHighlighter.moc"
