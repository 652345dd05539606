/*
 * Tests for three validators that build on each other: one judges a single number, one wraps it to
 * read "count*value", and one applies either of them to the items of a separated list. At the key,
 * validate() answers Acceptable or Intermediate and leaves the text alone; at the end of the edit,
 * fixup() rewrites the text in place, or leaves it as typed when it cannot be read. Two text
 * helpers, which write out repeated values and join runs of them, are tested as well. Data slots
 * supply the rows, and their column names and types must match what the tests fetch.
 */
#include "TestMain.h"

#include <zel/DoubleValidator.h>
#include <zel/ListValidator.h>
#include <zel/MultValidator.h>
#include <zel/QStringUtils.h>

#include <QtTest>

#include <limits>

using zel::validators::DoubleValidator;
using zel::validators::ListValidator;
using zel::validators::MultValidator;

namespace {

// In the tables a pair of infinite bounds means that no range is set at all.
constexpr double kInf = std::numeric_limits<double>::infinity();
// The largest finite float, spelled as a double, for ranges that must fit a float.
constexpr double kFloatMax = 3.4028234663852886e38;

// A validator with the range, or with the default (unbounded) one when both bounds are infinite.
void applyRange(DoubleValidator& validator, double bottom, double top)
{
    // Leaving out the setRange call keeps the validator's own default under test. The last
    // argument is the number of decimals.
    if (bottom != -kInf || top != kInf)
        validator.setRange(bottom, top, 10);
}

// validate() takes its text by reference, so the text comes in by value and a table's string can
// be passed directly. Any change to it is lost here, which is why separate tests check that the
// text and cursor stay put.
QValidator::State validated(const QValidator& validator, QString text)
{
    int pos = text.size();
    const QValidator::State state = validator.validate(text, pos);
    return state;
}

} // namespace

// The class holds no state: each test builds the validators it needs as locals, so no range or
// text carries over from one row to the next.
class tst_NumericValidators : public QObject
{
    Q_OBJECT

private slots:
    void doubleValidate_data();
    void doubleValidate();
    void doubleValidateLeavesTextAndPosition();
    void doubleValidateLeavesTypedSeparators_data();
    void doubleValidateLeavesTypedSeparators();
    void doubleRefuses_data();
    void doubleRefuses();
    void doubleFixup_data();
    void doubleFixup();
    void rangeNeedsBottomBelowTop();
    void listValidate_data();
    void listValidate();
    void listFixup_data();
    void listFixup();
    void multValidate_data();
    void multValidate();
    void multSplit_data();
    void multSplit();
    void multFixup_data();
    void multFixup();
    void expand_data();
    void expand();
    void concatValuesCountsTheNewRun();
};

// No row expects Invalid, because a QLineEdit drops the key when its validator answers that.
// Whatever cannot be a value yet is Intermediate and waits for fixup().
void tst_NumericValidators::doubleValidate_data()
{
    QTest::addColumn<double>("bottom");
    QTest::addColumn<double>("top");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("state");

    const int intermediate = QValidator::Intermediate;
    const int acceptable = QValidator::Acceptable;
    // A sign against a range on one side of zero waits for the end of the edit.
    QTest::newRow("minus below a positive range") << 0.0 << 10.0 << "-1" << intermediate;
    QTest::newRow("lone minus below a positive range") << 0.0 << 10.0 << "-" << intermediate;
    QTest::newRow("empty in a positive range") << 0.0 << 10.0 << "" << intermediate;
    // The number is complete but too large. It waits because the user may still edit it; left as
    // it is, fixup() would hold it to 10.
    QTest::newRow("above the range") << 0.0 << 10.0 << "12" << intermediate;
    QTest::newRow("within the range") << 0.0 << 10.0 << "5" << acceptable;
    QTest::newRow("exponent above the range") << 0.0 << 10.0 << "1e5" << intermediate;
    // The mantissa alone would lie within the range, but the unfinished exponent leaves the text
    // without a value.
    QTest::newRow("exponent without digits in range") << 0.0 << 10.0 << "1e" << intermediate;
    // A minus may still be typed in front, which would bring the number into the range.
    QTest::newRow("no minus in a negative range") << -10.0 << -1.0 << "5" << intermediate;
    QTest::newRow("empty in a negative range") << -10.0 << -1.0 << "" << intermediate;
    QTest::newRow("negative within a negative range") << -10.0 << -1.0 << "-5" << acceptable;
    QTest::newRow("negative above a negative range") << -10.0 << -1.0 << "-0.5" << intermediate;
    QTest::newRow("minus in a range across zero") << -10.0 << 10.0 << "-" << intermediate;
    // Half-typed numbers with an unbounded range.
    QTest::newRow("lone plus") << -kInf << kInf << "+" << intermediate;
    QTest::newRow("lone point") << -kInf << kInf << "." << intermediate;
    QTest::newRow("lone minus") << -kInf << kInf << "-" << intermediate;
    QTest::newRow("exponent letter") << -kInf << kInf << "1e" << intermediate;
    QTest::newRow("exponent sign") << -kInf << kInf << "1e-" << intermediate;
    QTest::newRow("exponent plus, capital") << -kInf << kInf << "2E+" << intermediate;
    QTest::newRow("exponent") << -kInf << kInf << "1e5" << acceptable;
    QTest::newRow("capital exponent with sign") << -kInf << kInf << "1.5E+3" << acceptable;
    QTest::newRow("exponent without mantissa") << -kInf << kInf << "e5" << intermediate;
    QTest::newRow("two exponents") << -kInf << kInf << "1e5e" << intermediate;
    QTest::newRow("letters after the exponent") << -kInf << kInf << "1e5x" << intermediate;
    QTest::newRow("mantissa not a number") << -kInf << kInf << "1x5e" << intermediate;
    // The number is readable but waits, and fixup() later writes the missing zero, as ".25"
    // becoming "0.25" shows.
    QTest::newRow("leading point") << -kInf << kInf << ".5" << intermediate;
    QTest::newRow("digit after the point") << -kInf << kInf << "0.5" << acceptable;
    // Behind a minus sign the leading point does not hold the text back, unlike ".5" above.
    QTest::newRow("negative leading point") << -kInf << kInf << "-.5" << acceptable;
    QTest::newRow("trailing point") << -kInf << kInf << "5." << intermediate;
    // At least one digit is wanted between the point and the exponent letter.
    QTest::newRow("exponent right after the point") << -kInf << kInf << "1.e5" << intermediate;
    QTest::newRow("text") << -kInf << kInf << "abc" << intermediate;
    // Commas and several points wait for the end of the edit, which reads the
    // whole text: they are never Acceptable, and a text on its way to a
    // refusal is typed as it is, so that the user sees it.
    QTest::newRow("decimal comma") << -kInf << kInf << "1,5" << intermediate;
    QTest::newRow("trailing comma") << -kInf << kInf << "1," << intermediate;
    QTest::newRow("leading comma") << -kInf << kInf << ",5" << intermediate;
    QTest::newRow("lone comma") << -kInf << kInf << "," << intermediate;
    QTest::newRow("comma before an exponent") << -kInf << kInf << "1,5e3" << intermediate;
    QTest::newRow("comma in the exponent") << -kInf << kInf << "1e3,5" << intermediate;
    QTest::newRow("letter after a comma") << -kInf << kInf << "1,5x" << intermediate;
    QTest::newRow("second comma") << -kInf << kInf << "1,5,2" << intermediate;
    QTest::newRow("comma after a point") << -kInf << kInf << "1.5,2" << intermediate;
    QTest::newRow("thousands groups") << -kInf << kInf << "1.000,5" << intermediate;
    // The minus is out of range and the comma is unread as yet; neither of them, nor both
    // together, may make the text Invalid.
    QTest::newRow("comma and minus below a positive range") << 0.0 << 10.0 << "-1,5" << intermediate;
    QTest::newRow("second comma and minus below a positive range") << 0.0 << 10.0 << "-1,2,3" << intermediate;
    QTest::newRow("comma above the range") << 0.0 << 10.0 << "27,5" << intermediate;
    // The points group correctly, but the exponent takes the value beyond a double. At the key
    // this still only waits.
    QTest::newRow("groups beyond a double") << -kInf << kInf << "1.000.000e999" << intermediate;
    QTest::newRow("exponent beyond a double") << -kInf << kInf << "1e999" << intermediate;
    // Blanks: at one end judged by the conversion, elsewhere read when the edit ends.
    QTest::newRow("blanks at both ends") << -kInf << kInf << " 5 " << intermediate;
    QTest::newRow("leading blank") << -kInf << kInf << " 5" << acceptable;
    QTest::newRow("trailing blank") << -kInf << kInf << "5 " << acceptable;
    QTest::newRow("inner blank") << -kInf << kInf << "5 5" << intermediate;
    // Numbers that are not finite are never a value.
    QTest::newRow("nan") << -kInf << kInf << "nan" << intermediate;
    QTest::newRow("NaN") << -kInf << kInf << "NaN" << intermediate;
    // Infinity lies within an unbounded range, so comparing with the bounds would let it through.
    // It takes a separate check for finite values to hold it back.
    QTest::newRow("inf") << -kInf << kInf << "inf" << intermediate;
    QTest::newRow("minus inf") << -kInf << kInf << "-inf" << intermediate;
    QTest::newRow("inf within the float range") << -kFloatMax << kFloatMax << "inf" << intermediate;
    QTest::newRow("nan in a positive range") << 0.0 << 10.0 << "nan" << intermediate;
    // This is a finite double, just above the largest float of about 3.4028e38, so here it is the
    // range that decides.
    QTest::newRow("beyond the float range") << -kFloatMax << kFloatMax << "3.5e38" << intermediate;
    // Six digits round the largest float slightly down, so this spelling is inside the range.
    // fixup() writes exactly this text for a number that is too large.
    QTest::newRow("largest float written short") << -kFloatMax << kFloatMax << "3.40282e+38" << acceptable;
    // No key is refused, whatever it is: a key dropped would leave a text the
    // next keys build another number on. The whole text is read when the edit
    // ends.
    QTest::newRow("product") << -kInf << kInf << "2*3" << intermediate;
    QTest::newRow("function") << -kInf << kInf << "sin(0,5)" << intermediate;
    QTest::newRow("letter before a sign") << -kInf << kInf << "a+" << intermediate;
    QTest::newRow("units after the number") << -kInf << kInf << "10 mm" << intermediate;
    QTest::newRow("units in range") << 0.0 << 10.0 << "5 m" << intermediate;
    QTest::newRow("quotient") << -kInf << kInf << "1/2" << intermediate;
    QTest::newRow("opening bracket") << -kInf << kInf << "(" << intermediate;
    QTest::newRow("only a letter") << 0.0 << 10.0 << "x" << intermediate;
    // A pasted tab or line end at an end waits for the end of the edit, which
    // drops it; only blanks are judged by the conversion.
    QTest::newRow("pasted line end") << -kInf << kInf << "42.5\n" << intermediate;
    QTest::newRow("pasted tab before") << -kInf << kInf << "\t42.5" << intermediate;
    QTest::newRow("pasted carriage return") << 0.0 << 10.0 << "5\r" << intermediate;
    QTest::newRow("pasted tab inside") << -kInf << kInf << "4\t2" << intermediate;
}

void tst_NumericValidators::doubleValidate()
{
    QFETCH(double, bottom);
    QFETCH(double, top);
    QFETCH(QString, text);
    QFETCH(int, state);

    // The first argument is the parent, so nullptr leaves the validator owned by this scope. The
    // second becomes the object name.
    DoubleValidator validator(nullptr, "validator");
    applyRange(validator, bottom, top);
    QCOMPARE(int(validated(validator, text)), state);
}

// validate() gets text and cursor by reference and could change both. It must not, or the text
// would shift while the user is still typing.
void tst_NumericValidators::doubleValidateLeavesTextAndPosition()
{
    DoubleValidator validator(nullptr, "validator");
    QCOMPARE(validator.objectName(), QStringLiteral("validator"));
    // The leading blank and the point before the exponent would both tempt a tidy-up, and cursor
    // position 3 is neither end, so a reset to either end would show.
    QString text = QStringLiteral(" 1.e5");
    int pos = 3;
    validator.validate(text, pos);
    QCOMPARE(text, QStringLiteral(" 1.e5"));
    QCOMPARE(pos, 3);
}

void tst_NumericValidators::doubleValidateLeavesTypedSeparators_data()
{
    QTest::addColumn<QString>("text");

    // At the key, "1,000" cannot tell whether ".5" or ",000" follows.
    QTest::newRow("decimal comma") << "273,15";
    QTest::newRow("half-typed") << "273,";
    QTest::newRow("before an exponent") << "1,5e3";
    QTest::newRow("comma before three digits") << "1,000";
    QTest::newRow("second comma") << "1,5,2";
}

// Position 2 lies inside each text of the table, so a cursor moved to the start or the end would
// be noticed.
void tst_NumericValidators::doubleValidateLeavesTypedSeparators()
{
    QFETCH(QString, text);

    DoubleValidator validator(nullptr, "validator");
    QString validated = text;
    int pos = 2;
    validator.validate(validated, pos);
    QCOMPARE(validated, text);
    QCOMPARE(pos, 2);
}

// refuses() tells which texts fixup() will leave unread. Unfinished texts that can be completed,
// and texts with nothing in them, are not refused.
void tst_NumericValidators::doubleRefuses_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("refused");

    QTest::newRow("plain number") << "1.5" << false;
    QTest::newRow("empty") << "" << false;
    // Cutting the "e" leaves "1,5", which is a number, so there is nothing to refuse.
    QTest::newRow("half-typed exponent") << "1,5e" << false;
    QTest::newRow("decimal comma") << "273,15" << false;
    QTest::newRow("German groups") << "1.000,5" << false;
    QTest::newRow("English groups") << "1,000.5" << false;
    QTest::newRow("second comma") << "1,2,3" << true;
    QTest::newRow("comma after a point") << "1.5,2" << true;
    QTest::newRow("two points") << "1.5.2" << true;
    // The blanks at the ends are no fault, but they do not hide the group of two digits between
    // them.
    QTest::newRow("group of two") << " 1.00,5 " << true;
    QTest::newRow("sign before a comma") << "-,5" << false;
    // Blanks alone count as nothing typed, unlike the lone minus below, which is something typed
    // that has no digit.
    QTest::newRow("only blanks") << "  " << false;
    QTest::newRow("lone minus") << "-" << true;
    QTest::newRow("lone comma") << "," << true;
    QTest::newRow("minus and comma with a blank") << "-, " << true;
    QTest::newRow("two signs") << "--5" << true;
    QTest::newRow("plus and minus") << "+-5" << true;
    QTest::newRow("sign inside") << "5+5" << true;
    QTest::newRow("comma in the exponent") << "1e3,5" << true;
    QTest::newRow("two exponent letters") << "1ee3" << true;
    QTest::newRow("exponent without mantissa") << "e3" << true;
    QTest::newRow("blank between groups") << "1 000" << true;
    QTest::newRow("beyond a double") << "1e999" << true;
    QTest::newRow("below a double's smallest") << "1e-999" << true;
    // Qt's text conversion accepts "nan" as a double, so a successful conversion is not enough to
    // call a text a number.
    QTest::newRow("letters") << "nan" << true;
    QTest::newRow("product") << "2*3" << true;
    QTest::newRow("function") << "sin(0,5)" << true;
    QTest::newRow("letter before a sum") << "a+1" << true;
    QTest::newRow("units after the number") << "10 mm" << true;
    QTest::newRow("units in brackets") << "10 [mm]" << true;
    QTest::newRow("pasted line end dropped") << "42.5\n" << false;
    QTest::newRow("pasted tab and line end dropped") << "\t1,5\r\n" << false;
    QTest::newRow("pasted tab inside") << "4\t2" << true;
}

void tst_NumericValidators::doubleRefuses()
{
    QFETCH(QString, text);
    QFETCH(bool, refused);

    // No range is set, because a refusal depends on the text alone. A readable number outside the
    // range is held to a bound by fixup() instead.
    DoubleValidator validator(nullptr, "validator");
    QCOMPARE(validator.refuses(text), refused);
}

// These rows combine the steps in one call: white space at the ends goes, separators are read,
// missing parts are completed or cut, and the result is held to the range. So "\t12,5" in 0 to 10
// is read as 12.5 and ends as "10".
void tst_NumericValidators::doubleFixup_data()
{
    QTest::addColumn<double>("bottom");
    QTest::addColumn<double>("top");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("fixed");

    QTest::newRow("exponent sign cut") << -kInf << kInf << "1.5e-" << "1.5";
    QTest::newRow("trailing point cut") << -kInf << kInf << "5." << "5";
    QTest::newRow("zero before a leading point") << -kInf << kInf << ".25" << "0.25";
    QTest::newRow("decimal comma") << -kInf << kInf << "2,5" << "2.5";
    QTest::newRow("decimal comma above the range") << 0.0 << 10.0 << "12,5" << "10";
    // A single comma is the decimal one even before three digits, so the result is one and not a
    // thousand; the three zeros stay.
    QTest::newRow("decimal comma before three digits") << -kInf << kInf << "1,000" << "1.000";
    QTest::newRow("leading comma") << -kInf << kInf << ",25" << "0.25";
    QTest::newRow("lone comma left as typed") << -kInf << kInf << "," << ",";
    QTest::newRow("comma and exponent") << -kInf << kInf << "1,5e3" << "1.5e3";
    QTest::newRow("German thousand and a half") << -kInf << kInf << "1.000,5" << "1000.5";
    QTest::newRow("English thousand and a half") << -kInf << kInf << "1,000.5" << "1000.5";
    QTest::newRow("points group millions") << -kInf << kInf << "12.345.678" << "12345678";
    QTest::newRow("commas group millions") << -kInf << kInf << "1,234,567" << "1234567";
    // The groups are read first: 1000.5 is above 10 and becomes the upper bound. With the point
    // taken as decimal, the value would have been near 1.
    QTest::newRow("groups above the range") << 0.0 << 10.0 << "1.000,5" << "10";
    // A refused text is left as typed, never turned into another number.
    QTest::newRow("second comma left as typed") << -kInf << kInf << "1,2,3" << "1,2,3";
    // Holding to the range applies only to a text that was read, so a refused one is not replaced
    // by 5 or 10.
    QTest::newRow("second comma left, whatever the range") << 5.0 << 10.0 << "1,2,3" << "1,2,3";
    QTest::newRow("comma after a point left as typed") << -kInf << kInf << "1.5,2" << "1.5,2";
    QTest::newRow("blanks simplified") << -kInf << kInf << "  7  " << "7";
    // Not refused but emptied: once the blanks are gone nothing is left.
    QTest::newRow("only blanks") << -kInf << kInf << "   " << "";
    // An empty text stays empty even where zero is out of range; no bound is filled in for the
    // user.
    QTest::newRow("empty") << 1.0 << 10.0 << "" << "";
    QTest::newRow("above the range") << 0.0 << 10.0 << "15" << "10";
    QTest::newRow("exponent above the range") << 0.0 << 10.0 << "1e5" << "10";
    QTest::newRow("below the range") << 0.0 << 10.0 << "-3" << "0";
    // A number within the range keeps its typed spelling, trailing zeros included. Only a number
    // that is out of range is replaced by a bound.
    QTest::newRow("within the range unchanged") << 0.0 << 10.0 << "5.000" << "5.000";
    // A text with no digit is refused, whatever the range, never read as 0.
    QTest::newRow("lone minus, zero in range") << 0.0 << 10.0 << "-" << "-";
    // Read as 0, the minus would be raised to 1 here, and lowered to -2.5 in the next row. Both
    // ranges leave out zero so that such a reading would show.
    QTest::newRow("lone minus, zero below range") << 1.0 << 10.0 << "-" << "-";
    QTest::newRow("lone minus, zero above range") << -10.0 << -2.5 << "-" << "-";
    QTest::newRow("sign before a comma") << -kInf << kInf << "-,5" << "-0.5";
    // Read as -0.5, which is below the range, so the lower bound is written.
    QTest::newRow("sign before a comma, below the range") << 0.0 << 10.0 << "-,5" << "0";
    QTest::newRow("two signs left as typed") << -kInf << kInf << "--5" << "--5";
    QTest::newRow("comma in the exponent left as typed") << -kInf << kInf << "1e3,5" << "1e3,5";
    QTest::newRow("blank between groups left as typed") << -kInf << kInf << "1 000" << "1 000";
    // The bound is written with six significant digits. That rounds it down, so the written number
    // passes the same range when it is validated again.
    QTest::newRow("above the float range") << -kFloatMax << kFloatMax << "1e39" << "3.40282e+38";
    // Never a non-finite number: such a text is refused, left as typed.
    QTest::newRow("nan, zero in range") << -kInf << kInf << "nan" << "nan";
    QTest::newRow("nan, zero below range") << 1.0 << 10.0 << "nan" << "nan";
    // Held to the range, infinity would turn into 10, a number that was never typed, so the text
    // stays as it is.
    QTest::newRow("inf clipped") << 0.0 << 10.0 << "inf" << "inf";
    QTest::newRow("minus inf clipped") << -kFloatMax << kFloatMax << "-inf" << "-inf";
    QTest::newRow("inf with an unbounded range") << -kInf << kInf << "inf" << "inf";
    QTest::newRow("exponent beyond a double") << -kInf << kInf << "1e999" << "1e999";
    QTest::newRow("pasted line end dropped") << -kInf << kInf << "42.5\n" << "42.5";
    QTest::newRow("pasted tab dropped, held to the range") << 0.0 << 10.0 << "\t12,5" << "10";
    QTest::newRow("product left as typed") << -kInf << kInf << "2*3" << "2*3";
    QTest::newRow("units left as typed") << -kInf << kInf << "10 mm" << "10 mm";
}

void tst_NumericValidators::doubleFixup()
{
    QFETCH(double, bottom);
    QFETCH(double, top);
    QFETCH(QString, text);
    QFETCH(QString, fixed);

    DoubleValidator validator(nullptr, "validator");
    applyRange(validator, bottom, top);
    // fixup() returns nothing, so a refusal shows here only as an unchanged text. Telling that
    // from a number already in order takes refuses(), which has its own table.
    validator.fixup(text);
    QCOMPARE(text, fixed);
}

// A range is taken only when its bottom is strictly below its top; otherwise the call changes
// nothing.
void tst_NumericValidators::rangeNeedsBottomBelowTop()
{
    DoubleValidator validator(nullptr, "validator");
    validator.setRange(0, 10, 10);
    // Equal and reversed bounds are both tried after a good range. The decimals must stay at 10 as
    // well, so an ignored call may not apply its third argument either.
    validator.setRange(5, 5, 3);
    validator.setRange(8, 2, 3);
    QCOMPARE(validator.bottom(), 0.0);
    QCOMPARE(validator.top(), 10.0);
    QCOMPARE(validator.decimals(), 10);
    // A proper range is still taken after the ignored calls, and it may replace both bounds at
    // once.
    validator.setRange(-1, 1, 2);
    QCOMPARE(validator.bottom(), -1.0);
    QCOMPARE(validator.top(), 1.0);
}

// The column "withCounts" chooses the validator for the items: the plain number, or the one that
// wants "count*value".
void tst_NumericValidators::listValidate_data()
{
    QTest::addColumn<bool>("withCounts");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("state");

    // In a list the comma separates, so these are the two numbers 1 and 2 and not 1.2.
    QTest::newRow("numbers") << false << "1,2" << int(QValidator::Acceptable);
    QTest::newRow("blanks around items") << false << " 1 , 2.5 " << int(QValidator::Acceptable);
    // An item that is no number waits for the end of the edit: no key is refused.
    QTest::newRow("one bad item") << false << "1,abc" << int(QValidator::Intermediate);
    QTest::newRow("bad item after a half-typed one") << false << "1e,abc" << int(QValidator::Intermediate);
    // An empty item keeps the list from being Acceptable while typing; fixup() drops such items
    // when the edit ends.
    QTest::newRow("empty item") << false << "1,,2" << int(QValidator::Intermediate);
    QTest::newRow("trailing comma") << false << "1," << int(QValidator::Intermediate);
    QTest::newRow("empty text") << false << "" << int(QValidator::Intermediate);
    QTest::newRow("half-typed item") << false << "1, 2e" << int(QValidator::Intermediate);
    QTest::newRow("non-finite item") << false << "1, nan" << int(QValidator::Intermediate);
    // Without counts the whole "3*1.5" goes to the number validator, to which the star is no part
    // of a number.
    QTest::newRow("repeat without counts") << false << "3*1.5" << int(QValidator::Intermediate);
    QTest::newRow("repeats") << true << "3*1.5, 2*4" << int(QValidator::Acceptable);
    // With counts, a plain "2" is not complete, because the item validator wants a count in front
    // of each value. One waiting item makes the whole list wait.
    QTest::newRow("repeat and plain item") << true << "3*1.5, 2" << int(QValidator::Intermediate);
    QTest::newRow("repeat of a bad value") << true << "3*1.5, 2*x" << int(QValidator::Intermediate);
    QTest::newRow("repeat being typed") << true << "3*" << int(QValidator::Intermediate);
    QTest::newRow("count not a number") << true << "a*1" << int(QValidator::Intermediate);
    QTest::newRow("count of none") << true << "0*7, 1" << int(QValidator::Intermediate);
    QTest::newRow("units after an item") << true << "1, 2 m" << int(QValidator::Intermediate);
}

void tst_NumericValidators::listValidate()
{
    QFETCH(bool, withCounts);
    QFETCH(QString, text);
    QFETCH(int, state);

    // The inner validators are declared before the ones built on them, so they are destroyed last.
    DoubleValidator number(nullptr, "double validator");
    MultValidator counted(number, nullptr, "multi validator");
    // The two branches have different types. The cast gives them the common base as a reference,
    // so the chosen validator itself is passed on and no copy is made, which QValidator would not
    // allow.
    ListValidator list(withCounts ? static_cast<const QValidator&>(counted) : number, nullptr, "list",
                       QLatin1Char(','));
    QCOMPARE(list.objectName(), QStringLiteral("list"));
    QCOMPARE(int(validated(list, text)), state);
}

// fixup() splits the text, lets the item validator fix each part, leaves out the empty ones and
// joins the rest with the separator and one blank.
void tst_NumericValidators::listFixup_data()
{
    QTest::addColumn<QString>("separator");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("fixed");

    QTest::newRow("empty items dropped") << "," << "1,2,,3" << "1, 2, 3";
    QTest::newRow("comma separates, never a decimal comma") << "," << "1,5" << "1, 5";
    // Each item gets the number fixup of its own: "1." loses its point, ".5" gains a zero, and
    // "2e-" loses its unfinished exponent.
    QTest::newRow("items fixed up") << "," << "1.,.5 , 2e-" << "1, 0.5, 2";
    QTest::newRow("blank items dropped") << "," << " , ,4" << "4";
    // A comma splits the text even when the list has another separator; the result is then joined
    // with the list's own one.
    QTest::newRow("own separator written") << ";" << "1,2" << "1; 2";
    QTest::newRow("nothing left") << "," << ",," << "";
}

void tst_NumericValidators::listFixup()
{
    QFETCH(QString, separator);
    QFETCH(QString, text);
    QFETCH(QString, fixed);

    DoubleValidator number(nullptr, "double validator");
    // The column holds the separator as a string, and at(0) needs at least one character in it.
    ListValidator list(number, nullptr, "list", separator.at(0));
    list.fixup(text);
    QCOMPARE(text, fixed);
}

// A text is Acceptable only with both a count of one or more and a value that the inner validator
// accepts.
void tst_NumericValidators::multValidate_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("state");

    QTest::newRow("count and value") << "3*1.5" << int(QValidator::Acceptable);
    QTest::newRow("blanks around the parts") << " 3 * 1.5 " << int(QValidator::Acceptable);
    // A number without a count waits here, although fixup() takes it and leaves it without one.
    QTest::newRow("no count") << "1.5" << int(QValidator::Intermediate);
    QTest::newRow("value being typed") << "3*1e" << int(QValidator::Intermediate);
    QTest::newRow("value missing") << "3*" << int(QValidator::Intermediate);
    // What is not yet a count of one or more, or a number, refuses no key.
    QTest::newRow("count missing") << "*2" << int(QValidator::Intermediate);
    QTest::newRow("count not a number") << "a*1" << int(QValidator::Intermediate);
    QTest::newRow("negative count") << "-1*2" << int(QValidator::Intermediate);
    QTest::newRow("count of none") << "0*7" << int(QValidator::Intermediate);
    QTest::newRow("bad value") << "3*abc" << int(QValidator::Intermediate);
    QTest::newRow("bad value without count") << "abc" << int(QValidator::Intermediate);
    // The value part is judged by the inner number validator, which holds back infinity just as it
    // does outside a product.
    QTest::newRow("non-finite value") << "2*inf" << int(QValidator::Intermediate);
}

void tst_NumericValidators::multValidate()
{
    QFETCH(QString, text);
    QFETCH(int, state);

    DoubleValidator number(nullptr, "double validator");
    MultValidator counted(number, nullptr, "multi validator");
    QCOMPARE(counted.objectName(), QStringLiteral("multi validator"));
    QCOMPARE(int(validated(counted, text)), state);
}

void tst_NumericValidators::multSplit_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("count");
    QTest::addColumn<QString>("value");

    QTest::newRow("count and value") << "3*1.5" << "3" << "1.5";
    // Without a star the whole text is the value and the count is empty. Both parts come back
    // trimmed.
    QTest::newRow("no count") << " 1.5 " << "" << "1.5";
    QTest::newRow("blanks trimmed") << " 2 * x " << "2" << "x";
    // Splitting at the last star leaves "2*3" as the count, which is not a number by itself.
    QTest::newRow("cut at the last star") << "2*3*4" << "2*3" << "4";
    QTest::newRow("empty") << "" << "" << "";
    // Two empty parts come back, the same as for an empty text, so the result alone does not tell
    // whether a star was there.
    QTest::newRow("star only") << "*" << "" << "";
}

void tst_NumericValidators::multSplit()
{
    QFETCH(QString, text);
    QFETCH(QString, count);
    QFETCH(QString, value);

    // split() is static and only cuts the text, so no validator is needed and a part such as "x"
    // is not judged.
    const auto parts = MultValidator::split(text);
    QCOMPARE(parts.first, count);
    QCOMPARE(parts.second, value);
}

void tst_NumericValidators::multFixup_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("fixed");

    // The value "1.5e" is fixed by the inner validator and joined to the trimmed count, without
    // blanks around the star.
    QTest::newRow("value fixed, count kept") << " 3 * 1.5e " << "3*1.5";
    // No star is added where none was typed; only the value is fixed.
    QTest::newRow("no count") << " .5 " << "0.5";
    QTest::newRow("value non-finite left as typed") << "2*nan" << "2*nan";
}

void tst_NumericValidators::multFixup()
{
    QFETCH(QString, text);
    QFETCH(QString, fixed);

    DoubleValidator number(nullptr, "double validator");
    MultValidator counted(number, nullptr, "multi validator");
    counted.fixup(text);
    QCOMPARE(text, fixed);
}

// The column "ok" is what expand() returns. Where it is false, the text must be the one that came
// in.
void tst_NumericValidators::expand_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("expanded");
    QTest::addColumn<bool>("ok");

    QTest::newRow("three copies") << "3*1.5" << "1.5, 1.5, 1.5" << true;
    // The value is copied as text and not checked, so even "x" is repeated.
    QTest::newRow("blanks around the parts") << "2 * x" << "x, x" << true;
    QTest::newRow("one copy") << "1*4" << "4" << true;
    QTest::newRow("count not a number") << "a*1" << "a*1" << false;
    QTest::newRow("negative count") << "-2*1" << "-2*1" << false;
    // A count of zero is reported as read, yet the text stays and is not emptied.
    QTest::newRow("count zero") << "0*7" << "0*7" << true;
    // Without a star there is nothing to repeat. That counts as success, and the value comes back
    // trimmed, as the next row shows.
    QTest::newRow("no count") << "1.5" << "1.5" << true;
    QTest::newRow("no count, blanks trimmed") << " 1.5 " << "1.5" << true;
    // The count is 2 to the power of 32, one more than a 32-bit unsigned can hold.
    QTest::newRow("count beyond unsigned") << "4294967296*1" << "4294967296*1" << false;
    // This count still fits an unsigned, but that many copies of "1" with ", " between them would
    // take nearly thirteen billion characters.
    QTest::newRow("copies too many for one text") << "4294967295*1" << "4294967295*1" << false;
}

void tst_NumericValidators::expand()
{
    QFETCH(QString, text);
    QFETCH(QString, expanded);
    QFETCH(bool, ok);

    // expand() rewrites the text in place, so this call has to come before the comparison of the
    // text.
    QCOMPARE(MultValidator::expand(text), ok);
    QCOMPARE(text, expanded);
}

// The count goes in as the length of the run to write and comes back as 1, because the value that
// starts the next run is already its first member.
void tst_NumericValidators::concatValuesCountsTheNewRun()
{
    QString text = QStringLiteral("1");
    int count = 0;
    // Even when nothing is appended, the count is set to 1, so a caller can start from zero
    // without a special case.
    QStringUtils::concatValues(text, QStringLiteral("9"), count);
    QCOMPARE(text, QStringLiteral("1")); // a run of count 0 appends nothing
    QCOMPARE(count, 1);
    count = 4;
    // A run of four is written as one "count*value" item behind the separator, not as four copies.
    QStringUtils::concatValues(text, QStringLiteral("-2.5"), count);
    QCOMPARE(text, QStringLiteral("1, 4*-2.5"));
    QCOMPARE(count, 1);
}

ZEL_TEST_MAIN_BOTH_LOCALES(tst_NumericValidators)

#include "tst_NumericValidators.moc"
