/*
 * Checks the helpers that tie a value to a named expression and input field, and the dialog and
 * validator through which such a name is chosen. Each test starts its own engine process with the
 * model text below and connects to its port through a fixture. The helpers take no engine
 * argument, so the fixture has to exist before they are called. Tests that care about what was
 * sent note the number of traced requests first and then look at the requests made from there up
 * to a sentinel.
 */
#include "TestMain.h"

#include "EngineInterfaceFixture.h"
#include "EngineProcess.h"

#include <zel/ParameterNameSelector.h>
#include <zel/ParameterNameValidator.h>
#include <zel/QXParameterizationUtils.h>

#include "ModalAnswerer.h"

#include <QLineEdit>
#include <QListView>
#include <QStringListModel>

#include <QtTest>

namespace {

// The rows of the tables below lean on the differences between these entries. P1 and Delay are
// expressions with an input field, a length and a time. Twice is an expression without an input
// field. Count and Managed are fields with the method Parameter, one an integer and one a float.
// Out is a response field. Changing an entry changes which names are listed, accepted or refused.
const char* const s_model = R"([CATEGORIES]
variable;SCALAR VARIABLE
[KSL]
LIBRARY:
  HXL:
    EXPRESSIONS:
      P1 = 5 [m]
      Twice = 2*3
      Delay = 3 [s]
    END
  END
END
PARAMETERIZATION:
  INPUT FIELD:P1
    Method = Expression
    Expression Name = P1
    QX Parameter Value = 5 [m]
  END
  INPUT FIELD:Count
    Method = Parameter
    QX Parameter Variable Type = IntegerVar
    QX Parameter Value = 3
  END
  INPUT FIELD:Managed
    Method = Parameter
    QX Parameter Variable Type = FloatVar
    QX Parameter Value = 2
  END
  INPUT FIELD:Delay
    Method = Expression
    Expression Name = Delay
    QX Parameter Variable Type = FloatVar
    QX Parameter Value = 3 [s]
  END
  RESPONSE FIELD:Out
  END
END
)";

// Builds the one request expected for a new name, as the trace shows it: line breaks appear as a
// backslash and an n, hence the doubled backslashes. The two-argument arg() fills in both texts in
// one pass, so a value that itself holds "%1" would not be replaced again.
QString inputField(const QString& name, const QString& value)
{
    return QStringLiteral("SKSL LIBRARY:\\n  HXL:\\n    EXPRESSIONS:\\n      %1 = %2\\n    END\\n  END\\nEND\\n"
                          "PARAMETERIZATION:\\n  INPUT FIELD:%1\\n    Method = Expression\\n"
                          "    Expression Name = %1\\n    QX Parameter Value = %2\\n  END\\nEND\\n")
        .arg(name, value);
}

} // namespace

class tst_QXParameterization : public QObject
{
    Q_OBJECT

private slots:
    void bind_data();
    void bind();
    void readAndRelease();
    void nameList_data();
    void nameList();
    void validator_data();
    void validator();
};

void tst_QXParameterization::bind_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<QStringList>("sent");

    QTest::newRow("new name creates expression and input field")
        << "P2" << "5 [mm]" << "P2 = 5 [mm]" << QStringList{inputField("P2", "5 [mm]")};
    // Twice is 2*3 in the model, so the number 6 is stored and not the reference to Twice.
    QTest::newRow("value evaluated before it is stored")
        << "P3" << "Twice" << "P3 = 6" << QStringList{inputField("P3", "6")};
    // P1 already has an input field: the new value 9 is ignored and the present 5 [m] is returned.
    QTest::newRow("existing name sends nothing") << "P1" << "9" << "P1 = 5 [m]" << QStringList{};
    // The expression is still created, with 0 as its value, so the caller gets a usable name in
    // this case too.
    QTest::newRow("value the engine cannot evaluate gives 0")
        << "P4" << "2*" << "P4 = 0" << QStringList{inputField("P4", "0")};
}

void tst_QXParameterization::bind()
{
    QFETCH(QString, name);
    QFETCH(QString, value);
    TracedEngine engine(s_model, QByteArray());
    QVERIFY2(engine.started, qPrintable(engine.process.errorText()));
    EngineInterfaceFixture f(engine.process.port());

    // The trace may already hold requests from connecting, so the ones before this index must not
    // count.
    const int before = engine.requests().size();
    QTEST(QXParameterizationUtils::parameterizeKSLParameter(name, value), "shown");
    QStringList sent;
    // The trace can hold other requests beside the commands, such as those that evaluate a value.
    // Keeping the SKSL ones lets the comparison below check the number, order and full text of the
    // commands.
    for (const QString& request : requestsBeforeSentinel(engine, f.engine, before)) {
        if (request.startsWith(QLatin1String("SKSL")))
            sent << request;
    }
    QTEST(sent, "sent");
}

void tst_QXParameterization::readAndRelease()
{
    TracedEngine engine(s_model, QByteArray());
    QVERIFY2(engine.started, qPrintable(engine.process.errorText()));
    EngineInterfaceFixture f(engine.process.port());

    bool found = false;
    QCOMPARE(QXParameterizationUtils::getQXParameterValue("P1", found), QStringLiteral("5 [m]"));
    QVERIFY(found);
    // An unknown name gives an empty text; found tells this apart from a parameter whose value is
    // empty.
    QCOMPARE(QXParameterizationUtils::getQXParameterValue("Nothing", found), QString());
    QVERIFY(!found);

    const int before = engine.requests().size();
    // Releasing a parameter hands back its value and leaves the engine's model alone: no command
    // goes out, and the input field still exists afterwards.
    QCOMPARE(QXParameterizationUtils::unparameterizeKSLParameter("/VECTOR:v", "Length", "P1"),
             QStringLiteral("5 [m]"));
    for (const QString& request : requestsBeforeSentinel(engine, f.engine, before))
        QVERIFY2(!request.startsWith(QLatin1String("SKSL")), qPrintable(request));
    QVERIFY(f.engine->doesObjectExist("/PARAMETERIZATION/INPUT FIELD:P1"));
}

void tst_QXParameterization::nameList_data()
{
    QTest::addColumn<QString>("quantityType");
    QTest::addColumn<bool>("integer");
    QTest::addColumn<QStringList>("listed");

    // P1 is listed although it names no variable type. Managed is a float too but its method is
    // Parameter, and Twice has no input field, so neither appears. The names come sorted, not in
    // the order of the model.
    QTest::newRow("float rows: expressions of any quantity") << "" << false << QStringList{"Delay", "P1"};
    QTest::newRow("float rows: lengths only") << "Length" << false << QStringList{"P1"};
    QTest::newRow("float rows: times only") << "Time" << false << QStringList{"Delay"};
    // Here the method Parameter is no obstacle: Count qualifies by its IntegerVar type, while
    // Managed is a FloatVar.
    QTest::newRow("integer rows") << "" << true << QStringList{"Count"};
}

// The dialog lists the names; a double click on the first one takes it.
void tst_QXParameterization::nameList()
{
    QFETCH(QString, quantityType);
    QFETCH(bool, integer);
    QFETCH(QStringList, listed);
    TracedEngine engine(s_model, QByteArray());
    QVERIFY2(engine.started, qPrintable(engine.process.errorText()));
    EngineInterfaceFixture f(engine.process.port());

    ParameterNameSelector selector("selector");
    QStringList shown;
    QString proposed;
    QString afterClick;
    bool listVisible = false;
    // The answerer must be set up before selectName() opens the dialog. Its lambda stores what it
    // sees in the locals above, and the checks follow once selectName() has returned.
    ModalAnswerer answer("NameTypeDialog", [&](QWidget* dialog) {
        auto* view = dialog->findChild<QListView*>("Parameter namelist");
        // Read before the clicks, because clicking a row replaces the proposed name in this field.
        proposed = dialog->findChild<QLineEdit*>("name edit")->text();
        listVisible = view->isVisible();
        shown = qobject_cast<QStringListModel*>(view->model())->stringList();
        const QModelIndex first = view->model()->index(0, 0);
        view->doItemsLayout(); // the view lays its items out on its next pass otherwise
        const QPoint at = view->visualRect(first).center();
        QTest::mouseClick(view->viewport(), Qt::LeftButton, Qt::NoModifier, at); // a double click's first press
        QTest::mouseDClick(view->viewport(), Qt::LeftButton, Qt::NoModifier, at);
        afterClick = dialog->findChild<QLineEdit*>("name edit")->text();
        if (dialog->isVisible()) // the double click did not accept: end the dialog, and the test fails
            ModalAnswerer::clickButton("cancel button")(dialog);
    });
    const QString varType = integer ? selector.integerVarType() : selector.floatVarType();
    const bool accepted = selector.selectName("wall", "Length", quantityType, varType, nullptr);
    QVERIFY(answer.answered());
    QCOMPARE(answer.windowTitle(), QStringLiteral("Enter Parameter Name"));
    // The proposal joins the first two arguments of selectName() with a blank.
    QCOMPARE(proposed, QStringLiteral("wall Length"));
    QCOMPARE(QStringList(shown).join(','), QStringList(listed).join(','));
    QVERIFY(listVisible);
    // value(0) gives an empty string for an empty list, where at(0) would be out of range, so a
    // wrong list ends in a failed check and not in a crash.
    QCOMPARE(afterClick, listed.value(0));
    QVERIFY(accepted);
    QCOMPARE(selector.getParameterName(), shown.value(0));
}

void tst_QXParameterization::validator_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("floatRow");
    QTest::addColumn<bool>("available");

    QTest::newRow("new name") << "Fresh" << true << true;
    QTest::newRow("existing input parameter") << "P1" << true << true;
    // Out belongs to a response field, which blocks the name for an input field as well.
    QTest::newRow("output parameter") << "Out" << true << false;
    // Twice exists as an expression but has no input field, so it can neither be reused nor
    // created anew.
    QTest::newRow("expression that is no input parameter") << "Twice" << true << false;
    // The same field is refused for a float row and accepted for an integer row, because its
    // method is Parameter and not Expression.
    QTest::newRow("managed field, float row") << "Managed" << true << false;
    QTest::newRow("managed field, integer row") << "Managed" << false << true;
}

void tst_QXParameterization::validator()
{
    QFETCH(QString, name);
    QFETCH(bool, floatRow);
    TracedEngine engine(s_model, QByteArray());
    QVERIFY2(engine.started, qPrintable(engine.process.errorText()));
    EngineInterfaceFixture f(engine.process.port());

    ParameterNameValidator validator;
    // A float row accepts existing fields only if an expression stands behind them.
    validator.setExpressionsOnly(floatRow);
    const zel::KSLPath path("/PARAMETERIZATION/INPUT FIELD:" + name.toStdString());
    // Validity and availability are separate questions: the path is well formed in all rows, and
    // only its availability differs.
    QVERIFY(validator.isValidPath(path));
    QTEST(validator.isPathAvailable(path), "available");
}

ZEL_TEST_MAIN(tst_QXParameterization)
#include "tst_QXParameterization.moc"
