/*
 * Tests the GUI's text helpers with data tables and with two loops over the 16-bit characters. A
 * test with a _data companion runs once for each row, and the column names it fetches must match
 * those added there. The control character tests hold the QString functions to the judgement of
 * StringUtilities on UTF-8, then check how such characters are shown or removed. The last test
 * follows a path and parameters through KSLValue and KSLParamSet, which may refuse them, to the
 * KSL text written from them.
 */
#include "TestMain.h"

// The GUI utilities' list texts: joining parts gives a text whose split gives
// the parts back.
#include <zel/KSLParamSet.h>
#include <zel/QStringUtils.h>
#include <zel/StringUtilities.h>

#include <QtTest>

#include <vector>

class tst_QStringUtils : public QObject
{
    Q_OBJECT

private slots:
    void joinThenSplit_data();
    void joinThenSplit();
    void splitValue_data();
    void splitValue();
    void typeNameToPath_data();
    void typeNameToPath();
    void controlCharactersAsInUtf8Text();
    void withoutControlCharacters_data();
    void withoutControlCharacters();
    void objectTextOfMadeValues_data();
    void objectTextOfMadeValues();
};

void tst_QStringUtils::joinThenSplit_data()
{
    QTest::addColumn<QStringList>("parts");
    QTest::addColumn<QString>("joined");

    QTest::newRow("two parts, no blank") << QStringList{"a", "b"} << "a,b";
    QTest::newRow("one part") << QStringList{"alpha"} << "alpha";
    QTest::newRow("inner blanks kept") << QStringList{"US Customary", "SI"} << "US Customary,SI";
    // The empty middle part must survive as two adjacent commas, or the split would give two parts
    // instead of three.
    QTest::newRow("empty part kept") << QStringList{"a", "", "c"} << "a,,c";
    QTest::newRow("non-ASCII") << QStringList{QString::fromUtf8("Länge"), QString::fromUtf8("µm")}
                               << QString::fromUtf8("Länge,µm");
}

void tst_QStringUtils::joinThenSplit()
{
    QFETCH(QStringList, parts);
    QFETCH(QString, joined);

    const std::vector<QString> vector(parts.begin(), parts.end());
    QCOMPARE(QStringUtils::qStringVectorToQString(vector, QLatin1Char(',')), joined);
    QCOMPARE(QStringUtils::qStringToQStringVector(joined, QLatin1Char(',')), vector);
    // The empty list is checked in the joining direction only; the split of an empty text is
    // covered by splitValue.
    QCOMPARE(QStringUtils::qStringVectorToQString({}, QLatin1Char(',')), QString());
}

void tst_QStringUtils::splitValue_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("items");

    // QString::split would give one empty item here, so this case needs its own rule in
    // splitValue.
    QTest::newRow("the empty text has no item") << "" << QStringList{};
    // Three separators give four items, and the blank before "s" is not trimmed.
    QTest::newRow("blanks and empty items kept") << "m, s,,K" << QStringList{"m", " s", "", "K"};
    QTest::newRow("a lone separator gives two empty items") << "," << QStringList{"", ""};
    QTest::newRow("a blank is an item") << " " << QStringList{" "};
}

void tst_QStringUtils::splitValue()
{
    QFETCH(QString, text);
    QFETCH(QStringList, items);
    QCOMPARE(QStringUtils::splitValue(text, QLatin1Char(',')), items);
}

void tst_QStringUtils::typeNameToPath_data()
{
    QTest::addColumn<QString>("type");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("path");

    // The type is put in capitals and the name is left as it is, with a slash before and a colon
    // between.
    QTest::newRow("engine type") << "SCALAR VARIABLE" << "Pressure" << "/SCALAR VARIABLE:Pressure";
    QTest::newRow("title-case type") << "Clip Plane" << "Cut 1" << "/CLIP PLANE:Cut 1";
    QTest::newRow("the name keeps its case") << "Contour" << "inlet Map" << "/CONTOUR:inlet Map";
    // With an empty name the colon goes as well.
    QTest::newRow("singleton") << "Hardcopy" << "" << "/HARDCOPY";
}

void tst_QStringUtils::typeNameToPath()
{
    QFETCH(QString, type);
    QFETCH(QString, name);
    // QTEST compares with the "path" column of the current row, so that column is not fetched
    // above.
    QTEST(QStringUtils::typeNameToPath(type, name), "path");
}

// A name's characters are judged alike in the dialogs (QString) and where
// KSL is written (UTF-8).
void tst_QStringUtils::controlCharactersAsInUtf8Text()
{
    // Wrong codes are collected rather than failing at the first, so one run shows how far a
    // disagreement reaches.
    QStringList wrong;
    // The counter is wider than 16 bits on purpose: a ushort would wrap from 0xffff to 0 and the
    // loop would never end.
    for (uint code = 0; code <= 0xffff; ++code) {
        const QChar c(static_cast<ushort>(code));
        // Half of a surrogate pair has no UTF-8 form of its own, so there is nothing to compare.
        if (c.isSurrogate())
            continue;
        // The function gives a position, and the text is a single character, so a hit must be at
        // 0. U+0085 takes two bytes in UTF-8 and must be reported at the first.
        const bool utf8 = zel::StringUtilities::findControlCharacter(QString(c).toStdString()) == 0;
        if (QStringUtils::isControlCharacter(c) != utf8)
            wrong << QString::number(code, 16);
    }
    QVERIFY2(wrong.isEmpty(), qPrintable(wrong.mid(0, 20).join(QLatin1Char(' '))));

    // A text shown on one row changes exactly where it holds a control character.
    QStringList shownWrong;
    for (uint code = 0; code <= 0xffff; ++code) {
        const QChar c(static_cast<ushort>(code));
        if (c.isSurrogate())
            continue;
        const QString text = QStringLiteral("a") + c + QStringLiteral("b");
        // Compares two yes-or-no answers, so it catches a control character left as it was and
        // also an ordinary one that was changed.
        if ((QStringUtils::withVisibleControls(text) != text) != QStringUtils::isControlCharacter(c))
            shownWrong << QString::number(code, 16);
    }
    QVERIFY2(shownWrong.isEmpty(), qPrintable(shownWrong.mid(0, 20).join(QLatin1Char(' '))));
}

void tst_QStringUtils::withoutControlCharacters_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("clean");

    QTest::newRow("line breaks and a tab") << "\nW\r\nE\tND\n" << "WEND";
    // U+2028 and U+2029 are separators by Unicode category, not controls, yet they must go too
    // because they break lines.
    QTest::newRow("other controls") << QString::fromUtf8("a\x01\x1b\x7f\u0085\u2028\u2029b") << "ab";
    // Built from a QChar because a plain literal would end at the NUL.
    QTest::newRow("NUL") << QString(QChar(0)) + "x" << "x";
    QTest::newRow("blanks, non-ASCII and a no-break space stay") << QString::fromUtf8("Größe 1\u00a0|…")
                                                                  << QString::fromUtf8("Größe 1\u00a0|…");
    QTest::newRow("empty") << "" << "";
}

void tst_QStringUtils::withoutControlCharacters()
{
    QFETCH(QString, text);
    QTEST(QStringUtils::withoutControlCharacters(text), "clean");
}

void tst_QStringUtils::objectTextOfMadeValues_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("parameter");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("error");

    QTest::newRow("a line break in the name") << "/CONTOUR:c/ISOSURFACE:W\nEND" << "Max" << "1"
                                              << "The object path";
    QTest::newRow("a tab in the type") << "/CON\tTOUR:c" << "Max" << "1" << "The object path";
    QTest::newRow("a line separator in a parameter name") << "/CONTOUR:c" << QString::fromUtf8("M\u2028END") << "1"
                                                          << "The parameter name";
    // Written as it stands, this value would put "> delete CHART:C" on a line of its own. The
    // expected message shows the line feed as a backslash and an n, so it stays on one line.
    QTest::newRow("a line feed in a value")
        << "/CONTOUR:c" << "Max" << "1\n> delete CHART:C"
        << "The value of Max \"1\\n> delete CHART:C\" holds the control character U+000A (line feed)";
    QTest::newRow("clean") << "/CONTOUR:c" << "Max" << "1" << "";
}

// The writer takes only a made path and parameter set: what a line cannot
// carry is refused where they are made, before anything is written.
void tst_QStringUtils::objectTextOfMadeValues()
{
    // An empty error means the row must be accepted; otherwise it is the beginning of the expected
    // refusal.
    QFETCH(QString, path);
    QFETCH(QString, parameter);
    QFETCH(QString, value);
    QFETCH(QString, error);
    const auto madePath = zel::KSLValue::make(path.toStdString(), "object path");
    // The fixed Label puts a comma and a blank into each set, and neither may cause a refusal.
    const ParamMap parameters{{"Label", "a, b"}, {parameter, value}};
    const auto madeParameters = zel::KSLParamSet::make(parameters);
    // The check alone says what the making says.
    QCOMPARE(zel::KSLParamSet::refusal(parameters), madeParameters.refusal());
    // The path's refusal comes first and the parameters' is read only when the path was made. Each
    // refused row has a single fault, so the message points at that one.
    const QString refusal = QString::fromStdString(!madePath ? madePath.refusal() : madeParameters.refusal());
    if (error.isEmpty()) {
        QCOMPARE(refusal, QString());
        // The made values are dereferenced only after the check above has shown that nothing was
        // refused. The object line drops the leading slash of the path, and each parameter is
        // indented by two blanks.
        QCOMPARE(QStringUtils::createKSLFromParamMap(*madePath, *madeParameters),
                 QStringLiteral("CONTOUR:c\n  Label = a, b\n  Max = 1\nEND\n"));
    } else {
        QVERIFY2(refusal.startsWith(error), qPrintable(refusal));
    }
}

ZEL_TEST_MAIN(tst_QStringUtils)
#include "tst_QStringUtils.moc"
