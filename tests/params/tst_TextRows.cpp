/*
 * Drives a line editor and the rows built on text with scripted user actions, and compares the
 * signals and texts that result. A script such as "'12', Return, Tab" is played step by step by
 * act() on a widget inside an ActiveWindow, whose second line edit takes the focus on Tab. Spies
 * are attached after the first focus, so they record only what the script causes. The other tests
 * cover removing characters that break a pattern, turning text into its quoted KSL form and back,
 * and rows that cannot be edited or report no value.
 */
#include "TestMain.h"

// The line editor and the text rows with real keys and focus changes in an
// active window: which actions finish an edit; the pattern repair; the
// KSL-safe form of texts; the read-only row.
#include "ParamFixtures.h"

#include <zel/CleanKSLParamStringQT.h>
#include <zel/InternalParamWgt.h>
#include <zel/LineEditWgt.h>
#include <zel/QStringUtils.h>
#include <zel/StringParamWgt.h>

#include <QClipboard>
#include <QIntValidator>
#include <QMenu>
#include <QVBoxLayout>
#include <QtTest>

#include <memory>

namespace {

// A window with the widget under test above a plain line edit that takes the focus away.
struct ActiveWindow
{
    // The layout makes the window the parent of the tested widget, so tests pass one created with
    // new and do not delete it.
    explicit ActiveWindow(QWidget* tested)
        : other(new QLineEdit(&window))
    {
        auto* layout = new QVBoxLayout(&window);
        layout->addWidget(tested);
        layout->addWidget(other);
        window.show();
        QApplication::setActiveWindow(&window);
    }

    bool ready() { return zel::test::waitForWindowActive(&window); }

    // Has to be declared before the line edit below, whose initialiser uses its address.
    QWidget window;
    QLineEdit* other;
};

// Moves the focus from its holder to a pop-up menu and back.
void focusToPopup(QWidget* near)
{
    QMenu menu;
    menu.addAction(QStringLiteral("Item"));
    menu.popup(near->mapToGlobal(QPoint(0, near->height())));
    QTRY_VERIFY(menu.isVisible());
    menu.close();
}

// Plays the steps of a script, which are separated by a comma and a blank; typed text therefore
// cannot contain that pair. A failed check in here leaves only this function, and the calling test
// goes on to its own comparisons.
void act(const QString& action, QWidget* edit, ActiveWindow& window)
{
    for (const QString& step : action.split(", ")) {
        if (step == QLatin1String("Return"))
            QTest::keyClick(edit, Qt::Key_Return);
        else if (step == QLatin1String("Enter"))
            QTest::keyClick(edit, Qt::Key_Enter, Qt::KeypadModifier);
        else if (step == QLatin1String("Tab")) {
            QTest::keyClick(edit, Qt::Key_Tab);
            QTRY_VERIFY(window.other->hasFocus());
            window.other->setFocus(Qt::MouseFocusReason);
            // The focus comes back as if by mouse, because QLineEdit selects its whole text when
            // reached by Tab and a later text step would then overwrite it.
            edit->setFocus(Qt::MouseFocusReason);
        } else if (step == QLatin1String("pop-up"))
            focusToPopup(edit);
        else if (step == QLatin1String("hide"))
            edit->hide();
        else
            QTest::keyClicks(edit, step.mid(1, step.size() - 2)); // "'text'" types text
    }
}

} // namespace

class tst_TextRows : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();

    void lineEditReportsFinishedEdits_data();
    void lineEditReportsFinishedEdits();
    void stringRowStrictChangeOncePerEdit_data();
    void stringRowStrictChangeOncePerEdit();
    void patternRepair_data();
    void patternRepair();
    void longPasteIsRepairedInOneGo();
    void kslSafeRoundTrip_data();
    void kslSafeRoundTrip();
    void notSafeTextStaysAsItIs_data();
    void notSafeTextStaysAsItIs();
    void kslSafeRow();
    void readOnlyRows();

private:
    // Shared by all tests of the class: made before the first one and released after the last.
    std::unique_ptr<TestStore> m_store;
};

void tst_TextRows::initTestCase()
{
    m_store = std::make_unique<TestStore>();
}

void tst_TextRows::cleanupTestCase()
{
    m_store.reset();
}

// Return and Enter report the text only if it was edited since the last report. Leaving the field
// counts as a loss, but reports the text only when a validator is set, and then even without a
// change.
void tst_TextRows::lineEditReportsFinishedEdits_data()
{
    QTest::addColumn<bool>("validator");
    QTest::addColumn<QString>("action");
    QTest::addColumn<QStringList>("strings"); // stringChange texts
    QTest::addColumn<int>("losses");

    QTest::newRow("typing alone") << false << "'12'" << QStringList() << 0;
    QTest::newRow("Return after an edit") << false << "'12', Return" << QStringList{"12"} << 0;
    QTest::newRow("Enter after an edit") << false << "'12', Enter" << QStringList{"12"} << 0;
    QTest::newRow("Return twice") << false << "'12', Return, Return" << QStringList{"12"} << 0;
    // The second report carries the whole text, 12, not just the added 2.
    QTest::newRow("Return, edit, Return") << false << "'1', Return, '2', Return" << QStringList{"1", "12"} << 0;
    QTest::newRow("Return without an edit") << false << "Return" << QStringList() << 0;
    QTest::newRow("focus out") << false << "'12', Tab" << QStringList() << 1;
    // A pop-up takes the focus only for a while, so it is not counted as a loss. With a validator
    // the text is still reported, as a case below shows.
    QTest::newRow("focus out to a pop-up") << false << "'12', pop-up" << QStringList() << 0;
    QTest::newRow("validator, focus out") << true << "'12', Tab" << QStringList{"12"} << 1;
    // One report for each Tab, although nothing was typed and QIntValidator rates an empty text as
    // merely intermediate.
    QTest::newRow("validator, focus out unchanged") << true << "Tab, Tab" << QStringList{"", ""} << 2;
    QTest::newRow("validator, focus out to a pop-up") << true << "'12', pop-up" << QStringList{"12"} << 0;
    // Hiding a widget takes its focus away, which counts like leaving it.
    QTest::newRow("hidden while focused") << false << "'12', hide" << QStringList() << 1;
    QTest::newRow("validator, hidden while focused") << true << "'12', hide" << QStringList{"12"} << 1;
    // Unlike a second Return, the focus loss repeats a text that Return has already reported.
    QTest::newRow("validator, Return then focus out")
        << true << "'12', Return, Tab" << QStringList{"12", "12"} << 1;
}

void tst_TextRows::lineEditReportsFinishedEdits()
{
    QFETCH(bool, validator);
    QFETCH(QString, action);
    QFETCH(QStringList, strings);
    QFETCH(int, losses);

    auto* edit = new LineEditWgt(nullptr, "edit");
    QCOMPARE(edit->objectName(), QStringLiteral("edit"));
    QCOMPARE(edit->focusPolicy(), Qt::StrongFocus);
    if (validator)
        edit->setValidator(new QIntValidator(0, 99, edit));
    ActiveWindow window(edit);
    QVERIFY(window.ready());
    edit->setFocus(Qt::MouseFocusReason);
    QTRY_VERIFY(edit->hasFocus());

    QSignalSpy changes(edit, &LineEditWgt::stringChange);
    // Only the number of signals is used later; the stored pointers must not be followed, since
    // the events are gone once they are handled.
    qRegisterMetaType<QFocusEvent*>("QFocusEvent*"); // the spies keep the event pointer
    QSignalSpy lost(edit, &LineEditWgt::loseFocus);
    QSignalSpy gained(edit, &LineEditWgt::gainFocus);
    act(action, edit, window);
    QStringList seen;
    for (const QList<QVariant>& change : qAsConst(changes))
        seen << change.at(0).toString();
    QCOMPARE(seen, strings);
    QCOMPARE(lost.count(), losses);
    // Each Tab and each pop-up step brings the focus back once, while hide does not. The script's
    // own text thus gives the expected number.
    QCOMPARE(gained.count(), action.count("Tab") + action.count("pop-up"));
}

// The row evens out the line editor's differences: whatever ends an edit first sends one strict
// change, and later endings add none until the value differs again.
void tst_TextRows::stringRowStrictChangeOncePerEdit_data()
{
    QTest::addColumn<QString>("action");
    QTest::addColumn<QStringList>("strict"); // values of the strict changes

    QTest::newRow("typing alone") << "'abc'" << QStringList();
    QTest::newRow("Return") << "'abc', Return" << QStringList{"abc"};
    QTest::newRow("focus out") << "'abc', Tab" << QStringList{"abc"};
    // The line editor does not count this as a focus loss, yet for the row it ends the edit.
    QTest::newRow("focus out to a pop-up") << "'abc', pop-up" << QStringList{"abc"};
    QTest::newRow("hide") << "'abc', hide" << QStringList{"abc"};
    QTest::newRow("Return, then focus out") << "'abc', Return, Tab" << QStringList{"abc"};
    QTest::newRow("two edits") << "'a', Return, 'b', Tab" << QStringList{"a", "ab"};
    QTest::newRow("focus out without an edit") << "Tab, Tab" << QStringList();
    // The \b is typed as Backspace, so the text is empty again at Return and equals the value
    // before the edit. Both keys still count as raw changes.
    QTest::newRow("edit undone") << "'a', '\b', Return" << QStringList();
}

void tst_TextRows::stringRowStrictChangeOncePerEdit()
{
    QFETCH(QString, action);
    QFETCH(QStringList, strict);

    auto* row = new StringParamWgt(nullptr, "Title", "/OBJ:o");
    ActiveWindow window(row);
    QVERIFY(window.ready());
    row->lineEdit()->setFocus(Qt::MouseFocusReason);
    QTRY_VERIFY(row->lineEdit()->hasFocus());

    // The signal has two forms: the one with a single argument follows each keystroke, the one
    // with two carries the full parameter name and the value of a finished edit.
    QSignalSpy raw(row, qOverload<const QString&>(&ParamWgt::valueChanged));
    QSignalSpy strictChanges(row, qOverload<const QString&, const QString&>(&ParamWgt::valueChanged));
    QSignalSpy states(row, &ParamWgt::stateChanged);
    act(action, row->lineEdit(), window);

    QStringList seen;
    for (const QList<QVariant>& change : qAsConst(strictChanges)) {
        QCOMPARE(change.at(0).toString(), QStringLiteral("/OBJ:o/Title"));
        seen << change.at(1).toString();
    }
    QCOMPARE(seen, strict);
    int keys = 0;
    // Splitting at the quotes puts typed text at the odd places: "'a', Return, 'b', Tab" gives a
    // at 1 and b at 3, so two keys.
    const QStringList quoted = action.split('\'');
    for (int i = 1; i < quoted.size(); i += 2)
        keys += quoted[i].size();
    QCOMPARE(raw.count(), keys); // one raw change per keystroke
    QCOMPARE(states.count(), raw.count());
    // Scripts without typing send no state, and last() must not be called on an empty list.
    if (!states.isEmpty())
        QCOMPARE(states.last().at(0).toString(), row->getState());
}

void tst_TextRows::patternRepair_data()
{
    QTest::addColumn<QString>("pattern");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("pasted");
    QTest::addColumn<QString>("result");

    // Typed and pasted input must end alike. Typing is repaired after each key, so the a vanishes
    // before the 3 arrives; a paste brings all four characters in one change.
    QTest::newRow("digits or nothing") << "\\d*" << "12a3" << "" << "123";
    QTest::newRow("digits or nothing, pasted") << "\\d*" << "" << "12a3" << "123";
    // An empty result is accepted even though the pattern asks for a digit; otherwise the user
    // could not clear the field.
    QTest::newRow("at least one digit, none") << "\\d+" << "abc" << "" << "";
    QTest::newRow("at least one digit, pasted letters") << "\\d+" << "" << "abc" << "";
    QTest::newRow("at least one digit, after a letter") << "\\d+" << "" << "a3" << "3";
    // The text does not match from its start, so everything before the first match, abc, is
    // dropped.
    QTest::newRow("match later: the start goes") << "[A-Z]+" << "" << "abcDEF" << "DEF";
    // Here the start does match, so only the 1 that breaks the match goes and the rest is kept.
    QTest::newRow("first breaking character goes") << "[a-z]+" << "" << "ab1cd" << "abcd";
    QTest::newRow("a matching text stays") << "[a-z ]+" << "ab cd" << "" << "ab cd";
    QTest::newRow("case counts") << "[a-z]+" << "" << "abC" << "ab";
}

void tst_TextRows::patternRepair()
{
    QFETCH(QString, pattern);
    QFETCH(QString, typed);
    QFETCH(QString, pasted);
    QFETCH(QString, result);

    auto* row = new StringParamWgt(nullptr, "Code", "/OBJ:o", pattern);
    ActiveWindow window(row);
    QVERIFY(window.ready());
    QLineEdit* edit = row->lineEdit();
    edit->setFocus(Qt::MouseFocusReason);
    QTRY_VERIFY(edit->hasFocus());
    QTest::keyClicks(edit, typed);
    if (!pasted.isEmpty()) {
        // Pasting through the clipboard and Ctrl+V takes the same path as a user's paste.
        QApplication::clipboard()->setText(pasted);
        QTest::keyClick(edit, Qt::Key_V, Qt::ControlModifier);
    }
    QCOMPARE(edit->text(), result);
    // The repair replaces the text, so the cursor has to end up behind the last character for
    // typing to go on there.
    QCOMPARE(edit->cursorPosition(), result.size());
    QCOMPARE(row->getValue(), result);
}

// However long the text, the repair runs in one call and sets the result once.
void tst_TextRows::longPasteIsRepairedInOneGo()
{
    StringParamWgt row(nullptr, "Count", "/OBJ:o", "\\d*");
    QSignalSpy raw(&row, qOverload<const QString&>(&ParamWgt::valueChanged));
    // Of 6002 characters 6000 must go. Setting the text anew for each of them would send thousands
    // of signals instead of the two expected below.
    const QString pasted = QString(3000, 'x') + "42" + QString(3000, 'y');
    row.lineEdit()->insert(pasted);
    QCOMPARE(row.lineEdit()->text(), QStringLiteral("42"));
    QCOMPARE(raw.count(), 2); // the pasted text, then the repaired one
    QCOMPARE(raw.last().at(0).toString(), QStringLiteral("42"));
}

void tst_TextRows::kslSafeRoundTrip_data()
{
    QTest::addColumn<QString>("text");

    QTest::newRow("empty") << "";
    QTest::newRow("plain") << "plain words";
    QTest::newRow("line breaks") << "one\ntwo\r\nthree\rfour";
    QTest::newRow("tab") << "a\tb";
    QTest::newRow("quotes") << "say \"hi\"";
    QTest::newRow("backslashes") << "C:\\dir\\n\\";
    // These are literal backslashes followed by letters or a quote. They have to come back as
    // typed, not as a quote, the letter A and a line break.
    QTest::newRow("escape look-alikes") << "\\\"\\u0041\\n";
    // Quotes that belong to the text must survive and not be taken for the ones the safe form
    // adds.
    QTest::newRow("already quoted") << "\"quoted\"";
    QTest::newRow("blanks at the ends") << "  padded  ";
    QTest::newRow("non-ASCII") << QStringLiteral("Dichte ρ in kg/m³, 日本");
    QTest::newRow("outside the basic plane") << QStringLiteral("smile \U0001F600");
    // Half a surrogate pair has no UTF-8 form, so it would be lost in the conversion unless it is
    // escaped.
    QTest::newRow("lone surrogates") << QString(QChar(0xD800)) + "a" + QChar(0xDC00);
    // The zero character is appended separately, because a C string would end at it.
    QTest::newRow("control characters") << QString("\x01 bell \x07 del \x7f nul ") + QChar(0) + QChar(0x85);
    QTest::newRow("Unicode separators") << QString("line") + QChar(0x2028) + "para" + QChar(0x2029);
    QTest::newRow("equals and hash") << "# a = b";
}

// Exact inverses, and the safe form is what one KSL parameter line carries as
// it is: no control characters, no blanks at its ends, unchanged as UTF-8.
void tst_TextRows::kslSafeRoundTrip()
{
    QFETCH(QString, text);
    const QString safe = QStringUtils::makeStringKSLSafe(text);
    QCOMPARE(QStringUtils::getStringFromSafeKSL(safe, 0), text);
    QCOMPARE(zel::CleanKSLParamStringQT(safe).qstr(), safe);
    QCOMPARE(safe.trimmed(), safe);
    QCOMPARE(QString::fromUtf8(safe.toUtf8()), safe);
    for (int i = 0; i < safe.size(); ++i) {
        const QChar c = safe[i];
        // The two Unicode separators are tested by value, as their categories are not
        // Other_Control.
        QVERIFY(c.category() != QChar::Other_Control && c != QChar(0x2028) && c != QChar(0x2029));
        // Surrogates may appear only as a high one directly followed by a low one; both directions
        // are checked so that neither half stands alone.
        if (c.isHighSurrogate())
            QVERIFY(i + 1 < safe.size() && safe[i + 1].isLowSurrogate());
        if (c.isLowSurrogate())
            QVERIFY(i > 0 && safe[i - 1].isHighSurrogate());
    }
}

// Text that is not a complete, valid safe form is handed back whole, without decoding the parts
// that would be valid.
void tst_TextRows::notSafeTextStaysAsItIs_data()
{
    QTest::addColumn<QString>("text");
    QTest::newRow("plain") << "plain";
    // One character cannot serve as both the opening and the closing quote.
    QTest::newRow("one quote") << "\"";
    QTest::newRow("unterminated") << "\"open";
    QTest::newRow("unknown escape") << "\"a\\qb\"";
    QTest::newRow("bare quote inside") << "\"a\"b\"";
    // The last quote belongs to the escape before it, so the text has no closing quote.
    QTest::newRow("escaped closing quote") << "\"a\\\"";
    QTest::newRow("short code") << "\"\\u12\"";
    QTest::newRow("code not hex") << "\"\\u12g4\"";
    // Number parsers often accept a leading sign, so checking that the four characters convert is
    // not enough; each must be a hex digit.
    QTest::newRow("code with sign") << "\"\\u+123\"";
}

void tst_TextRows::notSafeTextStaysAsItIs()
{
    QFETCH(QString, text);
    QCOMPARE(QStringUtils::getStringFromSafeKSL(text, 0), text);
}

// The user edits plain text; the row reports and expects the safe form.
void tst_TextRows::kslSafeRow()
{
    // The last argument switches on the safe form; the one before it leaves the row editable.
    auto* row = new StringParamWgt(nullptr, "Note", "/OBJ:o", QString(), true, true);
    ActiveWindow window(row);
    QVERIFY(window.ready());
    // Even an empty text is written with its quotes.
    QCOMPARE(row->getState(), QStringLiteral("Note = \"\"\n"));

    row->setValue(QStringUtils::makeStringKSLSafe("say \"hi\""));
    QCOMPARE(row->lineEdit()->text(), QStringLiteral("say \"hi\""));
    QCOMPARE(row->getState(), QStringLiteral("Note = \"say \\\"hi\\\"\"\n"));

    QSignalSpy strict(row, qOverload<const QString&, const QString&>(&ParamWgt::valueChanged));
    row->lineEdit()->setFocus(Qt::MouseFocusReason);
    QTRY_VERIFY(row->lineEdit()->hasFocus());
    QTest::keyClick(row->lineEdit(), Qt::Key_Return);
    QCOMPARE(strict.count(), 0); // the value the engine gave is not a change
    // One backslash is typed at the end of the text. The safe form doubles it and escapes the
    // inner quotes, so the reported value ends in two backslashes and the closing quote.
    QTest::keyClicks(row->lineEdit(), "\\");
    QTest::keyClick(row->lineEdit(), Qt::Key_Return);
    QCOMPARE(strict.count(), 1);
    QCOMPARE(strict.at(0).at(1).toString(), QStringLiteral("\"say \\\"hi\\\"\\\\\""));
    // The map holds the safe form as well, so it has to be decoded before it is compared with the
    // plain text.
    ParamMap map;
    row->getState(map);
    QCOMPARE(QStringUtils::getStringFromSafeKSL(map["Note"]), QStringLiteral("say \"hi\"\\"));
}

void tst_TextRows::readOnlyRows()
{
    // The false makes the field read-only for the user only: setValue() still changes it, and the
    // row still reports its state.
    StringParamWgt fixed(nullptr, "Fixed", "/OBJ:o", QString(), false);
    QVERIFY(fixed.lineEdit()->isReadOnly());
    fixed.setValue("shown");
    QCOMPARE(fixed.lineEdit()->text(), QStringLiteral("shown"));
    QCOMPARE(fixed.getState(), QStringLiteral("Fixed = shown\n"));
    fixed.setReadOnly(false);
    QVERIFY(!fixed.lineEdit()->isReadOnly());

    // This row only displays what it is given. The text is read through shownText(), while the
    // value and all three forms of the state, string, map and collection, stay empty.
    InternalParamWgt internal(nullptr, "Info", "/OBJ:o");
    internal.setValue("42 cells");
    QCOMPARE(internal.shownText(), QStringLiteral("42 cells"));
    QCOMPARE(internal.getValue(), QString());
    QCOMPARE(internal.getState(), QString());
    ParamMap map;
    internal.getState(map);
    QVERIFY(map.empty());
    ParamCollection collection;
    QStringList deleted;
    internal.getState(collection, deleted);
    QVERIFY(collection["/OBJ:o"].empty());
}

ZEL_TEST_MAIN(tst_TextRows)
#include "tst_TextRows.moc"
