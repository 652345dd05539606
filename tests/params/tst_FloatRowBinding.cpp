/*
 * Checks how a FloatParamWgt row is bound to an input parameter and released again, by a click on
 * its selector or by a value that names the parameter. Each test starts its own engine, because
 * binding adds objects to the engine's model. HostRow connects to that engine and shows the row in
 * a window. The click opens a modal dialog that blocks the test, so a ModalAnswerer has to be set
 * up before it.
 */
#include "TestMain.h"

#include "EngineInterfaceFixture.h"
#include "EngineProcess.h"
#include "ModalAnswerer.h"

#include <zel/FloatParamWgt.h>
#include <zel/FloatWgtStackBase.h>
#include <zel/LineDisplayWgt.h>
#include <zel/QXParameterSelector.h>

#include <QLineEdit>
#include <QVBoxLayout>
#include <QtTest>

#include <memory>

namespace {

// P1 exists twice: as an expression holding the value and as an input field referring to it by
// "Expression Name". Binding to a new name is expected to create the same pair.
const char* const s_model = R"([CATEGORIES]
variable;SCALAR VARIABLE
[KSL]
LIBRARY:
  HXL:
    EXPRESSIONS:
      P1 = 5 [m]
    END
  END
END
PARAMETERIZATION:
  INPUT FIELD:P1
    Method = Expression
    Expression Name = P1
    QX Parameter Value = 5 [m]
  END
END
)";

// A row of a singleton below a named object, in the project host, shown in an
// active window.
struct HostRow
{
    // The second fixture argument makes the difference to noSelectorOutsideTheHost, which leaves
    // it out and gets no selector. Whether the window became active is stored in "active", and the
    // tests that click check it first.
    explicit HostRow(unsigned short port)
        : f(port, 4321)
    {
        row = new FloatParamWgt(true, &window, "Thickness", QStringLiteral("/WALL:w/SURFACE"), true, true, false,
                                QStringLiteral("Length"));
        row->enableParameterization();
        row->enableParameterization(); // a second call keeps the selector
        auto* layout = new QVBoxLayout(&window);
        layout->addWidget(row);
        layout->addWidget(new QLineEdit(&window));
        window.resize(400, 120);
        window.show();
        window.activateWindow();
        active = zel::test::waitForWindowActive(&window);
    }

    QXParameterSelector* selector() const { return row->findChild<QXParameterSelector*>(); }

    void clickSelector() const
    {
        QTest::mouseClick(selector(), Qt::LeftButton, Qt::NoModifier, selector()->rect().center());
    }

    // A click on the display; true when it opened an edit.
    bool clickOpensEdit()
    {
        QTest::mouseClick(row->display(), Qt::LeftButton, Qt::NoModifier, row->display()->rect().center());
        // An edit widget exists below the row only while an edit is open. When none opens, the
        // call takes the full 300 ms before it returns false.
        const bool opened = zel::test::waitFor([&] { return row->findChild<FloatWgtStackBase*>() != nullptr; }, 300);
        row->getValue(); // ends the edit, if any
        return opened;
    }

    // Declared before the window, so the fixture is there when the row is built and is destroyed
    // after the window and the row.
    EngineInterfaceFixture f;
    QWidget window;
    // Owned by the window, as its child.
    FloatParamWgt* row;
    bool active = false;
};

// Returns an action that runs later, inside the open dialog. It writes the name the dialog
// proposed through the pointer, so that string must outlive the answerer.
ModalAnswerer::Action nameAndAccept(const QString& name, QString* proposed)
{
    return [name, proposed](QWidget* dialog) {
        auto* edit = dialog->findChild<QLineEdit*>(QStringLiteral("name edit"));
        *proposed = edit->text();
        // Selecting the text lets the typed keys replace the proposed name instead of adding to
        // it.
        edit->selectAll();
        QTest::keyClicks(edit, name);
        ModalAnswerer::clickButton(QStringLiteral("ok button"))(dialog);
    };
}

} // namespace

class tst_FloatRowBinding : public QObject
{
    Q_OBJECT

private slots:
    void bindNewNameThenUnbind();
    void cancelLeavesRowUnbound();
    void valueNamingInputParameterShowsItBound();
    void programmaticValuesNeverOpenTheDialog();
    void noSelectorOutsideTheHost();
};

void tst_FloatRowBinding::bindNewNameThenUnbind()
{
    TracedEngine engine(s_model, QByteArray());
    QVERIFY2(engine.started, qPrintable(engine.process.errorText()));
    HostRow h(engine.process.port());
    QVERIFY(h.active);
    QCOMPARE(h.row->findChildren<QXParameterSelector*>().size(), 1);
    h.row->setValue("5 [mm]");
    // Created after the first setValue, so it counts just the binding and the release.
    std::unique_ptr<QSignalSpy> strict(
        new QSignalSpy(h.row, QOverload<const QString&, const QString&>::of(&ParamWgt::valueChanged)));

    QString proposed;
    ModalAnswerer answer(QStringLiteral("NameTypeDialog"), nameAndAccept(QStringLiteral("Thick"), &proposed));
    h.clickSelector();
    QVERIFY(answer.answered());
    QCOMPARE(proposed, QStringLiteral("w Thickness")); // the singleton below "w" gives way to it
    QVERIFY(h.row->isParameterized());
    QVERIFY(h.selector()->isParameterMode());
    QCOMPARE(h.row->getValue(), QStringLiteral("Thick"));
    QCOMPARE(h.row->display()->text(), QStringLiteral("Thick = 5 [mm]"));
    QCOMPARE(strict->count(), 1);
    QCOMPARE(strict->at(0).at(1).toString(), QStringLiteral("Thick"));
    // The engine's reply reaches the object cache later, hence the waiting comparisons for the
    // input field and its expression.
    QTRY_COMPARE(h.f.engine->getObjectParamValueByPath("/PARAMETERIZATION/INPUT FIELD:Thick", "QX Parameter Value"),
             QStringLiteral("5 [mm]"));
    QTRY_COMPARE(h.f.engine->getObjectParamValueByPath("/LIBRARY/HXL/EXPRESSIONS", "Thick"), QStringLiteral("5 [mm]"));
    QVERIFY(!h.clickOpensEdit());

    // A value arriving for the same object still shows the binding.
    h.row->setValue("7 [mm]");
    QCOMPARE(h.row->getValue(), QStringLiteral("Thick"));

    // The row returns to 5 [mm], the value held by the parameter, and not to the 7 [mm] that
    // arrived while it was bound.
    h.clickSelector(); // release: the row takes the parameter's value
    QVERIFY(!h.row->isParameterized());
    QVERIFY(!h.selector()->isParameterMode());
    QCOMPARE(h.row->getValue(), QStringLiteral("5 [mm]"));
    QCOMPARE(h.row->display()->text(), QStringLiteral("5 [mm]"));
    QCOMPARE(strict->count(), 2);
    QVERIFY(h.clickOpensEdit());
}

void tst_FloatRowBinding::cancelLeavesRowUnbound()
{
    TracedEngine engine(s_model, QByteArray());
    QVERIFY2(engine.started, qPrintable(engine.process.errorText()));
    HostRow h(engine.process.port());
    QVERIFY(h.active);
    h.row->setValue("5 [mm]");
    std::unique_ptr<QSignalSpy> strict(
        new QSignalSpy(h.row, QOverload<const QString&, const QString&>::of(&ParamWgt::valueChanged)));

    ModalAnswerer answer(QStringLiteral("NameTypeDialog"), ModalAnswerer::clickButton(QStringLiteral("cancel button")));
    h.clickSelector();
    QVERIFY(answer.answered());
    QVERIFY(!h.row->isParameterized());
    QVERIFY(!h.selector()->isParameterMode());
    QCOMPARE(h.row->getValue(), QStringLiteral("5 [mm]"));
    QCOMPARE(strict->count(), 0);
    // "w Thickness" is the name the dialog proposes, so this shows that cancelling did not create
    // the parameter under it.
    QVERIFY(!h.f.engine->doesObjectExist("/PARAMETERIZATION/INPUT FIELD:w Thickness"));
    QVERIFY(h.clickOpensEdit());
}

void tst_FloatRowBinding::valueNamingInputParameterShowsItBound()
{
    TracedEngine engine(s_model, QByteArray());
    QVERIFY2(engine.started, qPrintable(engine.process.errorText()));
    HostRow h(engine.process.port());
    QVERIFY(h.active);

    // P1 is an input field of the model, so the value alone binds the row, with no click and no
    // dialog.
    h.row->setValue("P1");
    QCOMPARE(h.row->display()->text(), QStringLiteral("P1 = 5 [m]"));
    QVERIFY(h.row->isParameterized());
    QVERIFY(h.selector()->isParameterMode());
    QVERIFY(!h.clickOpensEdit());

    // Once the state is collected, a number from the engine ends the binding.
    ParamMap state;
    // This call matters for the next step: in bindNewNameThenUnbind a number that arrives before
    // any getState leaves the new binding in place.
    h.row->getState(state);
    QCOMPARE(state["Thickness"], QStringLiteral("P1"));
    h.row->setValue("2 [m]");
    QVERIFY(!h.row->isParameterized());
    QVERIFY(!h.selector()->isParameterMode());
    QCOMPARE(h.row->display()->text(), QStringLiteral("2 [m]"));
    QVERIFY(h.clickOpensEdit());
}

void tst_FloatRowBinding::programmaticValuesNeverOpenTheDialog()
{
    TracedEngine engine(s_model, QByteArray());
    QVERIFY2(engine.started, qPrintable(engine.process.errorText()));
    HostRow h(engine.process.port());

    // A dialog would block setValue until the answerer cancelled it.
    ModalAnswerer answer(QStringLiteral("NameTypeDialog"), ModalAnswerer::clickButton(QStringLiteral("cancel button")));
    // Goes through a known parameter twice, numbers with and without a unit, an expression with an
    // unknown name and an empty text. The last value, "4", gets its "[m]" from the Length type and
    // leaves the row unbound.
    for (const char* value : {"P1", "3 [m]", "Unknown * 2", "P1", "", "4"})
        h.row->setValue(QString::fromLatin1(value));
    QVERIFY(!answer.answered());
    QCOMPARE(h.row->getValue(), QStringLiteral("4 [m]"));
    QVERIFY(!h.row->isParameterized());
}

void tst_FloatRowBinding::noSelectorOutsideTheHost()
{
    TracedEngine engine(s_model, QByteArray());
    QVERIFY2(engine.started, qPrintable(engine.process.errorText()));
    EngineInterfaceFixture f(engine.process.port());
    FloatParamWgt row(true, nullptr, "Thickness", QStringLiteral("/WALL:w"));
    // Has no effect here: no selector appears, and "P1" is shown as plain text without the "= 5
    // [m]" it gets in the host.
    row.enableParameterization();
    QVERIFY(!row.findChild<QXParameterSelector*>());
    row.setValue("P1");
    QCOMPARE(row.display()->text(), QStringLiteral("P1"));
}

ZEL_TEST_MAIN(tst_FloatRowBinding)
#include "tst_FloatRowBinding.moc"
