/*
 * Checks integer rows alone, in a window, and bound to an input parameter of the project host. The
 * first group sets values and ranges, counts the signals sent during typing, and follows the
 * slider that appears with the focus. The second group starts an engine session with a small model
 * and lets a manager tie a row to a host parameter, with the modal name dialog answered by a
 * helper set up beforehand. Binding collects KSL text in the manager; the engine changes only when
 * a test sends that text.
 */
#include "TestMain.h"

#include "HostTestSupport.h"
#include "ModalAnswerer.h"

#include <zel/DirectQXParameterizationManager.h>
#include <zel/IntParamWgt.h>
#include <zel/IntValueEditor.h>
#include <zel/PositionedSlider.h>
#include <zel/QXParameterSelector.h>

#include <QApplication>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QSignalSpy>
#include <QVBoxLayout>
#include <QtTest>

#include <climits>
#include <memory>

namespace {

using StrictSpy = QSignalSpy;

// The caller owns the spy. It records the parameter path and the value from the moment it is made,
// so earlier changes are not counted.
StrictSpy* strictSpy(ParamWgt* row)
{
    return new QSignalSpy(row, QOverload<const QString&, const QString&>::of(&ParamWgt::valueChanged));
}

// An active window with an integer row between two line edits, so that clicks
// and Tab move the keyboard focus as they do for a user.
struct RowWindow
{
    // Comes first because the members below take its address as their parent and are initialised
    // in the order they are declared.
    QWidget window;
    QLineEdit* before = new QLineEdit(&window);
    IntParamWgt* row;
    QLineEdit* outside = new QLineEdit(&window);

    explicit RowWindow(const QString& objectPath = QStringLiteral("/A:a"))
        : row(new IntParamWgt(false, &window, "N", objectPath))
    {
        auto* layout = new QVBoxLayout(&window);
        layout->addWidget(before);
        layout->addWidget(row);
        layout->addWidget(outside);
        window.resize(400, 160);
    }

    IntValueEditor* editor() const { return row->valueEditor(); }
    // Null for a row that was made without a slider.
    PositionedSlider* slider() const { return row->findChild<PositionedSlider*>(); }

    bool activate()
    {
        window.show();
        window.activateWindow();
        return zel::test::waitForWindowActive(&window);
    }

    static void click(QWidget* widget, QPoint at = QPoint())
    {
        // A null point stands for the centre. QPoint(0, 0) is also null, so the top left pixel
        // cannot be asked for.
        if (at.isNull())
            at = widget->rect().center();
        QTest::mouseMove(widget, at);
        QTest::mouseClick(widget, Qt::LeftButton, Qt::NoModifier, at);
    }

    bool focusEditor()
    {
        // Clicks near the left edge to hit the text, away from the usual place of a spin box's
        // step buttons, which would change the value.
        click(editor(), QPoint(5, editor()->height() / 2));
        return zel::test::waitFor([this] { return editor()->hasFocus(); });
    }

    bool focusOutside()
    {
        click(outside);
        return zel::test::waitFor([this] { return outside->hasFocus(); });
    }
};

// A model with integer parameters, one bound to the host input parameter
// "Size" and two more input parameters, one of them a float.
const QByteArray s_model = "[KSL]\n"
                           "A:a\n  N = 3\n  M = 4\nEND\n"
                           "PARAMETERIZATION:\n"
                           "  INPUT FIELD:Size\n    Method = Parameter\n    QX Parameter Variable Type = IntegerVar\n"
                           "    QX Parameter Value = 5\n    Parameter Path = /A:a/M\n  END\n"
                           "  INPUT FIELD:Odd\n    Method = Parameter\n    QX Parameter Variable Type = IntegerVar\n"
                           "    QX Parameter Value = 7x\n  END\n"
                           "  INPUT FIELD:Seven\n    Method = Parameter\n    QX Parameter Variable Type = IntegerVar\n"
                           "    QX Parameter Value = 7\n  END\n"
                           "  INPUT FIELD:Width\n    Method = Expression\n    QX Parameter Value = 2 [m]\n  END\n"
                           "END\n";

// True once the library's cache holds the model, host parameters included.
bool modelLoaded(HostEngineSession& session)
{
    // The order matters: the remote is asked only if the session has started.
    return session.started
           && session.remote->doesObjectExist(QStringLiteral("/PARAMETERIZATION/INPUT FIELD:Size"));
}

// Types a name into the name dialog, or picks one from its list of existing
// input parameters, and accepts; records the listed names.
ModalAnswerer::Action acceptName(const QString& name, QStringList* listed, bool fromList = false)
{
    // The name is copied, but the list is held by pointer, so the caller's list must live until
    // the dialog has been answered.
    return [name, listed, fromList](QWidget* dialog) {
        auto* view = dialog->findChild<QListView*>(QStringLiteral("Parameter namelist"));
        for (int row = 0; view && row < view->model()->rowCount(); ++row)
            *listed << view->model()->index(row, 0).data().toString();
        auto* edit = dialog->findChild<QLineEdit*>(QStringLiteral("name edit"));
        // Selects the name already in the field, so that typing replaces it and does not add to
        // it.
        edit->selectAll();
        if (fromList)
            edit->setText(name);
        else
            QTest::keyClicks(edit, name);
        // clickButton returns an action, which is called here at once on the same dialog.
        ModalAnswerer::clickButton(QStringLiteral("ok button"))(dialog);
    };
}

// A row of "/A:a" (or of another object) in an active window of the project
// host, bound through a manager.
struct HostRow
{
    // The initialisers run in the order of the members: the host window exists before the model is
    // looked up, and the manager before the row that receives it.
    HostRow(HostEngineSession& session, const char* name, const QString& object = QStringLiteral("/A:a"))
        : loaded(modelLoaded(session))
        , manager(&hostWindow, session.remote)
    {
        row = new IntParamWgt(false, &window, name, object);
        row->setParamManager(&manager);
        auto* layout = new QVBoxLayout(&window);
        layout->addWidget(row);
        window.resize(400, 80);
        window.show();
        window.activateWindow();
        active = zel::test::waitForWindowActive(&window);
    }

    // The selector and the display exist only after a manager has been set in the host; before
    // that, both lookups give null.
    QXParameterSelector* selector() const { return row->findChild<QXParameterSelector*>(); }
    QLineEdit* display() const { return row->findChild<QLineEdit*>(QStringLiteral("Int Wgt Display")); }
    void clickSelector() const { QTest::mouseClick(selector(), Qt::LeftButton); }
    // Checks both widgets, since display and spin box share one place and exactly one of them may
    // be visible.
    bool showsDisplay() const { return display()->isVisible() && !row->valueEditor()->isVisible(); }
    bool showsEditor() const { return !display()->isVisible() && row->valueEditor()->isVisible(); }

    HostWindow hostWindow; // first: the cache reads host parameters for a window in the host
    bool loaded;
    // Declared before the window, so it is destroyed after the window and its row, which was given
    // a pointer to it.
    DirectQXParameterizationManager manager;
    QWidget window;
    IntParamWgt* row;
    bool active = false;
};

} // namespace

class tst_IntParamWgt : public QObject
{
    Q_OBJECT

private slots:
    void setValue_data();
    void setValue();
    void valueChangesReachTheStateAndTheStrictSignal();
    void editCompletesOnReturnAndOnLeaving();
    void leavingWithTheMouseCompletesWhenSignificant();
    void sliderFollowsTheFocus();
    void sliderCanBeSwitchedOff();
    void pickButtonIsTheExtension();

    void bindThroughTheNameDialogThenUnbind();
    void bindToAnExistingParameter_data();
    void bindToAnExistingParameter();
    void cancelledDialogLeavesTheValue();
    void bindingRefusesAPathTheFieldsListCannotCarry();
    void storedBindingChoosesTheView();
    void noBindingOutsideTheHost();
};

// --- Values --------------------------------------------------------------------

void tst_IntParamWgt::setValue_data()
{
    QTest::addColumn<bool>("ranged"); // the application set the range 0 to 10
    QTest::addColumn<QString>("value");
    QTest::addColumn<bool>("accepted");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<int>("minimum");
    QTest::addColumn<int>("maximum");

    QTest::newRow("integer") << false << "12" << true << "12" << INT_MIN << INT_MAX;
    QTest::newRow("negative") << false << "-3" << true << "-3" << INT_MIN << INT_MAX;
    // A QSpinBox stops at 99 unless told otherwise, so 150 would be cut down if the row did not
    // open the range.
    QTest::newRow("over the spin box's own default maximum") << false << "150" << true << "150" << INT_MIN
                                                             << INT_MAX;
    QTest::newRow("largest int") << false << "2147483647" << true << "2147483647" << INT_MIN << INT_MAX;
    QTest::newRow("blanks around") << false << " 8 " << true << "8" << INT_MIN << INT_MAX;
    // Refused text leaves the "4" that the test sets first and sends no signal. The next four
    // lines are refused as well.
    QTest::newRow("decimal") << false << "1.5" << false << "4" << INT_MIN << INT_MAX;
    QTest::newRow("empty") << false << "" << false << "4" << INT_MIN << INT_MAX;
    QTest::newRow("trailing text") << false << "12abc" << false << "4" << INT_MIN << INT_MAX;
    // Only base ten is read, so the "0x" prefix counts as foreign text.
    QTest::newRow("hexadecimal") << false << "0x10" << false << "4" << INT_MIN << INT_MAX;
    QTest::newRow("beyond int") << false << "99999999999" << false << "4" << INT_MIN << INT_MAX;
    QTest::newRow("inside a set range") << true << "7" << true << "7" << 0 << 10;
    // Only the end that was passed moves: 150 turns 0 to 10 into 0 to 150, and the -1 below turns
    // it into -1 to 10.
    QTest::newRow("above a set range widens it") << true << "150" << true << "150" << 0 << 150;
    QTest::newRow("below a set range widens it") << true << "-1" << true << "-1" << -1 << 10;
    QTest::newRow("refused text keeps a set range") << true << "x" << false << "4" << 0 << 10;
}

void tst_IntParamWgt::setValue()
{
    QFETCH(bool, ranged);
    QFETCH(QString, value);
    QFETCH(int, minimum);
    QFETCH(int, maximum);

    IntParamWgt row(false, nullptr, "N", QStringLiteral("/A:a"));
    // The range is set before the "4", which lies inside it and so leaves it as it is.
    if (ranged)
        row.setRange(0, 10);
    row.setValue(QStringLiteral("4"));
    QSignalSpy announced(&row, QOverload<const QString&>::of(&ParamWgt::valueChanged));
    row.setValue(value);
    QTEST(!announced.isEmpty(), "accepted");
    QTEST(row.getValue(), "shown");
    QTEST(row.valueEditor()->text(), "shown");
    QCOMPARE(row.valueEditor()->getMinValue(), minimum);
    QCOMPARE(row.valueEditor()->getMaxValue(), maximum);
    // The state repeats the row's current value, so after a refused text it still reads "N = 4".
    QCOMPARE(row.getState(), QStringLiteral("N = ") + row.getValue() + QLatin1Char('\n'));
}

void tst_IntParamWgt::valueChangesReachTheStateAndTheStrictSignal()
{
    IntParamWgt row(false, nullptr, "N", QStringLiteral("/A:a"));
    QSignalSpy states(&row, &ParamWgt::stateChanged);
    std::unique_ptr<StrictSpy> strict(strictSpy(&row));

    // Changes the spin box directly, as a user would, and not through the row's setValue.
    row.valueEditor()->setValue(-3);
    QCOMPARE(states.count(), 1);
    QCOMPARE(states.at(0).at(0).toString(), QStringLiteral("N = -3\n"));
    QCOMPARE(strict->count(), 1);
    QCOMPARE(strict->at(0).at(0).toString(), QStringLiteral("/A:a/N"));
    QCOMPARE(strict->at(0).at(1).toString(), QStringLiteral("-3"));

    row.setEnabled(false); // a disabled row makes no strict change
    row.valueEditor()->setValue(5);
    // The state goes on following the value on a disabled row; only the strict signal stops.
    QCOMPARE(states.count(), 2);
    QCOMPARE(strict->count(), 1);
}

void tst_IntParamWgt::editCompletesOnReturnAndOnLeaving()
{
    RowWindow w;
    QVERIFY(w.activate());
    QVERIFY(w.focusEditor());
    IntValueEditor* editor = w.editor();
    QSignalSpy completed(editor, &IntValueEditor::editComplete);
    std::unique_ptr<StrictSpy> strict(strictSpy(w.row));

    editor->selectAll();
    QTest::keyClicks(editor, QStringLiteral("42"));
    QCOMPARE(w.row->getValue(), QStringLiteral("42"));
    // Typing 42 passes through 4, and both values are announced.
    QCOMPARE(completed.count(), 2); // one per change of the value while typing
    // The spin box announces its value on Return; the end of the edit announces it again and completes.
    QTest::keyClick(editor, Qt::Key_Return);
    // Return adds three to the two from typing: one announcement by the spin box, then one more
    // and the completion at the end of the edit.
    QCOMPARE(completed.count(), 5);
    QCOMPARE(strict->count(), 5);
    QCOMPARE(strict->last().at(1).toString(), QStringLiteral("42"));

    // End drops the selection, so that Backspace removes just the last digit and 42 becomes 4.
    // With the text selected it would be emptied.
    QTest::keyClick(editor, Qt::Key_End); // Return selected the text
    QTest::keyClick(editor, Qt::Key_Backspace);
    QCOMPARE(completed.count(), 6);
    QVERIFY(w.focusOutside());
    // Leaving adds two to the six so far, where Return added three, because the spin box's own
    // announcement on Return is missing.
    QCOMPARE(completed.count(), 8);
    QCOMPARE(strict->last().at(1).toString(), QStringLiteral("4"));
}

void tst_IntParamWgt::leavingWithTheMouseCompletesWhenSignificant()
{
    IntParamWgt row(false, nullptr, "N");
    QSignalSpy completed(row.valueEditor(), &IntValueEditor::editComplete);
    QEvent leave(QEvent::Leave);
    // sendEvent delivers at once, so the count can be checked without a wait. By default a mouse
    // that leaves completes nothing.
    QApplication::sendEvent(row.valueEditor(), &leave);
    QCOMPARE(completed.count(), 0);
    row.setLeaveEventSignificant(true);
    QApplication::sendEvent(row.valueEditor(), &leave);
    QCOMPARE(completed.count(), 1);
}

void tst_IntParamWgt::sliderFollowsTheFocus()
{
    RowWindow w;
    w.row->setRange(-5, 20);
    w.row->setLineStep(2);
    w.row->setValue(QStringLiteral("6"));
    QVERIFY(w.activate());
    PositionedSlider* slider = w.slider();
    QVERIFY(slider);
    QVERIFY(!slider->isVisible());
    // The slider is a child of the row and not a window of its own, so showing it cannot take the
    // activation from the window.
    QVERIFY(!slider->isWindow());

    QVERIFY(w.focusEditor());
    QTRY_VERIFY(slider->isVisible());
    // The slider takes its range, value and step from what was set on the row before it was shown.
    QCOMPARE(slider->minimum(), -5);
    QCOMPARE(slider->maximum(), 20);
    QCOMPARE(slider->value(), 6);
    QCOMPARE(slider->singleStep(), 2);
    QCOMPARE(slider->orientation(), Qt::Horizontal);
    // Over the lower edge of the spin box, as wide as it, inside the row.
    const QRect editorRect(w.editor()->mapTo(w.row, QPoint(0, 0)), w.editor()->size());
    QCOMPARE(slider->x(), editorRect.left());
    QCOMPARE(slider->width(), editorRect.width());
    // QRect::bottom() is the last row of pixels inside, so bottom() + 1 is the first one below.
    // The slider starts 4 pixels above that: a spin box from y 0 with height 24 has bottom 23 and
    // puts the slider at y 20.
    QCOMPARE(slider->y(), editorRect.bottom() + 1 - 4);
    // A child is clipped to its parent, so a slider that reached out of the row would be cut off.
    QVERIFY(w.row->rect().contains(slider->geometry()));

    // Moving the slider sets the spin box; typing moves the slider.
    slider->setValue(11);
    QCOMPARE(w.row->getValue(), QStringLiteral("11"));
    w.editor()->selectAll();
    QTest::keyClicks(w.editor(), QStringLiteral("3"));
    QCOMPARE(slider->value(), 3);

    // A click on the slider moves it and leaves the focus, and the slider, with the spin box.
    RowWindow::click(slider, QPoint(slider->width() - 2, slider->height() / 2));
    // A click near the right end moves towards the maximum of 20. How far one click goes depends
    // on the style, so only the direction is checked.
    QTRY_VERIFY(w.editor()->value() > 3);
    QVERIFY(w.editor()->hasFocus());
    QVERIFY(slider->isVisible());

    QVERIFY(w.focusOutside());
    QVERIFY(!slider->isVisible());
    const QString left = w.row->getValue();
    // The slider was above 3, so this does change its value; the row must not follow while the
    // slider is hidden.
    slider->setValue(-5); // no longer tied
    QCOMPARE(w.row->getValue(), left);
}

void tst_IntParamWgt::sliderCanBeSwitchedOff()
{
    RowWindow w;
    w.row->setSliderVisibility(false);
    QVERIFY(w.activate());
    QVERIFY(w.focusEditor());
    // Here the slider exists but stays hidden, unlike the row below, whose last argument keeps it
    // from being made at all.
    QVERIFY(!w.slider()->isVisible());

    IntParamWgt plain(false, nullptr, "N", QString(), false);
    QVERIFY(!plain.findChild<PositionedSlider*>());
}

void tst_IntParamWgt::pickButtonIsTheExtension()
{
    // Set before the row is made, so that the button can find its icon.
    hostTestStore()->setPixmapPath(QStringLiteral(ZEL_TEST_ICONS_DIR));
    IntParamWgt row(true, nullptr, "N");
    auto* pick = row.findChild<QPushButton*>();
    QVERIFY(pick);
    QVERIFY(!pick->icon().isNull());
    QVERIFY(!IntParamWgt(false, nullptr, "N").findChild<QPushButton*>());
}

// --- Binding in the project host ------------------------------------------------

void tst_IntParamWgt::bindThroughTheNameDialogThenUnbind()
{
    HostEngineSession session("", s_model);
    // The engine's own error text goes into the failure message when the session does not start.
    QVERIFY2(session.started, qPrintable(session.engine.errorText()));
    HostRow h(session, "N");
    QVERIFY(h.loaded && h.active);
    QVERIFY(h.selector());
    QVERIFY(h.display());
    QCOMPARE(h.display()->isReadOnly(), true);
    h.row->setValue(QStringLiteral("3"));
    QVERIFY(h.showsEditor());
    QVERIFY(!h.selector()->isParameterMode());

    QStringList listed;
    // Must be in place before the click: the dialog is modal, and the click does not return until
    // something answers it.
    ModalAnswerer answer(QStringLiteral("NameTypeDialog"), acceptName(QStringLiteral("Count"), &listed));
    h.clickSelector();
    QVERIFY(answer.answered());
    // Only the integer input parameters are offered.
    listed.sort();
    // Sorted first, since the order of the list is not part of the check. "Width" is missing
    // because it is no IntegerVar parameter in the model.
    QCOMPARE(listed, (QStringList{"Odd", "Seven", "Size"}));
    QVERIFY(h.row->isParameterized());
    QVERIFY(h.selector()->isParameterMode());
    QVERIFY(h.showsDisplay());
    QCOMPARE(h.display()->text(), QStringLiteral("Count=3"));
    // The display shows name and value together, while getValue still gives the plain number.
    QCOMPARE(h.row->getValue(), QStringLiteral("3"));

    // The KSL creates the input parameter in the engine.
    const QString ksl = QString::fromStdString(h.manager.getParameterizationKSL());
    QVERIFY2(ksl.contains(QStringLiteral("INPUT FIELD:Count")), qPrintable(ksl));
    // Made before the KSL is sent, so that a quick update is not missed.
    QSignalSpy updated(session.remote, &RemoteEngineInterface::updateObjectLists);
    session.remote->sendKSL(ksl);
    // Needs both conditions: an update has arrived, and the engine has no work left, so the
    // lookups below see the finished state.
    QTRY_VERIFY_WITH_TIMEOUT(!updated.isEmpty() && session.remote->isIdle(), 10000);
    const QString field = QStringLiteral("/PARAMETERIZATION/INPUT FIELD:Count");
    QCOMPARE(session.remote->getObjectParamValueByPath(field, QStringLiteral("Parameter Path")),
             QStringLiteral("/A:a/N"));
    QCOMPARE(session.remote->getObjectParamValueByPath(field, QStringLiteral("QX Parameter Value")),
             QStringLiteral("3"));
    QCOMPARE(session.remote->getObjectParamValueByPath(field, QStringLiteral("Method")),
             QStringLiteral("Parameter"));

    // Releasing shows the spin box again and deletes the parameter.
    h.clickSelector();
    // On a bound row the same click releases the binding at once, and no dialog is expected.
    QVERIFY(!h.row->isParameterized());
    QVERIFY(!h.selector()->isParameterMode());
    QVERIFY(h.showsEditor());
    // Without this the wait below would already be satisfied by the update from the first KSL.
    updated.clear();
    session.remote->sendKSL(QString::fromStdString(h.manager.getParameterizationKSL()));
    QTRY_VERIFY_WITH_TIMEOUT(!updated.isEmpty() && session.remote->isIdle(), 10000);
    QVERIFY(!session.remote->doesObjectExist(field));
}

void tst_IntParamWgt::bindToAnExistingParameter_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("display");
    QTest::addColumn<QString>("value"); // of the row afterwards

    // The host's value wins over the row's own: the 3 set before the binding becomes 7.
    QTest::newRow("integer host value") << "Seven" << "Seven=7" << "7";
    // "7x" cannot become an integer. The row is bound all the same and the display shows the
    // host's text, but the row's value stays 3.
    QTest::newRow("host value that is no integer") << "Odd" << "Odd=7x" << "3";
}

void tst_IntParamWgt::bindToAnExistingParameter()
{
    QFETCH(QString, name);
    HostEngineSession session("", s_model);
    QVERIFY2(session.started, qPrintable(session.engine.errorText()));
    HostRow h(session, "N");
    QVERIFY(h.loaded && h.active);
    h.row->setValue(QStringLiteral("3"));

    QStringList listed;
    ModalAnswerer answer(QStringLiteral("NameTypeDialog"), acceptName(name, &listed, true));
    h.clickSelector();
    QVERIFY(answer.answered());
    QVERIFY(h.row->isParameterized());
    QTEST(h.display()->text(), "display");
    QTEST(h.row->getValue(), "value");
}

void tst_IntParamWgt::cancelledDialogLeavesTheValue()
{
    HostEngineSession session("", s_model);
    QVERIFY2(session.started, qPrintable(session.engine.errorText()));
    HostRow h(session, "N");
    QVERIFY(h.loaded && h.active);
    h.row->setValue(QStringLiteral("3"));

    ModalAnswerer answer(QStringLiteral("NameTypeDialog"), ModalAnswerer::clickButton(QStringLiteral("cancel button")));
    h.clickSelector();
    QVERIFY(answer.answered());
    QVERIFY(!h.row->isParameterized());
    QVERIFY(!h.selector()->isParameterMode());
    QVERIFY(h.showsEditor());
    QCOMPARE(h.row->getValue(), QStringLiteral("3"));
    // An empty text means that the manager has collected nothing to send to the engine.
    QCOMPARE(h.manager.getParameterizationKSL(), std::string());
}

// The row's path becomes an item of the host parameter's list of paths: a
// row of an object whose name holds the list's "," is refused with a message
// once the name is chosen, before anything changes; the row stays a value.
void tst_IntParamWgt::bindingRefusesAPathTheFieldsListCannotCarry()
{
    HostEngineSession session("", s_model);
    QVERIFY2(session.started, qPrintable(session.engine.errorText()));
    HostRow h(session, "N", QStringLiteral("/A:a,b"));
    QVERIFY(h.loaded && h.active);
    h.row->setValue(QStringLiteral("3"));

    QStringList listed;
    ModalAnswerer answer(QStringLiteral("NameTypeDialog"), acceptName(QStringLiteral("Count"), &listed));
    // A second answerer waits for the message box while the first handles the name dialog. Both
    // must exist before the click, which can bring up the two in turn.
    ModalAnswerer refusal(QStringLiteral("ErrorMessage"), [](QWidget* box) { QTest::keyClick(box, Qt::Key_Return); });
    h.clickSelector();
    QVERIFY(answer.answered());
    // The message may come up only after the click has returned, so this check polls.
    QTRY_VERIFY(refusal.answered());
    QVERIFY2(refusal.text().contains(QLatin1String("\"/A:a,b/N\" holds \",\"")), qPrintable(refusal.text()));
    QVERIFY(!h.row->isParameterized());
    QVERIFY(!h.selector()->isParameterMode());
    QVERIFY(h.showsEditor());
    QCOMPARE(h.row->getValue(), QStringLiteral("3"));
    QCOMPARE(h.manager.getParameterizationKSL(), std::string());
}

void tst_IntParamWgt::storedBindingChoosesTheView()
{
    HostEngineSession session("", s_model);
    QVERIFY2(session.started, qPrintable(session.engine.errorText()));
    HostRow h(session, "M"); // bound to "Size" in the model
    QVERIFY(h.loaded && h.active);

    // A dialog would block setValue until the answerer cancelled it.
    ModalAnswerer answer(QStringLiteral("NameTypeDialog"), ModalAnswerer::clickButton(QStringLiteral("cancel button")));
    // Setting the value makes the row look up its stored binding and show it, without asking for a
    // name.
    h.row->setValue(QStringLiteral("4"));
    QVERIFY(h.row->isParameterized());
    QVERIFY(h.selector()->isParameterMode());
    QVERIFY(h.showsDisplay());
    QCOMPARE(h.display()->text(), QStringLiteral("Size=5"));
    // The row keeps the 4 it was given, although the display shows the host's 5.
    QCOMPARE(h.row->getValue(), QStringLiteral("4"));

    // A refused value still follows the stored binding.
    h.manager.setParameterData("/A:a/M", QXParameterizationUtils::ValueMode, std::string());
    h.row->setValue(QStringLiteral("x"));
    QVERIFY(!h.row->isParameterized());
    QVERIFY(!h.selector()->isParameterMode());
    QVERIFY(h.showsEditor());
    // Covers both calls of setValue above: neither of them brought up the name dialog.
    QVERIFY(!answer.answered());
}

void tst_IntParamWgt::noBindingOutsideTheHost()
{
    HostEngineSession session("", s_model);
    QVERIFY2(session.started, qPrintable(session.engine.errorText()));
    HostWindow window(false, 0);
    DirectQXParameterizationManager manager(&window, session.remote);
    IntParamWgt row(false, nullptr, "N", QStringLiteral("/A:a"));
    // A working manager is not enough to add the selector and the display; the window must be in
    // the host. Setting a null manager after it must leave a plain row too.
    row.setParamManager(&manager);
    row.setParamManager(nullptr);
    QVERIFY(!row.findChild<QXParameterSelector*>());
    QVERIFY(!row.findChild<QLineEdit*>(QStringLiteral("Int Wgt Display")));
    // The row is not shown in this test, so isVisible() would be false. isVisibleTo() asks whether
    // the spin box would appear if the row did.
    QVERIFY(row.valueEditor()->isVisibleTo(&row));
    row.setValue(QStringLiteral("9"));
    QCOMPARE(row.getValue(), QStringLiteral("9"));
}

ZEL_TEST_MAIN(tst_IntParamWgt)
#include "tst_IntParamWgt.moc"
