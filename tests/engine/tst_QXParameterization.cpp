#include "TestMain.h"

#include "ChildRun.h"
#include "EngineInterfaceFixture.h"
#include "EngineProcess.h"

#include <zel/QXParameterizationUtils.h>

#include <QtTest>

namespace {

const char* const s_model = R"([CATEGORIES]
variable;SCALAR VARIABLE
[KSL]
LIBRARY:
  HXL:
    EXPRESSIONS:
      P1 = 5 [m]
      Twice = 2*3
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
END
)";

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
};

void tst_QXParameterization::bind_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<QStringList>("sent");

    QTest::newRow("new name creates expression and input field")
        << "P2" << "5 [mm]" << "P2 = 5 [mm]" << QStringList{inputField("P2", "5 [mm]")};
    QTest::newRow("value evaluated before it is stored")
        << "P3" << "Twice" << "P3 = 6" << QStringList{inputField("P3", "6")};
    QTest::newRow("existing name sends nothing") << "P1" << "9" << "P1 = 5 [m]" << QStringList{};
    QTest::newRow("value the engine cannot evaluate gives 0")
        << "P4" << "2*" << "P4 = 0" << QStringList{inputField("P4", "0")};
}

void tst_QXParameterization::bind()
{
    ZEL_RUN_IN_CHILD();
    QFETCH(QString, name);
    QFETCH(QString, value);
    TracedEngine engine(s_model, QByteArray());
    QVERIFY2(engine.started, qPrintable(engine.process.errorText()));
    EngineInterfaceFixture f(engine.process.port());

    const int before = engine.requests().size();
    QTEST(QXParameterizationUtils::parameterizeKSLParameter(name, value), "shown");
    QStringList sent;
    for (const QString& request : requestsBeforeSentinel(engine, f.engine, before)) {
        if (request.startsWith(QLatin1String("SKSL")))
            sent << request;
    }
    QTEST(sent, "sent");
}

void tst_QXParameterization::readAndRelease()
{
    ZEL_RUN_IN_CHILD();
    TracedEngine engine(s_model, QByteArray());
    QVERIFY2(engine.started, qPrintable(engine.process.errorText()));
    EngineInterfaceFixture f(engine.process.port());

    bool found = false;
    QCOMPARE(QXParameterizationUtils::getQXParameterValue("P1", found), QStringLiteral("5 [m]"));
    QVERIFY(found);
    QCOMPARE(QXParameterizationUtils::getQXParameterValue("Nothing", found), QString());
    QVERIFY(!found);

    const int before = engine.requests().size();
    QCOMPARE(QXParameterizationUtils::unparameterizeKSLParameter("/VECTOR:v", "Length", "P1"),
             QStringLiteral("5 [m]"));
    for (const QString& request : requestsBeforeSentinel(engine, f.engine, before))
        QVERIFY2(!request.startsWith(QLatin1String("SKSL")), qPrintable(request));
    QVERIFY(f.engine->doesObjectExist("/PARAMETERIZATION/INPUT FIELD:P1"));
}

ZEL_TEST_MAIN(tst_QXParameterization)
#include "tst_QXParameterization.moc"
