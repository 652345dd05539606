/*
 * Drives the dialog that asks for the name and type of a new object. Its call does not return
 * until the dialog closes, so each test first sets up a ModalAnswerer whose action works the open
 * dialog, notes what it shows and closes it; the checks follow once the call is back. The names in
 * use come from a shared engine whose list init() resets before each test. Covered are the
 * proposed name, the repair of typed or pasted text, refused names, the type list, an extra widget
 * and the placement on screen.
 */
#include "ModalAnswerer.h"
#include "RecordingWindowServices.h"
#include "TabWalk.h"
#include "TestMain.h"

#include <zel/EngineInterface.h>
#include <zel/NameTypeDialog.h>
#include <zel/QStringUtils.h>

#include <QComboBox>
#include <QCursor>
#include <QGroupBox>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QtTest>

namespace {

// An engine whose names in use the test sets.
class NamesEngine : public EngineInterface
{
public:
    void sendKSL(const QString&) override {}
    bool categoriesEnabled() const override { return true; }
    std::vector<QString> getAllObjectNames() override { return names; }

    std::vector<QString> names;
};

NamesEngine& engine()
{
    // The dialog is not handed an engine, so this object has to exist before it opens; init()
    // creates it through engine().
    static NamesEngine* instance = new NamesEngine; // the engine interface lives as long as the process
    return *instance;
}

QLineEdit* nameEdit(QWidget* dialog)
{
    // The three finders rely on the object names the dialog gives its widgets; a renamed widget
    // gives a null pointer here.
    return dialog->findChild<QLineEdit*>(QStringLiteral("name edit"));
}

QComboBox* typeCombo(QWidget* dialog)
{
    return dialog->findChild<QComboBox*>(QStringLiteral("type combo"));
}

QPushButton* okButton(QWidget* dialog)
{
    return dialog->findChild<QPushButton*>(QStringLiteral("ok button"));
}

// Runs the dialog with the usual arguments and the answer given.
QStringPair run(const QStringList& types, ModalAnswerer::Action action, const QString& name = QString(),
                int typeIndex = 0, bool keepName = false, bool* accepted = nullptr)
{
    // Has to exist before getNameType(), which blocks until the dialog is closed. The name given
    // here is also passed to getNameType() below, and the two have to stay the same.
    ModalAnswerer answer(QStringLiteral("CONTOUR"), std::move(action));
    const QStringPair result = NameTypeDialog::getNameType(QStringLiteral("New Object"), name, types, typeIndex,
                                                           accepted, nullptr, "CONTOUR", QString(), nullptr, nullptr,
                                                           QString(), keepName, nullptr, nullptr);
    // A warning and not QVERIFY, because that macro returns without a value and this function has
    // to return one.
    if (!answer.answered())
        qWarning("the dialog was not answered");
    return result;
}

// Chooses the combo's entry with that text as a user does: with the keyboard.
void chooseType(QComboBox* combo, const QString& type)
{
    // The text has to be an entry exactly as the combo shows it, such as "Contour" and not
    // "CONTOUR", since findText() compares the letter case.
    const int target = combo->findText(type);
    while (combo->currentIndex() < target)
        QTest::keyClick(combo, Qt::Key_Down);
    while (combo->currentIndex() > target)
        QTest::keyClick(combo, Qt::Key_Up);
}

// A caller's list of names beside the name field: picking one names it.
class NameList : public QWidget
{
    Q_OBJECT
signals:
    // With accept false the name is filled in and the dialog stays open; with true the dialog also
    // tries to close with it, as if OK had been clicked.
    void picked(const QString& name, bool accept);
};

// A main window that the dialog keeps clear of.
class MainWindow : public QWidget, public RecordingWindowServices
{
};

} // namespace

class tst_NameTypeDialog : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        engine().names = {QStringLiteral("Boundary 1"), QStringLiteral("Inlet")};
    }

    void proposesAFreeNameAndFollowsTheTypeUntilEdited()
    {
        QString first, afterSwitch, afterEdit, selected;
        QStringList shownTypes;
        const QStringPair result = run({QStringLiteral("BOUNDARY"), QStringLiteral("CONTOUR")}, [&](QWidget* dialog) {
            QLineEdit* edit = nameEdit(dialog);
            first = edit->text();
            selected = edit->selectedText();
            for (int i = 0; i < typeCombo(dialog)->count(); ++i)
                shownTypes << typeCombo(dialog)->itemText(i);
            // The name has not been edited yet, so the proposal is replaced by one for the new
            // type.
            chooseType(typeCombo(dialog), QStringLiteral("Contour"));
            afterSwitch = edit->text();
            edit->setFocus();
            // Selected first, so that the typed text replaces the proposal instead of being added
            // to it.
            edit->selectAll();
            QTest::keyClicks(edit, QStringLiteral("Outlet"));
            // The type changes again after the edit; from here on the name must stay as typed.
            chooseType(typeCombo(dialog), QStringLiteral("Boundary"));
            afterEdit = edit->text();
            okButton(dialog)->click();
        });
        QCOMPARE(shownTypes, QStringList({QStringLiteral("Boundary"), QStringLiteral("Contour")}));
        QCOMPARE(first, QStringLiteral("Boundary 2")); // "Boundary 1" is taken
        // The proposal comes up fully selected, so the first key typed replaces it.
        QCOMPARE(selected, first);
        QCOMPARE(afterSwitch, QStringLiteral("Contour 1"));
        QCOMPARE(afterEdit, QStringLiteral("Outlet")); // a typed name is never replaced
        // The type comes back as the combo shows it, "Boundary", and not as it was passed in,
        // "BOUNDARY".
        QCOMPARE(result, QStringPair(QStringLiteral("Outlet"), QStringLiteral("Boundary")));
    }

    void keepNameShowsTheGivenNameAndProposesNothing()
    {
        QString shown, selected, afterSwitch;
        const QStringPair result = run(
            {QStringLiteral("BOUNDARY"), QStringLiteral("CONTOUR")},
            [&](QWidget* dialog) {
                shown = nameEdit(dialog)->text();
                selected = nameEdit(dialog)->selectedText();
                // The same switch replaces a proposed name in the test above; with keepName it has
                // to leave "Wall" alone.
                chooseType(typeCombo(dialog), QStringLiteral("Contour"));
                afterSwitch = nameEdit(dialog)->text();
                okButton(dialog)->click();
            },
            QStringLiteral("Wall"), 0, true);
        QCOMPARE(shown, QStringLiteral("Wall"));
        QCOMPARE(selected, QStringLiteral("Wall"));
        QCOMPARE(afterSwitch, QStringLiteral("Wall"));
        // The kept name does not hold back the type, which follows the combo.
        QCOMPARE(result, QStringPair(QStringLiteral("Wall"), QStringLiteral("Contour")));
    }

    void repairsPastedText_data()
    {
        QTest::addColumn<QString>("pasted");
        QTest::addColumn<QString>("pattern");
        QTest::addColumn<QString>("repaired");
        QTest::addColumn<int>("cursor");
        QTest::addColumn<bool>("okEnabled");

        // The cursor ends where the last unfitting character was taken out. Here that is the 2 at
        // the very start, so it stands at 0; in "Inlet-2" the dash leaves it at 5.
        QTest::newRow("leading digit") << "2nd Inlet" << QString() << "nd Inlet" << 0 << true;
        QTest::newRow("inner dash") << "Inlet-2" << QString() << "Inlet2" << 5 << true;
        // Nothing is left after the repair, and an empty name keeps OK disabled.
        QTest::newRow("nothing fits") << "123" << QString() << "" << 0 << false;
        QTest::newRow("fits already") << "Inlet 2|a" << QString() << "Inlet 2|a" << 9 << true;
        // The tab goes first, as a control character, and does not hold the cursor. The "!" goes
        // next and leaves it after "ab|c", at 4.
        QTest::newRow("blanks and bars kept, tabs dropped") << "a\tb|c!d e" << QString() << "ab|cd e" << 4 << true;
        // A name never holds a control character, whatever the pattern: it
        // would end the line of the command the name is sent in.
        const QString ownPattern = QStringLiteral(".*");
        for (const auto& [character, text] :
             {std::pair<const char*, QString>{"line feed", "\n"}, {"carriage return", "\r"}, {"CR LF", "\r\n"},
              {"tab", "\t"}, {"NUL", QString(QChar(0))}, {"start of heading", "\x01"}, {"escape", "\x1b"},
              {"delete", "\x7f"}, {"next line", QString(QChar(0x85))}, {"line separator", QString(QChar(0x2028))},
              {"paragraph separator", QString(QChar(0x2029))}}) {
            // A dropped control character leaves the cursor at the end of the text: "WEND" gives
            // 4, not the 1 where the character stood.
            const QString pasted = "W" + text + "END";
            QTest::newRow(qPrintable(QStringLiteral("%1 dropped").arg(character)))
                << pasted << QString() << "WEND" << 4 << true;
            QTest::newRow(qPrintable(QStringLiteral("%1 dropped, own pattern").arg(character)))
                << pasted << ownPattern << "WEND" << 4 << true;
        }
        QTest::newRow("line breaks at both ends, own pattern") << "\nW X\r\n" << ownPattern << "W X" << 3 << true;
        // The pattern ".*" also matches an empty text, so OK is disabled because the name is empty
        // and not because the pattern fails.
        QTest::newRow("nothing but control characters, own pattern") << "\n\t" << ownPattern << "" << 0 << false;
        QTest::newRow("a no-break space is no blank") << "Wall\u00a0Surface" << QString() << "WallSurface" << 4
                                                     << true;
        // Four dashes go in two places. The last one stood between x and y, so the cursor ends at
        // 1.
        QTest::newRow("junk both sides") << "--x--y" << QString() << "xy" << 1 << true;
        QTest::newRow("own pattern") << "ab_cd" << "[a-z_]*" << "ab_cd" << 5 << true;
        // Digits and small letters both fall outside the pattern, which leaves "AB" with the
        // cursor behind it.
        QTest::newRow("own pattern drops") << "AB12cd" << "[A-Z]+" << "AB" << 2 << true;
        // One round of repair per dropped character would nest this deep.
        QTest::newRow("very long paste") << QStringLiteral("a") + QString(30000, QLatin1Char('-')) + QStringLiteral("b")
                                         << QString() << "ab" << 1 << true;
    }

    void repairsPastedText()
    {
        QFETCH(QString, pasted);
        QFETCH(QString, pattern);
        QString text;
        int cursor = -1;
        bool okEnabled = true;
        ModalAnswerer answer(QStringLiteral("CONTOUR"), [&](QWidget* dialog) {
            QLineEdit* edit = nameEdit(dialog);
            edit->clear();
            // Puts the whole text in at once, as a paste does, so the repair sees it in one piece
            // and not key by key.
            edit->insert(pasted);
            text = edit->text();
            cursor = edit->cursorPosition();
            okEnabled = okButton(dialog)->isEnabled();
            // Cancel closes the dialog in each row; OK is disabled in those where nothing is left
            // of the text.
            dialog->findChild<QPushButton*>(QStringLiteral("cancel button"))->click();
        });
        // Called directly because run() has no argument for the pattern. An empty pattern leaves
        // the dialog to its own.
        NameTypeDialog::getNameType(QStringLiteral("New"), QString(), {QStringLiteral("CONTOUR")}, 0, nullptr, nullptr,
                                    "CONTOUR", QString(), nullptr, nullptr, pattern, true, nullptr, nullptr);
        QVERIFY(answer.answered());
        QTEST(text, "repaired");
        QTEST(cursor, "cursor");
        QTEST(okEnabled, "okEnabled");
    }

    void typingIsRepairedKeyByKey()
    {
        const QStringPair result = run({QStringLiteral("CONTOUR")}, [](QWidget* dialog) {
            nameEdit(dialog)->clear();
            // The 1 is dropped as a leading digit, the dash and the # inside the name. The cursor
            // has to stay in place after each drop, or the next letters would land in the wrong
            // order.
            QTest::keyClicks(nameEdit(dialog), QStringLiteral("1Ou-t#let"));
            okButton(dialog)->click();
        });
        QCOMPARE(result.first, QStringLiteral("Outlet"));
    }

    void takenAndReservedNamesKeepTheDialogOpen_data()
    {
        QTest::addColumn<QString>("name");
        QTest::newRow("in use") << "Inlet";
        QTest::newRow("reserved") << "Minimum Face Angle";
    }

    void takenAndReservedNamesKeepTheDialogOpen()
    {
        QFETCH(QString, name);
        QString message;
        bool stayedOpen = false;
        bool editHasFocus = false;
        const QStringPair result = run({QStringLiteral("CONTOUR")}, [&](QWidget* dialog) {
            dialog->activateWindow();
            nameEdit(dialog)->setText(name);
            // Set up before the click on OK, because that click opens the message box and does not
            // return until the box is closed.
            ModalAnswerer box(QStringLiteral("name taken box"), [&](QWidget* shown) {
                message = static_cast<QMessageBox*>(shown)->text();
                static_cast<QMessageBox*>(shown)->button(QMessageBox::Ok)->click();
            });
            okButton(dialog)->click();
            stayedOpen = dialog->isVisible();
            // focusWidget() of the dialog tells which of its widgets has the focus, even if the
            // window itself is not the active one.
            editHasFocus = dialog->focusWidget() == nameEdit(dialog);
            // A free name lets the second click on OK close the dialog; without it the call would
            // go on waiting.
            nameEdit(dialog)->setText(QStringLiteral("Free"));
            okButton(dialog)->click();
        });
        QCOMPARE(message, QStringLiteral("Object '%1' already exists\nor it is a reserved name.\nPlease use a different name.")
                              .arg(name));
        QVERIFY(stayedOpen);
        QVERIFY(editHasFocus);
        QCOMPARE(result.first, QStringLiteral("Free"));
    }

    void typeNameKeepsTheDialogOpen_data()
    {
        QTest::addColumn<QStringList>("types");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("type"); // as the box names it

        QTest::newRow("one type") << QStringList{"CHART"} << "CHART"
                                  << "CHART";
        QTest::newRow("a type of several words")
            << QStringList{"USER SCALAR VARIABLE", "USER VECTOR VARIABLE"} << "USER SCALAR VARIABLE"
            << "USER SCALAR VARIABLE";
        // Blanks at the end do not make it a different name, and the message shows the type
        // without them.
        QTest::newRow("blank after it") << QStringList{"CHART"} << "CHART  " << "CHART";
        // Without types the dialog offers its defaults. The first of them is "Chart", so the name
        // "CHART" meets its own type.
        QTest::newRow("the default types") << QStringList() << "CHART" << "CHART";
    }

    // A new object named as its type would be the type's single object.
    void typeNameKeepsTheDialogOpen()
    {
        QFETCH(QStringList, types);
        QFETCH(QString, name);
        QFETCH(QString, type);
        QString message;
        bool stayedOpen = false;
        bool editHasFocus = false;
        const QStringPair result = run(types, [&](QWidget* dialog) {
            dialog->activateWindow();
            nameEdit(dialog)->setText(name);
            // The box has another name than the one for names in use, so this answer also shows
            // which of the two checks refused the name.
            ModalAnswerer box(QStringLiteral("type name box"), [&](QWidget* shown) {
                message = static_cast<QMessageBox*>(shown)->text();
                static_cast<QMessageBox*>(shown)->button(QMessageBox::Ok)->click();
            });
            okButton(dialog)->click();
            stayedOpen = dialog->isVisible();
            editHasFocus = dialog->focusWidget() == nameEdit(dialog);
            // Another letter case is another name.
            nameEdit(dialog)->setText(QStringUtils::toTitleCase(type));
            okButton(dialog)->click();
        });
        // The message names the type in capitals, though the combo shows it in title case.
        QCOMPARE(message, QStringLiteral("'%1' is the name of the object's type: an object named as its type would be "
                                         "the single object of that type.\nPlease use a different name.")
                              .arg(type));
        QVERIFY(stayedOpen);
        QVERIFY(editHasFocus);
        QCOMPARE(result.first, QStringUtils::toTitleCase(type));
    }

    void cancelGivesTwoNullTexts()
    {
        // Starts as true, so the check below shows that the dialog sets it to false on cancel.
        bool accepted = true;
        const QStringPair result =
            run({QStringLiteral("CONTOUR")}, ModalAnswerer::clickButton(QStringLiteral("cancel button")), QString(), 0,
                false, &accepted);
        QVERIFY(!accepted);
        // Null and not just empty, so a caller can tell cancel from a text without characters.
        QVERIFY(result.first.isNull());
        QVERIFY(result.second.isNull());
    }

    // Tab follows the form: the name, the type, then the buttons.
    void tabFollowsTheForm()
    {
        QStringList forward, back;
        run({QStringLiteral("BOUNDARY"), QStringLiteral("CONTOUR")}, [&](QWidget* dialog) {
            // Tab moves the focus only in an active window. Without one the walk is skipped and
            // the comparisons below fail on empty lists.
            if (!zel::test::waitForWindowActive(dialog))
                return;
            nameEdit(dialog)->setFocus();
            forward = tabWalk(3);
            // Starts where the walk forward ended, on the cancel button, so three steps back lead
            // to the name edit.
            back = tabWalk(3, true);
            static_cast<QDialog*>(dialog)->reject();
        });
        QCOMPARE(forward, (QStringList{"type combo", "ok button", "cancel button"}));
        QCOMPARE(back, (QStringList{"ok button", "type combo", "name edit"}));
    }

    void singleTypeHidesTheTypeRowButStillCounts()
    {
        // Takes the first number, so the proposal has to move on to "Input Field 2". init()
        // removes the name again before the next test.
        engine().names.push_back(QStringLiteral("Input Field 1"));
        bool rowHidden = false;
        QString proposed;
        const QStringPair result = run({QStringLiteral("INPUT FIELD")}, [&](QWidget* dialog) {
            // isHidden() asks whether a widget was itself hidden, while isVisible() would also be
            // false because of a hidden parent. So both the box and the combo have to be hidden.
            rowHidden = dialog->findChild<QGroupBox*>(QStringLiteral("type box"))->isHidden()
                        && typeCombo(dialog)->isHidden();
            proposed = nameEdit(dialog)->text();
            okButton(dialog)->click();
        });
        QVERIFY(rowHidden);
        QCOMPARE(proposed, QStringLiteral("Input Field 2"));
        // The type comes back although its row is not shown.
        QCOMPARE(result, QStringPair(QStringLiteral("Input Field 2"), QStringLiteral("Input Field")));
    }

    void typeIndexOutOfRangeSelectsTheFirstAndNoTypesGiveTheDefaults()
    {
        QString current;
        // Index 5 is past the end of three types. It falls back to the first, A, and is not cut
        // down to the last, C.
        run({QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C")},
            [&](QWidget* dialog) {
                current = typeCombo(dialog)->currentText();
                okButton(dialog)->click();
            },
            QString(), 5);
        QCOMPARE(current, QStringLiteral("A"));

        QStringList offered;
        run({}, [&](QWidget* dialog) {
            for (int i = 0; i < typeCombo(dialog)->count(); ++i)
                offered << typeCombo(dialog)->itemText(i);
            okButton(dialog)->click();
        });
        QCOMPARE(offered, NameTypeDialog::defaultTypes());
        // The count is fixed here as well, because the comparison above would follow a change to
        // the default list.
        QCOMPARE(offered.size(), 25);
        QCOMPARE(offered.first(), QStringLiteral("Chart"));
    }

    void extraWidgetNamesThroughItsSignalAndSurvives()
    {
        // The test owns the list and deletes it at the end. The dialog is its parent only while
        // open, and QPointer turns null if the list is destroyed along with it.
        auto* list = new NameList;
        QPointer<NameList> guard(list);
        bool shownInDialog = false;
        QString afterTaken;
        bool stayedAfterTaken = false;
        ModalAnswerer answer(QStringLiteral("INPUT FIELD"), [&](QWidget* dialog) {
            shownInDialog = list->parentWidget() == dialog && list->isVisible();
            // The name is free, but without accept it just goes into the field and the dialog
            // stays open.
            emit list->picked(QStringLiteral("Speed"), false); // fills in only
            afterTaken = nameEdit(dialog)->text();
            // Ready before "Inlet" is picked: that name is in use, so accepting it opens the box
            // inside the emit.
            ModalAnswerer box(QStringLiteral("name taken box"), [](QWidget* shown) {
                static_cast<QMessageBox*>(shown)->button(QMessageBox::Ok)->click();
            });
            emit list->picked(QStringLiteral("Inlet"), true);
            stayedAfterTaken = dialog->isVisible();
            // Free and with accept, so this closes the dialog and ends the call.
            emit list->picked(QStringLiteral("Speed"), true);
        });
        bool accepted = false;
        // The list is passed twice, as the widget to show and as the sender of the signal. The
        // signal is given as text and matched at run time, so renaming picked() would still
        // compile here but no longer connect.
        const QStringPair result = NameTypeDialog::getNameType(
            QStringLiteral("Enter Parameter Name"), QStringLiteral("Pressure"), {QStringLiteral("INPUT FIELD")}, 0,
            &accepted, nullptr, "INPUT FIELD", QStringLiteral("/PARAMETERIZATION"), nullptr, list, QString(), false,
            list, SIGNAL(picked(QString, bool)));
        QVERIFY(answer.answered());
        QVERIFY(shownInDialog);
        QCOMPARE(afterTaken, QStringLiteral("Speed"));
        QVERIFY(stayedAfterTaken);
        QVERIFY(accepted);
        QCOMPARE(result.first, QStringLiteral("Speed"));
        QVERIFY(guard);
        // The list has to leave the dialog before that is destroyed, since a QObject deletes its
        // children.
        QVERIFY(!list->parentWidget());
        delete list;
    }

    void keepsClearOfTheMainWindowsEdges()
    {
        MainWindow window;
        window.setGeometry(100, 100, 600, 400);
        window.show();
        QVERIFY(zel::test::waitForWindowExposed(&window));
        // Read after the window is shown, because the window system may place it elsewhere than
        // asked.
        const QPoint mainTopLeft = window.pos();
        QPoint placed;
        const auto placedAt = [&](const QPoint& cursor) {
            // The cursor is where the dialog wants to open, so it is moved before each run. No
            // argument of run() names the main window; the dialog has to find it by itself.
            QCursor::setPos(cursor);
            run({QStringLiteral("CONTOUR")}, [&](QWidget* dialog) {
                placed = dialog->pos();
                okButton(dialog)->click();
            });
            return placed;
        };
        // The cursor is 10 from the right edge and 5 from the bottom. The dialog moves back to 600
        // - 200 = 400 and 400 - 130 = 270, which keeps 200 and 130 clear.
        QCOMPARE(placedAt(mainTopLeft + QPoint(590, 395)),
                 QPoint(mainTopLeft.x() + 600 - 200, mainTopLeft.y() + 400 - 130));
        // The point (50, 60) lies well before those limits, so the dialog opens right at the
        // cursor.
        QCOMPARE(placedAt(mainTopLeft + QPoint(50, 60)), mainTopLeft + QPoint(50, 60));
    }
};

ZEL_TEST_MAIN(tst_NameTypeDialog)
#include "tst_NameTypeDialog.moc"
