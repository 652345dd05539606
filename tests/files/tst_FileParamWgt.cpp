#include "FileDialogTestSupport.h"
#include "TestMain.h"
#include "ModalAnswerer.h"
#include "UserInput.h"

#include <zel/ConfigStoreBase.h>
#include <zel/FileParamWgt.h>
#include <zel/FileValidator.h>

#include "numeric/RefusedNumber.h"

#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QVBoxLayout>
#include <QtTest>

#include <memory>

namespace {

using Store = RecordingDialogStore<ConfigStoreBase>;

// Refuses names containing "bad"; records the UTF-8 bytes it was given.
class Validator : public FileValidator
{
public:
    bool validate(const std::string& value, std::string& message) const override
    {
        seen.push_back(value);
        if (value.find("bad") == std::string::npos)
            return true;
        message = "Refused: " + value;
        return false;
    }
    mutable std::vector<std::string> seen;
};

} // namespace

class tst_FileParamWgt : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void values_data();
    void values();
    void typingAnnouncesWithoutValidating();
    void confirming_data();
    void confirming();
    void refusedSetValueChangesNothing();
    void otherWindowLeavesTheNameUnjudged();
    void browse_data();
    void browse();
    void browseCancelledOrRefused();
    void nameTheCommandCannotCarryIsRefused_data();
    void nameTheCommandCannotCarryIsRefused();
    void refusedNameShownStopsActions_data();
    void refusedNameShownStopsActions();

private:
    bool showActive();

    std::unique_ptr<Store> m_store;
    std::unique_ptr<QWidget> m_window;
    FileParamWgt* m_row = nullptr;
    QLineEdit* m_other = nullptr; // takes the focus away from the row
    Validator* m_validator = nullptr;
};

void tst_FileParamWgt::init()
{
    m_store = std::make_unique<Store>();
    m_window = std::make_unique<QWidget>();
    auto* layout = new QVBoxLayout(m_window.get());
    m_row = new FileParamWgt("Export", "start.csv", m_window.get(), "Output File", QString(), true, false);
    m_other = new QLineEdit(m_window.get());
    layout->addWidget(m_row);
    layout->addWidget(m_other);
    m_validator = new Validator;
    m_row->setValidator(zel::refcnt_ptr<const FileValidator>(m_validator));
}

void tst_FileParamWgt::cleanup()
{
    m_window.reset();
    m_store.reset();
}

bool tst_FileParamWgt::showActive()
{
    m_window->show();
    m_window->activateWindow();
    return zel::test::waitForWindowActive(m_window.get());
}

void tst_FileParamWgt::values_data()
{
    QTest::addColumn<QString>("set"); // "-": the value it was built with
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("actual");
    QTest::addColumn<QString>("field");
    QTest::addColumn<bool>("emptyTrimmed");
    QTest::addColumn<bool>("empty");

    QTest::newRow("built with a name, not yet shown") << "-" << "start.csv" << "start.csv" << "" << false << false;
    QTest::newRow("a set name") << "/data/run été.res" << "/data/run été.res" << "/data/run été.res"
                                << "/data/run été.res" << false << false;
    QTest::newRow("empty") << "" << " " << "" << "" << true << true;
}

void tst_FileParamWgt::values()
{
    QFETCH(QString, set);
    QFETCH(QString, value);
    QFETCH(QString, actual);
    QFETCH(QString, field);
    QFETCH(bool, emptyTrimmed);
    QFETCH(bool, empty);

    if (set != "-")
        m_row->setValue(set);
    QCOMPARE(m_row->getValue(), value);
    QCOMPARE(m_row->getActualValue(), actual);
    QCOMPARE(m_row->findChild<QLineEdit*>("fileName")->text(), field);
    QCOMPARE(m_row->isValueEmpty(true), emptyTrimmed);
    QCOMPARE(m_row->isValueEmpty(false), empty);
    QCOMPARE(m_row->getFileType(), QStringLiteral("Export"));

    // Blanks only: empty once trimmed, not otherwise.
    m_row->findChild<QLineEdit*>("fileName")->setText("   ");
    QVERIFY(m_row->isValueEmpty(true));
    QVERIFY(!m_row->isValueEmpty(false));
}

void tst_FileParamWgt::typingAnnouncesWithoutValidating()
{
    QVERIFY(showActive());
    auto* field = m_row->findChild<QLineEdit*>("fileName");
    field->setFocus();
    QSignalSpy names(m_row, SIGNAL(filenameChanged(QString)));
    QSignalSpy states(m_row, &ParamWgt::stateChanged);
    // Receivers of the announcement still see the value before the change.
    QStringList valuesSeen;
    connect(m_row, &FileParamWgt::filenameChanged, this, [&] { valuesSeen << m_row->getActualValue(); });
    typeText(field, "bad.ré");
    QCOMPARE(names.count(), 6);
    QCOMPARE(names.last().at(0).toString(), QStringLiteral("bad.ré"));
    QCOMPARE(valuesSeen.first(), QStringLiteral("start.csv"));
    QCOMPARE(valuesSeen.last(), QStringLiteral("bad.r"));
    QCOMPARE(m_row->getValue(), QStringLiteral("bad.ré"));
    QCOMPARE(states.count(), 0);
    QVERIFY(m_validator->seen.empty());
}

void tst_FileParamWgt::confirming_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("byFocus"); // else Return
    QTest::addColumn<QString>("box"); // the error text, empty for none
    QTest::addColumn<QString>("value");
    QTest::addColumn<QStringList>("states");

    QTest::newRow("Return, accepted") << "out.csv" << false << "" << "out.csv" << QStringList{"Output File = out.csv\n"};
    QTest::newRow("Return, refused") << "bad.csv" << false << "Refused: bad.csv" << "start.csv"
                                     << QStringList{"Output File = start.csv\n"};
    QTest::newRow("focus lost, accepted")
        << "out.csv" << true << "" << "out.csv" << QStringList{"Output File = out.csv\n", "Output File = out.csv\n"};
    // Reported once as typed, before the check, and then as the value kept.
    QTest::newRow("focus lost, refused") << "bad.csv" << true << "Refused: bad.csv" << "start.csv"
                                         << QStringList{"Output File = bad.csv\n", "Output File = start.csv\n"};
    QTest::newRow("non-ASCII name reaches the validator as UTF-8")
        << "données.csv" << false << "" << "données.csv" << QStringList{"Output File = données.csv\n"};
}

void tst_FileParamWgt::confirming()
{
    QFETCH(QString, typed);
    QFETCH(bool, byFocus);
    QFETCH(QString, box);
    QFETCH(QString, value);
    QFETCH(QStringList, states);

    QVERIFY(showActive());
    auto* field = m_row->findChild<QLineEdit*>("fileName");
    field->setFocus();
    QTRY_VERIFY(field->hasFocus());
    typeText(field, typed);
    QSignalSpy stateSpy(m_row, &ParamWgt::stateChanged);
    // Return announces itself once the typed name was applied (or refused); losing the focus does not.
    QStringList valuesAtReturn;
    QObject listening;
    connect(m_row, &FileParamWgt::returnPressed, &listening, [&] { valuesAtReturn << m_row->getValue(); });

    ModalScript script(box.isEmpty() ? std::vector<std::pair<QString, ModalScript::Action>>()
                                     : std::vector<std::pair<QString, ModalScript::Action>>{
                                           {"fileNameError", ModalScript::answer("OK")}});
    if (byFocus)
        m_other->setFocus(Qt::TabFocusReason);
    else
        QTest::keyClick(field, Qt::Key_Return);
    QTRY_COMPARE(stateSpy.count(), states.size());
    // The box comes once the event that ended the edit is handled.
    QTRY_COMPARE(script.seen, box.isEmpty() ? QStringList() : QStringList{"fileNameError: " + box});
    QTRY_VERIFY(!QApplication::activeModalWidget());
    QStringList reported;
    for (const QList<QVariant>& args : stateSpy)
        reported << args.at(0).toString();
    QCOMPARE(reported, states);
    QCOMPARE(valuesAtReturn, byFocus ? QStringList() : QStringList{value});
    QCOMPARE(m_validator->seen.back(), typed.toStdString());
    // A refused name stays shown for mending, but is never the row's value.
    QCOMPARE(field->text(), typed);
    QCOMPARE(m_row->getValue(), value);
    QCOMPARE(m_row->getState(), "Output File = " + value + "\n");
}

void tst_FileParamWgt::refusedSetValueChangesNothing()
{
    m_row->setValue("kept.csv");
    QSignalSpy values(m_row, SIGNAL(valueChanged(QString)));
    ModalScript script({{"fileNameError", ModalScript::answer("OK")}});
    m_row->setValue("bad.csv");
    QTRY_COMPARE(script.seen, QStringList{"fileNameError: Refused: bad.csv"});
    QCOMPARE(values.count(), 0);
    QCOMPARE(m_row->getValue(), QStringLiteral("kept.csv"));
    QCOMPARE(m_row->findChild<QLineEdit*>("fileName")->text(), QStringLiteral("kept.csv"));

    // Without a validator any name goes.
    m_row->setValidator({});
    m_row->setValue("bad.csv");
    QCOMPARE(m_row->getValue(), QStringLiteral("bad.csv"));
}

// Another window taking the activation leaves the name being typed as it is:
// nothing judges it and no message shows until the user ends the edit.
void tst_FileParamWgt::otherWindowLeavesTheNameUnjudged()
{
    QVERIFY(showActive());
    auto* field = m_row->findChild<QLineEdit*>("fileName");
    field->setFocus();
    QTRY_VERIFY(field->hasFocus());
    typeText(field, "bad.csv");

    ModalScript script({{"fileNameError", ModalScript::answer("OK")}});
    QWidget other;
    other.show();
    other.activateWindow();
    QVERIFY(zel::test::waitForWindowActive(&other));
    QCoreApplication::processEvents(); // a judgement would come now
    QVERIFY(m_validator->seen.empty());
    QCOMPARE(script.seen, QStringList());
    QCOMPARE(field->text(), QStringLiteral("bad.csv"));

    m_window->activateWindow();
    QVERIFY(zel::test::waitForWindowActive(m_window.get()));
    QTRY_VERIFY(field->hasFocus());
    m_other->setFocus(Qt::TabFocusReason);
    QTRY_COMPARE(script.seen, QStringList{"fileNameError: Refused: bad.csv"});
    QTRY_VERIFY(!QApplication::activeModalWidget());
    QCOMPARE(m_row->getValue(), QStringLiteral("start.csv"));
}

void tst_FileParamWgt::browse_data()
{
    QTest::addColumn<bool>("readOnly");
    QTest::addColumn<bool>("localOnly");
    QTest::addColumn<QString>("request");

    QTest::newRow("editable") << false << false << "Export start=start.csv check=1 extension=0 local=0";
    QTest::newRow("read-only still browses") << true << false << "Export start=start.csv check=1 extension=0 local=0";
    QTest::newRow("local choices only") << false << true << "Export start=start.csv check=1 extension=0 local=1";
}

void tst_FileParamWgt::browse()
{
    QFETCH(bool, readOnly);
    QFETCH(bool, localOnly);
    QFETCH(QString, request);

    QVERIFY(showActive());
    m_row->setReadOnly(readOnly);
    m_row->disallowFileDlgExtensions(localOnly);
    m_store->dialog()->answer = QStringLiteral("/data/chosen.csv");
    QSignalSpy returns(m_row, SIGNAL(returnPressed()));
    QSignalSpy states(m_row, &ParamWgt::stateChanged);
    auto* browse = m_row->findChild<QPushButton*>("browse");
    QVERIFY(browse);
    QCOMPARE(browse->toolTip(), QStringLiteral("Browse"));
    QTest::mouseClick(browse, Qt::LeftButton);
    QCOMPARE(m_store->dialog()->requests, QStringList{request});
    QCOMPARE(m_store->released, 1);
    QCOMPARE(returns.count(), 1);
    QCOMPARE(states.count(), 1);
    QCOMPARE(states.first().at(0).toString(), QStringLiteral("Output File = /data/chosen.csv\n"));
    QCOMPARE(m_row->getValue(), QStringLiteral("/data/chosen.csv"));
    QCOMPARE(m_row->findChild<QLineEdit*>("fileName")->text(), QStringLiteral("/data/chosen.csv"));
    QCOMPARE(m_row->findChild<QLineEdit*>("fileName")->isReadOnly(), readOnly);

    // The type can change; the next request names it.
    m_row->setFileType("Import");
    QTest::mouseClick(browse, Qt::LeftButton);
    QVERIFY(m_store->dialog()->requests.last().startsWith("Import start=/data/chosen.csv "));
}

void tst_FileParamWgt::browseCancelledOrRefused()
{
    QVERIFY(showActive());
    m_row->setValue("kept.csv");
    auto* browse = m_row->findChild<QPushButton*>("browse");
    QSignalSpy returns(m_row, SIGNAL(returnPressed()));
    QSignalSpy states(m_row, &ParamWgt::stateChanged);

    m_store->dialog()->answer = QString(); // cancelled
    QTest::mouseClick(browse, Qt::LeftButton);
    QCOMPARE(returns.count(), 0);
    QCOMPARE(states.count(), 0);
    QCOMPARE(m_row->getValue(), QStringLiteral("kept.csv"));

    // A refused choice leaves the shown name; the rest of the run goes on.
    m_store->dialog()->answer = QStringLiteral("/data/bad.csv");
    ModalScript script({{"fileNameError", ModalScript::answer("OK")}});
    QTest::mouseClick(browse, Qt::LeftButton);
    QTRY_COMPARE(script.seen, QStringList{"fileNameError: Refused: /data/bad.csv"});
    QCOMPARE(returns.count(), 1);
    QCOMPARE(states.count(), 1);
    QCOMPARE(states.first().at(0).toString(), QStringLiteral("Output File = kept.csv\n"));
    QCOMPARE(m_row->findChild<QLineEdit*>("fileName")->text(), QStringLiteral("kept.csv"));
}

void tst_FileParamWgt::nameTheCommandCannotCarryIsRefused_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("typed"); // else chosen with Browse
    QTest::addColumn<QString>("reason"); // empty: accepted

    const std::pair<const char*, QString> characters[] = {
        {"line feed", "\n"},         {"carriage return", "\r"},     {"tab", "\t"},
        {"null", QString(QChar(0))}, {"next line", QChar(0x85)},    {"line separator", QChar(0x2028)},
        {"delete", "\x7f"},
    };
    for (const auto& [what, character] : characters) {
        const QString name = "/data/lf" + character + "> delete CHART:C" + character + "/p.csv";
        const QString code = QStringLiteral("U+%1 (%2)").arg(character.at(0).unicode(), 4, 16, QLatin1Char('0'))
                                 .toUpper()
                                 .arg(QString::fromLatin1(what));
        QTest::newRow(qPrintable(QStringLiteral("%1, chosen").arg(what))) << name << false << code;
        QTest::newRow(qPrintable(QStringLiteral("%1, pasted").arg(what))) << name << true << code;
    }
    // A file name is no item of a list: its commas go as they are.
    QTest::newRow("commas, chosen") << "/data/a, b,c.csv" << false << "";
    QTest::newRow("commas, pasted") << "/data/a, b,c.csv" << true << "";
}

// A name the engine's command cannot carry is never turned into another one:
// it is refused with a box that names the row and the character, and the row
// keeps its last accepted value.
void tst_FileParamWgt::nameTheCommandCannotCarryIsRefused()
{
    QFETCH(QString, name);
    QFETCH(bool, typed);
    QFETCH(QString, reason);

    QVERIFY(showActive());
    m_row->setValue("kept.csv");
    auto* field = m_row->findChild<QLineEdit*>("fileName");
    QSignalSpy states(m_row, &ParamWgt::stateChanged);
    ModalAnswerer box(QStringLiteral("ErrorMessage"), ModalAnswerer::clickButton(QStringLiteral("OK button")),
                      reason.isEmpty() ? 300 : 5000);
    if (typed) {
        pasteOver(field, name);
        QCOMPARE(field->text(), name);
        QTest::keyClick(field, Qt::Key_Return);
    } else {
        m_store->dialog()->answer = name;
        QTest::mouseClick(m_row->findChild<QPushButton*>("browse"), Qt::LeftButton);
    }
    if (reason.isEmpty()) {
        QCOMPARE(m_row->getValue(), name);
        QVERIFY(!box.answered());
        return;
    }
    QTRY_VERIFY(box.answered());
    QVERIFY2(box.text().startsWith(QStringLiteral("The value of Output File \"/data/lf")), qPrintable(box.text()));
    QVERIFY2(box.text().contains("holds the control character " + reason), qPrintable(box.text()));
    QCOMPARE(m_row->getValue(), QStringLiteral("kept.csv"));
    QCOMPARE(m_row->getState(), QStringLiteral("Output File = kept.csv\n"));
    QVERIFY(std::find(m_validator->seen.begin(), m_validator->seen.end(), name.toStdString()) == m_validator->seen.end());
    for (const QList<QVariant>& state : states)
        QVERIFY2(!state.at(0).toString().contains("delete"), qPrintable(state.at(0).toString()));
}

void tst_FileParamWgt::refusedNameShownStopsActions_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("box"); // the refusal's box

    QTest::newRow("refused by the validator") << "bad.csv" << "fileNameError";
    QTest::newRow("no command carries it") << "/data/lf\n.csv" << "ErrorMessage";
}

// While the field shows a name the row refused, every action that takes the
// values stops on the row: its refusal told again in its own box, and the
// focus back in the field with the name selected; an action in the event that
// told it (Return, then the dialog's default button) stops without a second
// box. An action that does not take the row goes on; a name mended lets
// every action go.
void tst_FileParamWgt::refusedNameShownStopsActions()
{
    QFETCH(QString, typed);
    QFETCH(QString, box);

    QVERIFY(showActive());
    auto* field = m_row->findChild<QLineEdit*>("fileName");
    pasteOver(field, typed);
    {
        ModalScript script({{box, ModalScript::answer("OK")}});
        QTest::keyClick(field, Qt::Key_Return);
        QVERIFY(zel::refusedNumberStopsAction(m_window.get()));
        QTRY_VERIFY(script.done());
        QCoreApplication::processEvents(); // a second box would come now
        QTRY_VERIFY(!QApplication::activeModalWidget());
        QCOMPARE(script.seen.size(), 1);
    }

    QWidget other; // the action is taken while another window is active
    other.show();
    other.activateWindow();
    QVERIFY(zel::test::waitForWindowActive(&other));
    ModalScript script({{box, ModalScript::answer("OK")}});
    QVERIFY(zel::refusedNumberStopsAction(m_window.get()));
    QTRY_VERIFY(script.done());
    QTRY_VERIFY(m_window->isActiveWindow() && field->hasFocus());
    QCOMPARE(field->selectedText(), typed);
    QCOMPARE(script.seen.size(), 1);
    QCOMPARE(m_row->getValue(), QStringLiteral("start.csv"));
    QVERIFY(!zel::refusedNumberStopsAction(m_other)); // an action that does not take the row

    pasteOver(field, QStringLiteral("good.csv"));
    QTest::keyClick(field, Qt::Key_Return);
    QVERIFY(!zel::refusedNumberStopsAction(m_window.get()));
    QCOMPARE(m_row->getValue(), QStringLiteral("good.csv"));
}

ZEL_TEST_MAIN(tst_FileParamWgt)
#include "tst_FileParamWgt.moc"
