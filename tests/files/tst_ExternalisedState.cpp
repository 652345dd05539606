/*
 * Checks the key and value store that keeps widget state, and the base class that saves widgets to
 * it and restores them. Values are held as string lists under an object key and a value key, and
 * the typed reads and writes convert to and from those lists. The read helper reports both the
 * return value and the output of a typed read, so a row can tell "not found" from "found but left
 * alone". StateDialog registers real widgets; its tests write them to a recorder or a store, then
 * restore them and look at values and change signals.
 */
#include "TestMain.h"

#include "UserInput.h"

#include <zel/ExternalisableWidget.h>
#include <zel/ExternalisedState.h>

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QSpinBox>
#include <QVBoxLayout>
#include <QWidget>
#include <QtTest>

#include <locale>
#include <stdexcept>

namespace {

const QString s_object = QStringLiteral("FileSelectionDialogBase");

enum class Kind { List, Text, Int, Bool };

// What one typed read gives: "true:<output>" or "false:<output>".
QString read(const zel::ExternalisedState& store, const QString& valueKey, Kind kind)
{
    // Joins the two results of a read into one string, so a single comparison covers both the
    // return value and what became of the output variable.
    const auto outcome = [](bool found, const QString& output) {
        return QLatin1String(found ? "true:" : "false:") + output;
    };
    switch (kind) {
    case Kind::List: {
        // Each output starts with a marker value ("untouched", -99 or true). Seeing it in the
        // result means the read did not write, or wrote that same value.
        QStringList list{QStringLiteral("untouched")};
        const bool found = store.value(s_object, valueKey, list);
        return outcome(found, list.join(QLatin1Char('|')));
    }
    case Kind::Text: {
        QString text = QStringLiteral("untouched");
        const bool found = store.value(s_object, valueKey, text);
        return outcome(found, text);
    }
    case Kind::Int: {
        int number = -99;
        const bool found = store.value(s_object, valueKey, number);
        return outcome(found, QString::number(number));
    }
    case Kind::Bool: {
        bool flag = true;
        const bool found = store.value(s_object, valueKey, flag);
        return outcome(found, QLatin1String(flag ? "true" : "false"));
    }
    }
    // Every enumerator returns inside the switch; this covers a value outside the enumeration.
    return QString();
}

// Records every write, in order, as "type obj/value=text".
class RecordingUser final : public zel::ObjectStateUser
{
public:
    // The elements are joined with "|", so a list of two reads "a|b" in the record.
    void setValue(const QString& o, const QString& v, const QStringList& value) override
    {
        writes << "list " + o + '/' + v + '=' + value.join('|');
    }
    void setValue(const QString& o, const QString& v, int value) override
    {
        writes << "int " + o + '/' + v + '=' + QString::number(value);
    }
    void setValue(const QString& o, const QString& v, bool value) override
    {
        // The parentheses are needed because + binds tighter than ?:, which would otherwise take
        // the whole sum as its condition.
        writes << "bool " + o + '/' + v + '=' + (value ? "true" : "false");
    }
    void setValue(const QString& o, const QString& v, const QString& value) override
    {
        writes << "text " + o + '/' + v + '=' + value;
    }
    QStringList writes;
};

// A store whose list writes are counted: the typed writes all reach it.
class CountingStore final : public zel::ExternalisedState
{
public:
    using ExternalisedState::setValue;
    // Overriding one overload hides the inherited others by name, so the using-declaration above
    // brings them back; without it the int, bool and text writes could not be called on this
    // class.
    void setValue(const QString& o, const QString& v, const QStringList& value) override
    {
        ++listWrites;
        // The qualified call reaches the base version directly. An unqualified one would come back
        // here without end.
        ExternalisedState::setValue(o, v, value);
    }
    int listWrites = 0;
};

// A dialog that keeps a check box, a spin box, a combo box and a line edit,
// registered in mixed order, with a null entry among them.
class StateDialog : public QWidget, public zel::ExternalisableWidget
{
public:
    // The widgets already exist when this body runs, since their member initialisers come first.
    StateDialog()
    {
        auto* layout = new QVBoxLayout(this);
        for (QWidget* widget : std::initializer_list<QWidget*>{check, spin, combo, line})
            layout->addWidget(widget);
        // Adding items to an empty combo box selects the first, so the index starts at 0.
        combo->addItems({QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")});
        spin->setRange(0, 100);
        // The order of registration differs on purpose from the order of saving: text, combo box
        // and spin box come before the check box here, but the buttons are saved first.
        externaliseText(line, s_object, QStringLiteral("name"));
        externaliseComboBox(combo, s_object, QStringLiteral("choice"));
        // A null widget has to be passed over: nothing is written under "gone" when the dialog is
        // saved.
        externaliseButton(nullptr, s_object, QStringLiteral("gone"));
        externaliseSpinBox(spin, s_object, QStringLiteral("count"));
        externaliseButton(check, s_object, QStringLiteral("remoteExtWidget1"));
        // One widget may be registered under several keys; saving writes its state under each of
        // them.
        externaliseButton(check, QStringLiteral("Other"), QStringLiteral("again"));
    }

    // The dialog is the parent of all four widgets and deletes them, so the plain pointers need no
    // clean-up.
    QCheckBox* check = new QCheckBox(QStringLiteral("remote"), this);
    QSpinBox* spin = new QSpinBox(this);
    QComboBox* combo = new QComboBox(this);
    QLineEdit* line = new QLineEdit(this);
};

} // namespace

// Lets a Kind travel through a test data column. The macro has to stand at global scope, hence
// outside the unnamed namespace.
Q_DECLARE_METATYPE(Kind)

class tst_ExternalisedState : public QObject
{
    Q_OBJECT

private slots:
    void readsStoredTexts_data();
    void readsStoredTexts();
    void intsIgnoreTheUserLocale();
    void typedWritesGoThroughTheList();
    void keysAndCopies();
    void savesKindByKind();
    void restoresOnlyWhatTheStoreHolds_data();
    void restoresOnlyWhatTheStoreHolds();
};

void tst_ExternalisedState::readsStoredTexts_data()
{
    QTest::addColumn<bool>("stored");
    QTest::addColumn<QStringList>("texts");
    QTest::addColumn<Kind>("kind");
    QTest::addColumn<QString>("result");

    // With no entry the read returns false and keeps the caller's value, so a default set
    // beforehand survives.
    QTest::newRow("missing key, list") << false << QStringList() << Kind::List << "false:untouched";
    QTest::newRow("missing key, int") << false << QStringList() << Kind::Int << "false:-99";
    QTest::newRow("missing key, bool") << false << QStringList() << Kind::Bool << "false:true";
    QTest::newRow("list whole") << true << QStringList{"a", "b"} << Kind::List << "true:a|b";
    QTest::newRow("text is the first element") << true << QStringList{"a", "b"} << Kind::Text << "true:a";
    // The entry exists but has no first element: the read returns true and the output is not
    // written.
    QTest::newRow("empty list as text") << true << QStringList() << Kind::Text << "true:untouched";
    QTest::newRow("int") << true << QStringList{"7"} << Kind::Int << "true:7";
    QTest::newRow("negative int") << true << QStringList{"-12"} << Kind::Int << "true:-12";
    QTest::newRow("space then digits") << true << QStringList{"  42"} << Kind::Int << "true:42";
    // A failed read can still write: 42 is stored in the output, but the trailing blank makes the
    // result false. Callers have to check the return value and not the number. Leading blanks, as
    // in the row before, are accepted.
    QTest::newRow("digits then space") << true << QStringList{"42 "} << Kind::Int << "false:42";
    QTest::newRow("digits then letter") << true << QStringList{"42a"} << Kind::Int << "false:42";
    // Reading stops at the point, so the output is 4 and the rest, ".5", makes the read fail.
    QTest::newRow("decimal point") << true << QStringList{"4.5"} << Kind::Int << "false:4";
    QTest::newRow("no digits") << true << QStringList{"abc"} << Kind::Int << "false:0";
    // The output is held at the largest int, 2147483647, and the read fails.
    QTest::newRow("beyond int") << true << QStringList{"99999999999"} << Kind::Int << "false:2147483647";
    // An empty text counts as found, yet gives no number: true is returned and -99 stays.
    QTest::newRow("empty text, int untouched") << true << QStringList{""} << Kind::Int << "true:-99";
    QTest::newRow("bool word") << true << QStringList{"No"} << Kind::Bool << "true:false";
    QTest::newRow("bool any case") << true << QStringList{"YES"} << Kind::Bool << "true:true";
    // Unlike a bad number, an unknown word does not fail the read; it writes false and returns
    // true.
    QTest::newRow("unknown bool text still found") << true << QStringList{"maybe"} << Kind::Bool << "true:false";
    QTest::newRow("empty text, bool untouched") << true << QStringList{""} << Kind::Bool << "true:true";
    QTest::newRow("non-ASCII text") << true << QStringList{"Ordner été"} << Kind::Text << "true:Ordner été";
}

void tst_ExternalisedState::readsStoredTexts()
{
    QFETCH(bool, stored);
    QFETCH(QStringList, texts);
    QFETCH(Kind, kind);
    QFETCH(QString, result);

    zel::ExternalisedState store;
    // Puts another value under the same object, so the "missing key" rows test a missing value and
    // not a missing object. The text must be a QString: a bare literal would convert to bool and
    // select that overload.
    store.setValue(s_object, QStringLiteral("other"), QStringLiteral("1"));
    if (stored)
        store.setValue(s_object, QStringLiteral("key"), texts);
    QCOMPARE(read(store, QStringLiteral("key"), kind), result);
}

void tst_ExternalisedState::intsIgnoreTheUserLocale()
{
    // A decimal-comma locale groups thousands with "."; stored numbers never do.
    std::locale german;
    // The constructor throws when the system lacks the named locale, and the test is then skipped.
    try {
        german = std::locale("de_DE.UTF-8");
    } catch (const std::runtime_error&) {
        QSKIP("the locale de_DE.UTF-8 is not installed");
    }
    // Returns the locale that was in force, which is kept to be put back below.
    const std::locale previous = std::locale::global(german);
    zel::ExternalisedState store;
    // Read with German grouping this would be 1000. The store has to stop at the point, giving 1
    // and a failed read.
    store.setValue(s_object, QStringLiteral("grouped"), QStringLiteral("1.000"));
    // Written with German grouping this would become "1.234.567".
    store.setValue(s_object, QStringLiteral("written"), 1234567);
    const QString grouped = read(store, QStringLiteral("grouped"), Kind::Int);
    const QString written = read(store, QStringLiteral("written"), Kind::Text);
    // Restored before the comparisons: QCOMPARE leaves the function on failure, and the German
    // locale would stay in force for the tests that follow.
    std::locale::global(previous);
    QCOMPARE(grouped, QStringLiteral("false:1"));
    QCOMPARE(written, QStringLiteral("true:1234567"));
}

void tst_ExternalisedState::typedWritesGoThroughTheList()
{
    CountingStore store;
    store.setValue(s_object, QStringLiteral("int"), 7);
    store.setValue(s_object, QStringLiteral("negative"), -3);
    store.setValue(s_object, QStringLiteral("bool"), false);
    store.setValue(s_object, QStringLiteral("text"), QStringLiteral("x"));
    store.setValue(s_object, QStringLiteral("list"), QStringList{QStringLiteral("p"), QStringLiteral("q")});
    // Five writes of four types give five list writes, so an override of the list version sees
    // them all.
    QCOMPARE(store.listWrites, 5);

    QCOMPARE(read(store, QStringLiteral("int"), Kind::Text), QStringLiteral("true:7"));
    QCOMPARE(read(store, QStringLiteral("int"), Kind::Int), QStringLiteral("true:7"));
    QCOMPARE(read(store, QStringLiteral("negative"), Kind::Int), QStringLiteral("true:-3"));
    // The bool is kept as the one-element list "false". Writing false rather than true matters for
    // the next check, as the read helper starts its flag at true.
    QCOMPARE(read(store, QStringLiteral("bool"), Kind::List), QStringLiteral("true:false"));
    QCOMPARE(read(store, QStringLiteral("bool"), Kind::Bool), QStringLiteral("true:false"));
    // "x" has no digits, so the output becomes 0 and the read fails.
    QCOMPARE(read(store, QStringLiteral("text"), Kind::Int), QStringLiteral("false:0"));
    QCOMPARE(read(store, QStringLiteral("list"), Kind::Text), QStringLiteral("true:p"));
}

void tst_ExternalisedState::keysAndCopies()
{
    zel::ExternalisedState store;
    QVERIFY(store.isEmpty());
    QVERIFY(!store.isStateAvailable(s_object));

    store.setValue(s_object, QStringLiteral("m_dirHistory"), QStringList{QStringLiteral("/a")});
    // A second write under the same keys replaces the list; "/a" is gone rather than joined by the
    // new elements.
    store.setValue(s_object, QStringLiteral("m_dirHistory"), QStringList{QStringLiteral("/b"), QStringLiteral("/c")});
    QCOMPARE(read(store, QStringLiteral("m_dirHistory"), Kind::List), QStringLiteral("true:/b|/c"));
    QCOMPARE(read(store, QStringLiteral("M_DIRHISTORY"), Kind::List), QStringLiteral("false:untouched"));
    QVERIFY(store.isStateAvailable(s_object));
    QVERIFY(!store.isStateAvailable(s_object.toUpper()));

    zel::ExternalisedState copy(store);
    // Built empty first, so that the next line runs the assignment operator and not the copy
    // constructor.
    zel::ExternalisedState assigned;
    assigned = store;
    // Changing an existing entry and adding a new object shows that neither copy shares its data
    // with the source.
    store.setValue(s_object, QStringLiteral("m_dirHistory"), QStringList{QStringLiteral("/changed")});
    store.setValue(QStringLiteral("Later"), QStringLiteral("k"), 1);
    for (const zel::ExternalisedState* other : {&copy, &assigned}) {
        QCOMPARE(read(*other, QStringLiteral("m_dirHistory"), Kind::List), QStringLiteral("true:/b|/c"));
        QVERIFY(!other->isStateAvailable(QStringLiteral("Later")));
    }

    store.clear();
    QVERIFY(store.isEmpty());
    QVERIFY(!store.isStateAvailable(s_object));
    QVERIFY(!store.isStateAvailable(QStringLiteral("Later")));
    // The copy still holds its list after the source was cleared; a text read gives the first
    // element, "/b".
    QCOMPARE(read(copy, QStringLiteral("m_dirHistory"), Kind::Text), QStringLiteral("true:/b"));
}

void tst_ExternalisedState::savesKindByKind()
{
    StateDialog dialog;
    dialog.show();
    // The simulated clicks and keys below are sent once the window is really on screen.
    QVERIFY(zel::test::waitForWindowExposed(&dialog));
    clickCheckBox(dialog.check);
    typeText(dialog.line, QStringLiteral("run été"));
    // The spin box goes from 0 to 1, and the next key moves the combo box from index 0 to 1.
    QTest::keyClick(dialog.spin, Qt::Key_Up);
    QTest::keyClick(dialog.combo, Qt::Key_Down);

    RecordingUser user;
    dialog.saveObjectState(user);
    // Saving goes by kind: buttons, spin boxes, combo boxes, then texts. "count" comes before
    // "choice" although it was registered after it, while the two button entries keep their own
    // order.
    QCOMPARE(user.writes, QStringList({"bool FileSelectionDialogBase/remoteExtWidget1=true", "bool Other/again=true",
                                       "int FileSelectionDialogBase/count=1", "int FileSelectionDialogBase/choice=1",
                                       "text FileSelectionDialogBase/name=run été"}));

    // What was saved comes back after the user changed everything.
    zel::ExternalisedState store;
    dialog.saveObjectState(store);
    // All four widgets are moved away from what was saved, so the checks after the restore cannot
    // pass on leftover values.
    clickCheckBox(dialog.check);
    dialog.line->clear();
    dialog.spin->setValue(50);
    dialog.combo->setCurrentIndex(2);
    dialog.restoreObjectState(store);
    QVERIFY(dialog.check->isChecked());
    QCOMPARE(dialog.spin->value(), 1);
    QCOMPARE(dialog.combo->currentIndex(), 1);
    QCOMPARE(dialog.line->text(), QStringLiteral("run été"));
}

void tst_ExternalisedState::restoresOnlyWhatTheStoreHolds_data()
{
    QTest::addColumn<QStringList>("stored"); // "key=text" under the dialog's object key
    QTest::addColumn<QString>("widgets"); // check, spin, combo, line after restoring
    QTest::addColumn<QString>("emitted"); // the same four, how many change signals each gave

    // The dialog starts as "false 5 0 start". Nothing stored means nothing changed and no signal
    // sent.
    QTest::newRow("empty store") << QStringList() << "false 5 0 start" << "0 0 0 0";
    QTest::newRow("only the spin box") << QStringList{"count=9"} << "false 9 0 start" << "0 1 0 0";
    QTest::newRow("check box and text") << QStringList{"remoteExtWidget1=true", "name=été"}
                                        << "true 5 0 été" << "1 0 0 1";
    // "1 " reads as 1 but fails because of the trailing blank, so the combo box has to stay at 0
    // instead of taking that 1.
    QTest::newRow("unreadable numbers leave the widgets") << QStringList{"count=x", "choice=1 "}
                                                          << "false 5 0 start" << "0 0 0 0";
    // These reads return true without giving a number, and the widgets still have to keep 5 and 0.
    QTest::newRow("empty number text leaves the widgets") << QStringList{"count=", "choice="}
                                                          << "false 5 0 start" << "0 0 0 0";
    QTest::newRow("keys in other case ignored") << QStringList{"COUNT=9", "Name=x"} << "false 5 0 start"
                                                << "0 0 0 0";
    QTest::newRow("combo index") << QStringList{"choice=2"} << "false 5 2 start" << "0 0 1 0";
}

void tst_ExternalisedState::restoresOnlyWhatTheStoreHolds()
{
    QFETCH(QStringList, stored);
    QFETCH(QString, widgets);
    QFETCH(QString, emitted);

    StateDialog dialog;
    // 5 and "start" differ from the widgets' initial 0 and empty text, so a restore that reset
    // missing entries would be noticed.
    dialog.spin->setValue(5);
    dialog.line->setText(QStringLiteral("start"));
    zel::ExternalisedState store;
    // Splits at the first "=": the key is what precedes it and the text is all that follows.
    // "count=" therefore stores an empty text under "count".
    for (const QString& entry : stored)
        store.setValue(s_object, entry.section('=', 0, 0), entry.section('=', 1));

    // The spies are attached after the starting values are set, so they count just the signals of
    // the restore.
    QSignalSpy checkSpy(dialog.check, &QCheckBox::toggled);
    // qOverload picks the int version, which is needed where the signal has more than one
    // overload.
    QSignalSpy spinSpy(dialog.spin, qOverload<int>(&QSpinBox::valueChanged));
    QSignalSpy comboSpy(dialog.combo, qOverload<int>(&QComboBox::currentIndexChanged));
    QSignalSpy lineSpy(dialog.line, &QLineEdit::textChanged);
    dialog.restoreObjectState(store);

    QCOMPARE(QStringLiteral("%1 %2 %3 %4")
                 .arg(QLatin1String(dialog.check->isChecked() ? "true" : "false"))
                 .arg(dialog.spin->value())
                 .arg(dialog.combo->currentIndex())
                 .arg(dialog.line->text()),
             widgets);
    // Counting signals besides comparing values shows that untouched widgets stay silent and a
    // restored one reports its change once.
    QCOMPARE(QStringLiteral("%1 %2 %3 %4").arg(checkSpy.count()).arg(spinSpy.count()).arg(comboSpy.count()).arg(
                 lineSpy.count()),
             emitted);
}

ZEL_TEST_MAIN(tst_ExternalisedState)
#include "tst_ExternalisedState.moc"
