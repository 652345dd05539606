#include "TestMain.h"

#include <zel/KSLTreeAdaptor.h>
#include <zel/KSLPath.h>
#include <zel/KSLTreeItem.h>
#include <zel/NameValidatorIF.h>
#include <zel/ScopedQtMsgHandler.h>

#include <QClipboard>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QVBoxLayout>
#include <QtTest>

#include "CerrCapture.h"
#include "ModalAnswerer.h"
#include "core/QtMessageFilter.h"

using zel::KSLObjectTree;
using zel::KSLTreeItem;

namespace {
const QString c_inlet = QStringLiteral("/CASE:c1/BOUNDARY:in");
const QString c_outlet = QStringLiteral("/CASE:c1/BOUNDARY:out");

// Every path is free but those it was told are taken.
class TakenPaths : public zel::NameValidatorIF
{
public:
    bool isValidPath(const zel::KSLPath&) const override { return true; }
    bool isPathAvailable(const zel::KSLPath& path) const override { return !taken.count(path.getFullPath()); }
    std::set<std::string> taken{"/CASE:c1/BOUNDARY:out"};
};

class Adaptor : public KSLTreeAdaptor
{
public:
    using KSLTreeAdaptor::KSLTreeAdaptor;
    using KSLTreeAdaptor::tree;

protected:
    void doUpdateKSL() override {}
};

// A shown, active window with a tree whose items show their names, as
// trees fed from the engine do, and a line edit to take the focus away.
struct Fixture
{
    Fixture()
    {
        adaptor = new Adaptor(&window, "adaptor");
        elsewhere = new QLineEdit(&window);
        auto* layout = new QVBoxLayout(&window);
        layout->addWidget(adaptor);
        layout->addWidget(elsewhere);
        window.resize(400, 400);
        for (const QString& path : {QStringLiteral("/CASE:c1"), c_inlet, c_outlet}) {
            adaptor->addObject(path, QString());
            adaptor->setCaption(path, adaptor->getName(path).second);
        }
        adaptor->setOpen(QStringLiteral("/CASE:c1"), true);
    }

    bool show()
    {
        window.show();
        window.activateWindow();
        return zel::test::waitForWindowActive(&window);
    }

    // Starts the rename of the object (the inlet unless told) and gives its open editor, or null.
    QLineEdit* startRename(const QString& format, const zel::NameValidatorIF* validator,
                           const QString& path = c_inlet)
    {
        adaptor->setSelected(path, true);
        adaptor->renameObject(path, format, validator);
        QLineEdit* editor = openEditor();
        if (editor && !zel::test::waitFor([editor] { return editor->hasFocus(); }))
            return nullptr;
        return editor;
    }

    QLineEdit* openEditor() const
    {
        for (QLineEdit* editor : adaptor->tree()->findChildren<QLineEdit*>()) {
            if (editor->isVisible())
                return editor;
        }
        return nullptr;
    }

    QWidget window;
    Adaptor* adaptor;
    QLineEdit* elsewhere;
    TakenPaths validator;
};
} // namespace

class tst_KSLTreeRename : public QObject
{
    Q_OBJECT

private slots:
    void endOfEdit_data();
    void endOfEdit();
    void takenNameShowsTheErrorBox();
    void escapeCancelsAndTabStays();
    void deletingIsNeverRefused();
    void editorJudgesEveryKeyFromTheFirst_data();
    void editorJudgesEveryKeyFromTheFirst();
    void returnWithARefusedNameKeepsEditing();
    void formatLimitsTyping_data();
    void formatLimitsTyping();
    void pasteOfAControlCharacterIsRefused_data();
    void pasteOfAControlCharacterIsRefused();
    void typeNameShowsTheErrorBox();
    void onlyWithOneSelectedObject();
    void noEditorOnASingleton_data();
    void noEditorOnASingleton();
    void renameAskedWhileEditingLeavesTheEditor_data();
    void renameAskedWhileEditingLeavesTheEditor();
    void startingTouchesNoCheckBox();
};

void tst_KSLTreeRename::endOfEdit_data()
{
    QTest::addColumn<QString>("format");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("byFocusLoss");
    QTest::addColumn<QString>("reported"); // null: nothing

    QTest::newRow("new name, Return") << QString() << "Outlet 2" << false << "Outlet 2";
    QTest::newRow("new name, focus loss") << QString() << "Outlet 2" << true << "Outlet 2";
    QTest::newRow("old name") << QString() << "in" << false << QString();
    QTest::newRow("empty") << QString() << "" << false << QString();
    QTest::newRow("blanks only") << ".*" << "   " << false << QString();
    QTest::newRow("blanks around") << ".*" << "  Inflow  " << true << "Inflow";
}

// Return closes the editor, which also takes its focus: one report all the same.
void tst_KSLTreeRename::endOfEdit()
{
    QFETCH(QString, format);
    QFETCH(QString, typed);
    QFETCH(bool, byFocusLoss);
    QFETCH(QString, reported);
    Fixture f;
    QVERIFY(f.show());
    QSignalSpy renamed(f.adaptor, &KSLTreeAdaptor::itemRenamed);
    QLineEdit* editor = f.startRename(format, &f.validator);
    QVERIFY(editor);
    QCOMPARE(editor->text(), QStringLiteral("in"));
    QCOMPARE(editor->selectedText(), QStringLiteral("in"));

    if (typed.isEmpty())
        QTest::keyClick(editor, Qt::Key_Backspace);
    else
        QTest::keyClicks(editor, typed);
    QCOMPARE(editor->text(), typed);
    if (byFocusLoss)
        f.elsewhere->setFocus();
    else
        QTest::keyClick(editor, Qt::Key_Return);
    QTRY_VERIFY(!f.openEditor());
    if (!byFocusLoss)
        f.elsewhere->setFocus(); // a later focus loss changes nothing

    if (reported.isNull()) {
        QCOMPARE(renamed.count(), 0);
    } else {
        QCOMPARE(renamed.count(), 1);
        QCOMPARE(renamed.at(0).at(0).toString(), c_inlet);
        QCOMPARE(renamed.at(0).at(1).toString(), reported);
    }
    // The tree shows the new name only when it is filled again.
    QCOMPARE(f.adaptor->tree()->find(c_inlet, false)->text(), QStringLiteral("in"));
}

void tst_KSLTreeRename::takenNameShowsTheErrorBox()
{
    Fixture f;
    QVERIFY(f.show());
    QSignalSpy renamed(f.adaptor, &KSLTreeAdaptor::itemRenamed);
    QLineEdit* editor = f.startRename(QString(), &f.validator);
    QVERIFY(editor);
    QTest::keyClicks(editor, QStringLiteral("out"));

    QString title;
    QString text;
    QWidget* parent = nullptr;
    ModalAnswerer answerer(QString(), [&](QWidget* dialog) {
        auto* box = qobject_cast<QMessageBox*>(dialog);
        QVERIFY(box);
        title = box->windowTitle();
        text = box->text();
        parent = box->parentWidget();
        QCOMPARE(box->icon(), QMessageBox::Critical);
        box->button(QMessageBox::Ok)->click();
    });
    QTest::keyClick(editor, Qt::Key_Return);
    QTRY_VERIFY(answerer.answered());
    QCOMPARE(title, QStringLiteral("Error"));
    QCOMPARE(text, QStringLiteral("Object 'out' already exists\nor it is a reserved name.\nPlease use a different name."));
    QCOMPARE(parent, f.adaptor->tree());
    QTRY_VERIFY(!f.openEditor());
    QCOMPARE(renamed.count(), 0);

    // Without a validator any new name goes.
    QVERIFY(f.show()); // the box took the activation with it
    editor = f.startRename(QString(), nullptr);
    QVERIFY(editor);
    QTest::keyClicks(editor, QStringLiteral("out"));
    QTest::keyClick(editor, Qt::Key_Return);
    QTRY_COMPARE(renamed.count(), 1);
    QCOMPARE(renamed.at(0).at(1).toString(), QStringLiteral("out"));
}

void tst_KSLTreeRename::escapeCancelsAndTabStays()
{
    Fixture f;
    QVERIFY(f.show());
    QSignalSpy renamed(f.adaptor, &KSLTreeAdaptor::itemRenamed);
    QLineEdit* editor = f.startRename(QString(), &f.validator);
    QVERIFY(editor);
    QTest::keyClicks(editor, QStringLiteral("Inflow"));
    QTest::keyClick(editor, Qt::Key_Tab);
    QTest::keyClick(editor, Qt::Key_Backtab);
    QVERIFY(editor->hasFocus());
    QCOMPARE(f.openEditor(), editor);
    QCOMPARE(editor->text(), QStringLiteral("Inflow"));

    QTest::keyClick(editor, Qt::Key_Escape);
    QTRY_VERIFY(!f.openEditor());
    f.elsewhere->setFocus();
    QCOMPARE(renamed.count(), 0);
    QVERIFY(!QApplication::activeModalWidget());
}

void tst_KSLTreeRename::deletingIsNeverRefused()
{
    Fixture f;
    const QString x12 = QStringLiteral("/CASE:c1/BOUNDARY:x12");
    f.adaptor->addObject(x12, QString());
    f.adaptor->setCaption(x12, QStringLiteral("x12"));
    QVERIFY(f.show());
    QLineEdit* editor = f.startRename(QStringLiteral("x[0-9]+"), &f.validator, x12);
    QVERIFY(editor);
    QTest::keyClick(editor, Qt::Key_Home);
    QTest::keyClick(editor, Qt::Key_Delete); // "12" does not fit
    QCOMPARE(editor->text(), QStringLiteral("12"));
    QTest::keyClick(editor, Qt::Key_End);
    QTest::keyClick(editor, Qt::Key_Backspace);
    QCOMPARE(editor->text(), QStringLiteral("1"));
    QTest::keyClicks(editor, QStringLiteral("a")); // typing is still judged
    QCOMPARE(editor->text(), QStringLiteral("1"));
    QTest::keyClick(editor, Qt::Key_Escape);
}

void tst_KSLTreeRename::editorJudgesEveryKeyFromTheFirst_data()
{
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("format");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("shown");

    // Items that show their type with the name still start the editor with the name.
    QTest::newRow("caption with the type") << "BOUNDARY : in" << QString() << "2nd" << "nd";
    // The old name need not fit the format for the first key to be judged.
    QTest::newRow("old name the format refuses") << "in" << "[A-Z]+" << "2X" << "X";
}

// The editor starts with the object's name alone, all of it selected, and
// the first key typed over it is judged like every other.
void tst_KSLTreeRename::editorJudgesEveryKeyFromTheFirst()
{
    QFETCH(QString, caption);
    QFETCH(QString, format);
    QFETCH(QString, typed);
    QFETCH(QString, shown);
    Fixture f;
    f.adaptor->setCaption(c_inlet, caption);
    QVERIFY(f.show());
    QSignalSpy renamed(f.adaptor, &KSLTreeAdaptor::itemRenamed);
    QLineEdit* editor = f.startRename(format, nullptr);
    QVERIFY(editor);
    QCOMPARE(editor->text(), QStringLiteral("in"));
    QCOMPARE(editor->selectedText(), QStringLiteral("in"));
    QTest::keyClicks(editor, typed);
    QCOMPARE(editor->text(), shown);
    QTest::keyClick(editor, Qt::Key_Return);
    QTRY_VERIFY(!f.openEditor());
    QCOMPARE(renamed.count(), 1);
    QCOMPARE(renamed.at(0).at(1).toString(), shown);
}

// What deleting leaves may not fit the format: Return does not end the edit
// on it, the user goes on typing; leaving the editor drops it.
void tst_KSLTreeRename::returnWithARefusedNameKeepsEditing()
{
    Fixture f;
    QVERIFY(f.show());
    QSignalSpy renamed(f.adaptor, &KSLTreeAdaptor::itemRenamed);
    QLineEdit* editor = f.startRename(QStringLiteral("[a-z]+[0-9]"), &f.validator);
    QVERIFY(editor);
    QTest::keyClicks(editor, QStringLiteral("inlet2"));
    QCOMPARE(editor->text(), QStringLiteral("inlet2"));
    QTest::keyClick(editor, Qt::Key_Backspace); // "inlet" does not fit
    QCOMPARE(editor->text(), QStringLiteral("inlet"));

    QTest::keyClick(editor, Qt::Key_Return);
    QTest::keyClick(editor, Qt::Key_Enter);
    QCoreApplication::processEvents();
    QCOMPARE(f.openEditor(), editor);
    QVERIFY(editor->hasFocus());
    QCOMPARE(renamed.count(), 0);
    QVERIFY(!QApplication::activeModalWidget());

    QTest::keyClicks(editor, QStringLiteral("3"));
    QTest::keyClick(editor, Qt::Key_Return);
    QTRY_VERIFY(!f.openEditor());
    QCOMPARE(renamed.count(), 1);
    QCOMPARE(renamed.at(0).at(1).toString(), QStringLiteral("inlet3"));

    // Leaving the editor with a text that is no name renames nothing.
    editor = f.startRename(QStringLiteral("[a-z]+[0-9]"), &f.validator);
    QVERIFY(editor);
    QTest::keyClicks(editor, QStringLiteral("ab"));
    QCOMPARE(editor->text(), QStringLiteral("ab"));
    f.elsewhere->setFocus();
    QTRY_VERIFY(!f.openEditor());
    QCOMPARE(renamed.count(), 1);
    QVERIFY(!QApplication::activeModalWidget());
}

void tst_KSLTreeRename::formatLimitsTyping_data()
{
    QTest::addColumn<QString>("format");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("shown");

    // An empty format is the default name pattern, not a pattern that refuses every key.
    QTest::newRow("default: a name") << QString() << "Inlet 2|b" << "Inlet 2|b";
    QTest::newRow("default: no leading digit") << QString() << "2x" << "x";
    QTest::newRow("default: no comma") << QString() << "a,b" << "ab";
    QTest::newRow("own format") << "[A-Z]+" << "AbC" << "AC";
}

void tst_KSLTreeRename::formatLimitsTyping()
{
    QFETCH(QString, format);
    QFETCH(QString, typed);
    QFETCH(QString, shown);
    Fixture f;
    QVERIFY(f.show());
    QLineEdit* editor = f.startRename(format, &f.validator);
    QVERIFY(editor);
    QTest::keyClicks(editor, typed);
    QCOMPARE(editor->text(), shown);
    QTest::keyClick(editor, Qt::Key_Escape);
}

void tst_KSLTreeRename::pasteOfAControlCharacterIsRefused_data()
{
    QTest::addColumn<QString>("format");
    QTest::addColumn<QString>("pasted");

    for (const auto& [character, text] :
         {std::pair<const char*, QString>{"line feed", "\n"}, {"carriage return", "\r"}, {"CR LF", "\r\n"},
          {"tab", "\t"}, {"NUL", QString(QChar(0))}, {"start of heading", "\x01"}, {"delete", "\x7f"},
          {"next line", QString(QChar(0x85))}, {"line separator", QString(QChar(0x2028))}}) {
        const QString pasted = "W" + text + "END";
        QTest::newRow(qPrintable(QStringLiteral("%1, default format").arg(character))) << QString() << pasted;
        // A format of the application's that takes anything still takes no control character.
        QTest::newRow(qPrintable(QStringLiteral("%1, a format taking anything").arg(character))) << ".*" << pasted;
    }
    QTest::newRow("line break at the end") << ".*" << "Outlet\n";
}

// The paste (Ctrl+V) of a text holding a control character changes nothing:
// the editor keeps its text, and Return then renames nothing. A clean paste
// still goes in.
void tst_KSLTreeRename::pasteOfAControlCharacterIsRefused()
{
    QFETCH(QString, format);
    QFETCH(QString, pasted);
    Fixture f;
    QVERIFY(f.show());
    QSignalSpy renamed(f.adaptor, &KSLTreeAdaptor::itemRenamed);
    QLineEdit* editor = f.startRename(format, &f.validator);
    QVERIFY(editor);
    QApplication::clipboard()->setText(pasted);
    QTest::keyClick(editor, Qt::Key_V, Qt::ControlModifier);
    QCOMPARE(editor->text(), QStringLiteral("in"));
    QTest::keyClick(editor, Qt::Key_Return);
    QTRY_VERIFY(!f.openEditor());
    QCOMPARE(renamed.count(), 0);
    QVERIFY(!QApplication::activeModalWidget());

    editor = f.startRename(format, &f.validator);
    QVERIFY(editor);
    QApplication::clipboard()->setText(QStringLiteral("W END"));
    QTest::keyClick(editor, Qt::Key_V, Qt::ControlModifier);
    QCOMPARE(editor->text(), QStringLiteral("W END"));
    QTest::keyClick(editor, Qt::Key_Return);
    QTRY_COMPARE(renamed.count(), 1);
    QCOMPARE(renamed.at(0).at(1).toString(), QStringLiteral("W END"));
}

// An object named as its type would be the type's single object: the box
// says so and nothing is reported; another letter case is another name.
void tst_KSLTreeRename::typeNameShowsTheErrorBox()
{
    Fixture f;
    QVERIFY(f.show());
    QSignalSpy renamed(f.adaptor, &KSLTreeAdaptor::itemRenamed);
    QLineEdit* editor = f.startRename(QString(), &f.validator);
    QVERIFY(editor);
    QTest::keyClicks(editor, QStringLiteral("BOUNDARY "));
    QString text;
    ModalAnswerer answerer(QStringLiteral("type name box"), [&text](QWidget* dialog) {
        auto* box = static_cast<QMessageBox*>(dialog);
        text = box->text();
        box->button(QMessageBox::Ok)->click();
    });
    QTest::keyClick(editor, Qt::Key_Return);
    QTRY_VERIFY(answerer.answered());
    QVERIFY2(text.startsWith(QLatin1String("'BOUNDARY' is the name of the object's type")), qPrintable(text));
    QTRY_VERIFY(!f.openEditor());
    QCOMPARE(renamed.count(), 0);

    QVERIFY(f.show()); // the box took the activation with it
    editor = f.startRename(QString(), &f.validator);
    QVERIFY(editor);
    QTest::keyClicks(editor, QStringLiteral("Boundary"));
    QTest::keyClick(editor, Qt::Key_Return);
    QTRY_COMPARE(renamed.count(), 1);
    QCOMPARE(renamed.at(0).at(1).toString(), QStringLiteral("Boundary"));
}

void tst_KSLTreeRename::onlyWithOneSelectedObject()
{
    Fixture f;
    QVERIFY(f.show());
    f.adaptor->setExtendedSelect(true);
    f.adaptor->setSelected(c_inlet, true);
    f.adaptor->setSelected(c_outlet, true);
    f.adaptor->renameObject(c_inlet, QString(), &f.validator);
    QVERIFY(!f.openEditor());
    f.adaptor->clearSelection();
    f.adaptor->renameObject(c_inlet, QString(), &f.validator);
    QVERIFY(!f.openEditor());
}

void tst_KSLTreeRename::noEditorOnASingleton_data()
{
    QTest::addColumn<QString>("path");
    QTest::newRow("at the top") << "/SOLVER";
    QTest::newRow("under an object") << "/CASE:c1/SOLVER";
}

// A singleton is known by its type alone: it has no name to edit.
void tst_KSLTreeRename::noEditorOnASingleton()
{
    QFETCH(QString, path);
    Fixture f;
    f.adaptor->addObject(path, QString());
    f.adaptor->setCaption(path, QStringLiteral("SOLVER"));
    QVERIFY(f.show());
    QSignalSpy renamed(f.adaptor, &KSLTreeAdaptor::itemRenamed);
    f.adaptor->setSelected(path, true);
    f.adaptor->renameObject(path, QString(), nullptr);
    QCoreApplication::processEvents();
    QVERIFY(!f.openEditor());
    f.elsewhere->setFocus();
    QCOMPARE(renamed.count(), 0);

    // A named object beside it still opens its editor.
    f.adaptor->setSelected(path, false);
    QVERIFY(f.startRename(QString(), nullptr));
}

void tst_KSLTreeRename::renameAskedWhileEditingLeavesTheEditor_data()
{
    QTest::addColumn<QString>("askedFor");
    QTest::newRow("the edited object") << c_inlet;
    QTest::newRow("another object") << c_outlet;
}

// A rename asked for while the editor is open (F2 pressed again, say) leaves
// the editor on its object with the user's typing, and the application's
// handler of Qt's messages hears nothing.
void tst_KSLTreeRename::renameAskedWhileEditingLeavesTheEditor()
{
    QFETCH(QString, askedFor);
    Fixture f;
    QVERIFY(f.show());
    QSignalSpy renamed(f.adaptor, &KSLTreeAdaptor::itemRenamed);
    QLineEdit* editor = f.startRename(QString(), &f.validator);
    QVERIFY(editor);
    QTest::keyClicks(editor, QStringLiteral("Inflow"));
    {
        CerrCapture reports;
        const zel::ScopedQtMsgHandler handler(zel::QtMessageFilter::applicationHandler);
        f.adaptor->clearSelection();
        f.adaptor->setSelected(askedFor, true);
        f.adaptor->renameObject(askedFor, QStringLiteral("[a-z]+"), nullptr);
        QCoreApplication::processEvents();
        QCOMPARE(QString::fromStdString(reports.text()), QString());
    }
    QCOMPARE(f.openEditor(), editor);
    QVERIFY(editor->hasFocus());
    QCOMPARE(editor->text(), QStringLiteral("Inflow"));
    QTest::keyClicks(editor, QStringLiteral(" 2")); // still the first edit's format
    QTest::keyClick(editor, Qt::Key_Return);
    QTRY_VERIFY(!f.openEditor());
    QCOMPARE(renamed.count(), 1);
    QCOMPARE(renamed.at(0).at(0).toString(), c_inlet);
    QCOMPARE(renamed.at(0).at(1).toString(), QStringLiteral("Inflow 2"));
}

void tst_KSLTreeRename::startingTouchesNoCheckBox()
{
    Fixture f;
    QVERIFY(f.show());
    f.adaptor->setCheckable(c_inlet, true);
    f.adaptor->setCheckbox(c_inlet, true);
    QSignalSpy toggled(f.adaptor, QOverload<QString, bool>::of(&KSLTreeAdaptor::stateChanged));
    QLineEdit* editor = f.startRename(QString(), &f.validator);
    QVERIFY(editor);
    QTest::keyClick(editor, Qt::Key_Escape);
    QTRY_VERIFY(!f.openEditor());
    QCOMPARE(toggled.count(), 0);
    QVERIFY(f.adaptor->isChecked(c_inlet));
    QVERIFY(!(f.adaptor->tree()->find(c_inlet, false)->flags() & Qt::ItemIsEditable));
}

ZEL_TEST_MAIN(tst_KSLTreeRename)

#include "tst_KSLTreeRename.moc"
