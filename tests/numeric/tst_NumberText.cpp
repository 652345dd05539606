/*
 * Table-driven Qt tests that pin how a typed number becomes plain text with a decimal point or is
 * refused, and how an integer box's text fares at the key and at the end of an edit. Where a test
 * has a data slot, that slot names columns which the test fetches by the same name and type, so
 * the two must change together. The word "refused" stands for an empty optional in the tables,
 * which lets accepted and refused rows share one string column. Random texts checked against a
 * separate model cover spellings that no row lists.
 */
#include "numeric/IntegerText.h"
#include "numeric/NumberText.h"

#include "TestMain.h"
#include "TypedNumberModel.h"

#include <QLocale>
#include <QtTest>

#include <limits>

using zel::NumberText::Kind;

// Test columns are stored in a QVariant, so addColumn<Kind> and QFETCH need the metatype. The
// macro specialises a Qt template and therefore stands at global scope, outside the unnamed
// namespace.
Q_DECLARE_METATYPE(Kind)

namespace {

// What plain() gives written as a text: "refused" for nullopt.
QString plainOrRefused(const QString& typed, Kind kind)
{
    // Folding the optional into one string lets a failing QCOMPARE print both texts, and keeps a
    // refusal apart from an accepted empty text.
    const std::optional<QString> plain = zel::NumberText::plain(typed, kind);
    return plain ? *plain : QStringLiteral("refused");
}

} // namespace

// The reading of a typed number's commas and points, by either kind of writer,
// and of an integer box's text as the end of an edit sees it.
class tst_NumberText : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test runs the private slots as tests and calls the slot with the same name plus _data
    // first. Renaming only one of such a pair leaves the test without its rows.
    void plain_data();
    void plain();
    void number_data();
    void number();
    void numberAgreesWithModel();
    void integerFixup_data();
    void integerFixup();
    void integerValidate_data();
    void integerValidate();
    void refusalNamesTextAndKeptValue_data();
    void refusalNamesTextAndKeptValue();
};

// Only the separators are settled at this stage: a dangling point survives, as "12," giving "12."
// shows, whereas the rows for number() expect "5." to become "5".
void tst_NumberText::plain_data()
{
    QTest::addColumn<Kind>("kind");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("plain");

    const Kind f = Kind::Float;
    const Kind i = Kind::Integer;
    // One separator in a float is its decimal point.
    QTest::newRow("float: no separator") << f << "27315" << "27315";
    QTest::newRow("float: decimal point") << f << "273.15" << "273.15";
    QTest::newRow("float: decimal comma") << f << "273,15" << "273.15";
    // A lone separator in a float never groups, even before three digits: this is one with three
    // decimals, and its zeros are kept. The integer rows read the same text as 1000.
    QTest::newRow("float: comma before three digits") << f << "1,000" << "1.000";
    QTest::newRow("float: comma before an exponent") << f << "1,5e3" << "1.5e3";
    QTest::newRow("float: leading comma") << f << ",25" << ".25";
    QTest::newRow("float: trailing comma") << f << "12," << "12.";
    QTest::newRow("float: sign kept") << f << "-1,5" << "-1.5";
    // Several separators are thousands groups, or refused.
    QTest::newRow("float: German thousand and a half") << f << "1.000,5" << "1000.5";
    // With both separators present, the later one is the decimal point and the earlier one groups,
    // so both national spellings give 1000.5 without asking the locale.
    QTest::newRow("float: English thousand and a half") << f << "1,000.5" << "1000.5";
    // One separator used more than once can only group, so nothing is left for a fraction.
    QTest::newRow("float: points group millions") << f << "12.345.678" << "12345678";
    QTest::newRow("float: commas group millions") << f << "1,234,567" << "1234567";
    // The change from point to comma marks the fraction, so its three digits are not taken for
    // another group.
    QTest::newRow("float: groups and a long fraction") << f << "-1.234.567,125" << "-1234567.125";
    QTest::newRow("float: groups, fraction, exponent") << f << "1,000.5e-3" << "1000.5e-3";
    QTest::newRow("float: groups and an empty fraction") << f << "1.000," << "1000.";
    // Two commas could only be groups, and groups of one digit do not exist, so the text is
    // refused and not guessed at.
    QTest::newRow("float: second comma") << f << "1,2,3" << "refused";
    QTest::newRow("float: comma after a point") << f << "1.5,2" << "refused";
    QTest::newRow("float: two points") << f << "1.5.2" << "refused";
    // Each group after the first needs exactly three digits; this row has two and the next has
    // four.
    QTest::newRow("float: group of two") << f << "1.00,5" << "refused";
    QTest::newRow("float: group of four") << f << "1.0000,5" << "refused";
    // The last comma cannot be the decimal point, since the comma already groups here, and "5" is
    // too short for a group.
    QTest::newRow("float: fraction with the group's separator") << f << "1,000,5" << "refused";
    QTest::newRow("float: two fractions") << f << "1,000.5.5" << "refused";
    QTest::newRow("float: fraction before a group") << f << "1.000,500.000" << "refused";
    // The leading group holds one to three digits: "1000" is too long here, and the next row has
    // none at all.
    QTest::newRow("float: leading group of four") << f << "1000.000,5" << "refused";
    QTest::newRow("float: no leading group") << f << ".000,5" << "refused";
    QTest::newRow("float: two separators in a row") << f << "1,,5" << "refused";
    // Even a single separator is refused once it stands behind the exponent letter, because an
    // exponent has no fraction.
    QTest::newRow("float: separator in the exponent") << f << "1e3,5" << "refused";
    // An integer's single separator before exactly three digits groups thousands.
    QTest::newRow("integer: point groups") << i << "1.000" << "1000";
    QTest::newRow("integer: comma groups") << i << "1,000" << "1000";
    QTest::newRow("integer: negative grouped") << i << "-12.345" << "-12345";
    // The fraction is kept at this stage. Rounding to a whole number comes later, in the integer
    // fixup, where "12,5" ends as "13".
    QTest::newRow("integer: one digit after") << i << "12,5" << "12.5";
    QTest::newRow("integer: two digits after") << i << "273,15" << "273.15";
    QTest::newRow("integer: four digits after") << i << "1,2345" << "1.2345";
    QTest::newRow("integer: leading comma") << i << ",5" << ".5";
    // Three digits after the separator call for a group, but no digit leads it. The row above has
    // one digit after the comma and so reads as a fraction.
    QTest::newRow("integer: three digits, no leading group") << i << ",500" << "refused";
    QTest::newRow("integer: three digits after four") << i << "1234,567" << "refused";
    QTest::newRow("integer: German groups") << i << "1.000,5" << "1000.5";
    QTest::newRow("integer: English groups") << i << "1,234,567" << "1234567";
    QTest::newRow("integer: second comma") << i << "1,5,2" << "refused";
}

void tst_NumberText::plain()
{
    QFETCH(Kind, kind);
    QFETCH(QString, typed);
    QFETCH(QString, plain);

    QCOMPARE(plainOrRefused(typed, kind), plain);
    // isPlain() takes no kind and follows the float reading, so integer rows are left out: "1.000"
    // stays as typed in a float but means 1000 in an integer. For a refused row the comparison is
    // false, so isPlain() must be false too.
    if (kind == Kind::Float)
        QCOMPARE(zel::NumberText::isPlain(typed), typed == plain);
}

// Here the whole text must be one finite number. White space at the ends goes, missing parts are
// completed or cut, and the rest keeps its typed spelling.
void tst_NumberText::number_data()
{
    QTest::addColumn<Kind>("kind");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("number");

    const Kind f = Kind::Float;
    const Kind i = Kind::Integer;
    QTest::newRow("plain") << f << "-12.5" << "-12.5";
    // The zero goes between sign and point, not in front of the sign.
    QTest::newRow("sign before a comma") << f << "-,5" << "-0.5";
    QTest::newRow("plus before a comma") << f << "+,5" << "+0.5";
    QTest::newRow("blanks at the ends") << f << "  1,5  " << "1.5";
    QTest::newRow("trailing point") << f << "5." << "5";
    // An exponent without digits is cut together with its sign, leaving the mantissa.
    QTest::newRow("half-typed exponent") << f << "1,5e-" << "1.5";
    QTest::newRow("groups and exponent") << f << "1.000,5E3" << "1000.5E3";
    // Grouping is judged on the mantissa alone: three digits stand between the point and the "e",
    // so this means 1000e3, a million.
    QTest::newRow("integer groups and exponent") << i << "1.000e3" << "1000e3";
    QTest::newRow("integer fraction") << i << "-2,5" << "-2.5";
    QTest::newRow("comma in the exponent") << f << "1e3,5" << "refused";
    QTest::newRow("sign inside") << f << "5+5" << "refused";
    QTest::newRow("two signs") << f << "--5" << "refused";
    QTest::newRow("plus and minus") << f << "+-5" << "refused";
    QTest::newRow("two exponent letters") << f << "1ee3" << "refused";
    QTest::newRow("exponent without mantissa") << f << "e3" << "refused";
    QTest::newRow("blank between groups") << f << "1 000" << "refused";
    QTest::newRow("blank after the sign") << f << "- 5" << "refused";
    QTest::newRow("lone sign") << f << "-" << "refused";
    QTest::newRow("lone comma") << i << "," << "refused";
    // Once the trailing blank is gone, "-," is left, which has no digit.
    QTest::newRow("sign and comma with a blank") << f << "-, " << "refused";
    QTest::newRow("blank") << f << " " << "refused";
    QTest::newRow("beyond a double") << f << "1e999" << "refused";
    // The conversion would underflow to zero, so the text is refused and not silently taken as 0.
    QTest::newRow("below a double's smallest") << f << "1e-999" << "refused";
    QTest::newRow("many digits beyond a double") << f << QString(400, QLatin1Char('9')) << "refused";
    QTest::newRow("second comma") << f << "1,2,3" << "refused";
    // A pasted line or cell brings its tab or line end along; only at the ends
    // is it no part of the text.
    QTest::newRow("line end after") << f << "42.5\n" << "42.5";
    QTest::newRow("carriage return and line end after") << f << "42,5\r\n" << "42.5";
    QTest::newRow("tab before") << i << "\t1.000" << "1000";
    QTest::newRow("tabs and blanks around") << f << " \t-7 \t" << "-7";
    QTest::newRow("tab inside") << f << "4\t2" << "refused";
    QTest::newRow("line end inside") << f << "4\n2" << "refused";
    // What is no part of a number makes the whole text none, wherever it is.
    QTest::newRow("product") << f << "2*3" << "refused";
    QTest::newRow("function") << f << "sin(0,5)" << "refused";
    QTest::newRow("letter before a sum") << f << "a+1" << "refused";
    QTest::newRow("product after a decimal comma") << f << "1,5*2" << "refused";
    QTest::newRow("constant") << f << "2*pi" << "refused";
    QTest::newRow("units after the number") << f << "10 mm" << "refused";
    QTest::newRow("units in brackets") << f << "10 [mm]" << "refused";
    QTest::newRow("units without a blank") << i << "10mm" << "refused";
    QTest::newRow("quotient") << i << "8/2" << "refused";
    QTest::newRow("brackets around") << i << "(5)" << "refused";
}

void tst_NumberText::number()
{
    QFETCH(Kind, kind);
    QFETCH(QString, typed);
    QFETCH(QString, number);

    const std::optional<QString> read = zel::NumberText::number(typed, kind);
    QCOMPARE(read ? *read : QStringLiteral("refused"), number);
}

// Seeded random texts of number keys, read by number() and by the plain model.
void tst_NumberText::numberAgreesWithModel()
{
    for (const Kind kind : {Kind::Float, Kind::Integer}) {
        for (const QString& typed : zel::test::typedTexts(kind == Kind::Float ? 1 : 2, 5000)) {
            const std::optional<QString> read = zel::NumberText::number(typed, kind);
            const std::optional<double> meant = zel::test::meantNumber(typed, kind == Kind::Integer);
            // Agreement on refusal is checked first. QVERIFY2 leaves the slot on failure, so below
            // it a value in read means that meant holds one as well.
            QVERIFY2(read.has_value() == meant.has_value(), qPrintable(typed));
            // The values are compared, not the texts, because number() keeps spellings such as
            // "1000.5E3". The C locale matches the decimal point it writes.
            if (read)
                QCOMPARE(QLocale::c().toDouble(*read), *meant);
        }
    }
}

// The column "read" is what fixup returns and "fixed" the text it leaves behind. Where "read" is
// false the two texts are equal, since a refused text must stay as typed.
void tst_NumberText::integerFixup_data()
{
    QTest::addColumn<int>("minimum");
    QTest::addColumn<int>("maximum");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("read");
    QTest::addColumn<QString>("fixed");

    const int low = std::numeric_limits<int>::min();
    const int high = std::numeric_limits<int>::max();
    QTest::newRow("decimal comma rounded") << low << high << "273,15" << true << "273";
    // Halves go up: 12.5 gives 13, and further down "1.000,5" is read as 1000.5 and gives 1001.
    QTest::newRow("half rounded up") << low << high << "12,5" << true << "13";
    QTest::newRow("point groups thousands") << low << high << "1.000" << true << "1000";
    QTest::newRow("comma groups thousands") << low << high << "1,000" << true << "1000";
    QTest::newRow("groups and fraction") << low << high << "1.000,5" << true << "1001";
    QTest::newRow("millions") << low << high << "1,234,567" << true << "1234567";
    // The point has to group before the range is applied: 1000 is held to 10, whereas a decimal
    // reading would have given 1.
    QTest::newRow("grouped above the maximum") << 1 << 10 << "1.000" << true << "10";
    QTest::newRow("fraction above the maximum") << 1 << 10 << "12,5" << true << "10";
    QTest::newRow("digits above the maximum") << 1 << 10 << "12" << true << "10";
    QTest::newRow("below the minimum") << 5 << 10 << "3" << true << "5";
    QTest::newRow("exponent") << low << high << "1e3" << true << "1000";
    QTest::newRow("minus below a positive range") << 1 << 10 << "-5" << true << "1";
    QTest::newRow("fraction below a positive range") << 1 << 10 << "-2,5" << true << "1";
    QTest::newRow("blank left to the spin box") << 1 << 10 << " " << true << " ";
    // Beyond an int the box cannot hold the number: refused, not held to its maximum.
    QTest::newRow("beyond int") << low << high << "99999999999" << false << "99999999999";
    // Such a text has no finite value to round or to hold to a bound.
    QTest::newRow("exponent beyond a double") << low << high << "1e999" << false << "1e999";
    QTest::newRow("comma in the exponent") << low << high << "1e3,5" << false << "1e3,5";
    QTest::newRow("second comma refused") << low << high << "1,5,2" << false << "1,5,2";
    QTest::newRow("group of two refused") << low << high << "1.00,5" << false << "1.00,5";
    QTest::newRow("lone sign refused") << low << high << "-" << false << "-";
    QTest::newRow("lone comma refused") << 1 << 10 << "," << false << ",";
    QTest::newRow("pasted line end dropped") << low << high << "42\n" << true << "42";
    QTest::newRow("pasted tab dropped") << 1 << 10 << "\t7" << true << "7";
    QTest::newRow("product refused") << low << high << "2*3" << false << "2*3";
    QTest::newRow("units refused") << low << high << "10 mm" << false << "10 mm";
    QTest::newRow("blank between digits refused") << low << high << "8 7" << false << "8 7";
}

void tst_NumberText::integerValidate_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("state");

    // The states are kept as int so that the column needs no metatype for the enum.
    const int intermediate = QValidator::Intermediate;
    const int acceptable = QValidator::Acceptable;
    QTest::newRow("digits") << "42" << acceptable;
    QTest::newRow("negative") << "-42" << acceptable;
    QTest::newRow("above the box's range") << "420" << intermediate;
    QTest::newRow("decimal comma") << "4,2" << intermediate;
    QTest::newRow("blank between digits") << "8 7" << intermediate;
    // The line end is dropped by fixup, not at the key, so the text waits although its digits are
    // in range.
    QTest::newRow("pasted line end") << "42\n" << intermediate;
    // No key is refused: the whole text is read when the edit ends.
    QTest::newRow("letter") << "4a" << intermediate;
    QTest::newRow("product") << "2*3" << intermediate;
    QTest::newRow("units") << "10 mm" << intermediate;
    QTest::newRow("brackets") << "(5" << intermediate;
    QTest::newRow("only a letter") << "x" << intermediate;
}

// The text of a box of -100 to 100: what the box's own validation accepts is
// Acceptable, the rest waits for the end of the edit, never refused at the key.
void tst_NumberText::integerValidate()
{
    QFETCH(QString, text);
    QFETCH(int, state);

    // Plays the part of the box's own validation. A text that is no int and an int outside the
    // range, such as 420, both give Intermediate, and the text is not touched.
    const auto whole = [](QString& digits, int&) {
        bool ok = false;
        const int value = digits.toInt(&ok);
        return ok && value >= -100 && value <= 100 ? QValidator::Acceptable : QValidator::Intermediate;
    };
    QString validated = text;
    int pos = validated.size();
    QCOMPARE(int(zel::IntegerText::validate(validated, pos, whole)), state);
    QCOMPARE(validated, text);
}

void tst_NumberText::integerFixup()
{
    QFETCH(int, minimum);
    QFETCH(int, maximum);
    QFETCH(QString, text);
    QFETCH(bool, read);
    QFETCH(QString, fixed);

    QString fixing = text;
    // fixup rewrites its argument in place, so it works on a copy; the typed text is needed again
    // below.
    QCOMPARE(zel::IntegerText::fixup(fixing, minimum, maximum), read);
    QCOMPARE(fixing, fixed);
    // refuses() knows no range, yet must agree with fixup on every row: being out of range is
    // never a reason to refuse.
    QCOMPARE(zel::IntegerText::refuses(text), !read);
}

void tst_NumberText::refusalNamesTextAndKeptValue_data()
{
    QTest::addColumn<QString>("typed");

    QTest::newRow("separators") << "1,2,3";
    // Whatever is typed is shown as typed, a percent sign and digits too.
    QTest::newRow("percent and two") << "1558%23";
    // If the message were built by chained QString::arg calls, a "%1" or "%23" inside the typed
    // text would be taken for a place marker and replaced by the kept value.
    QTest::newRow("percent and one") << "%1 mm";
    QTest::newRow("both") << "%2%1";
}

void tst_NumberText::refusalNamesTextAndKeptValue()
{
    QFETCH(QString, typed);

    const QString message = zel::NumberText::refusal(typed, QStringLiteral("300"));
    QVERIFY2(message.contains(QLatin1Char('"') + typed + QLatin1Char('"')), qPrintable(message));
    // The full stop right after the number shows that nothing slipped in behind the kept value.
    QVERIFY2(message.contains(QStringLiteral("stays 300.")), qPrintable(message));
}

ZEL_TEST_MAIN_BOTH_LOCALES(tst_NumberText)
#include "tst_NumberText.moc"
