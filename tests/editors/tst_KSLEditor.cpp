/*
 * Checks the KSL text editor: how object texts are built and marked with &replace, how they get
 * into the widget, how Process sends them on, and how the find bar moves through them. Two tests
 * call the text functions directly; the others work on a KSLEditor inside a panel, because showing
 * and closing act on the editor's parent. One engine process serves the whole program, started by
 * initTestCase(), and init() sends the values of one domain again before each test. Tests that
 * look at what was sent first take the request count and then read only what came after it.
 */
#include "TestMain.h"

#include "EditorFixture.h"

#include "editors/KSLObjectText.h"

#include <zel/KSLEditor.h>
#include <zel/KSLImportInterface.h>
#include <zel/SearchBar.h>
#include <zel/ZELTextEdit.h>

#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QLineEdit>
#include <QMimeData>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>
#include <QtTest>

namespace {

// Hands out a preset text and counts the calls, which shows that the editor asked even when the
// answer was empty and changed nothing.
class FixedImporter : public zel::KSLImportInterface
{
public:
    QString getImportText() override
    {
        ++calls;
        return text;
    }
    QString text;
    int calls = 0;
};

// An editor inside a panel that starts hidden, as the applications place it.
struct EditorPanel
{
    // The editor is created as a child of panel, which deletes it, so there is no delete here. An
    // importer is passed on as a plain pointer and is declared before the panel by its test, so it
    // outlives the editor.
    explicit EditorPanel(bool replaceMode = false, zel::KSLImportInterface* importer = nullptr)
        : editor(new KSLEditor(&panel, "ksl editor", replaceMode, importer))
    {
        auto* layout = new QVBoxLayout(&panel);
        layout->addWidget(editor);
        panel.resize(600, 500);
    }

    // Keyboard focus needs an active window, so tests that type in the find bar call this first.
    // It gives false if the window does not become active in time.
    bool showActive()
    {
        panel.show();
        panel.activateWindow();
        return zel::test::waitForWindowActive(&panel);
    }

    // The name looked up begins with the "ksl editor" passed in the constructor above; the two
    // have to be changed together.
    zel::ZELTextEdit* edit() const { return editor->findChild<zel::ZELTextEdit*>(QStringLiteral("ksl editor line edit")); }
    zel::SearchBar* bar() const { return editor->findChild<zel::SearchBar*>(QStringLiteral("SearchBar")); }
    QLineEdit* barText() const { return bar()->findChild<QComboBox*>()->lineEdit(); }
    QPushButton* button(const char* name) const { return editor->findChild<QPushButton*>(QLatin1String(name)); }
    QString text() const { return edit()->toPlainText(); }
    // The selected text and where it starts; the cursor position alone when nothing is selected.
    QString selection() const
    {
        const QTextCursor cursor = edit()->textCursor();
        if (!cursor.hasSelection())
            return QStringLiteral("@%1").arg(cursor.position());
        return QStringLiteral("%1@%2").arg(cursor.selectedText()).arg(cursor.selectionStart());
    }

    // Must stay declared before editor: members are initialised in this order, and the editor's
    // constructor is given the panel's address.
    QWidget panel;
    KSLEditor* editor;
};

} // namespace

class tst_KSLEditor : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();

    void replacePrefix_data();
    void replacePrefix();
    void joinLines_data();
    void joinLines();

    void layoutAndFindBar();
    void printStateOfPath_data();
    void printStateOfPath();
    void printStateOfPathsJoinsNonEmptyTexts();
    void printStateOfPathsAllEmptyStaysHidden();
    void printStateOfNameAndType_data();
    void printStateOfNameAndType();
    void setTextShowsTheParent();
    void processSendsExactlyTheText_data();
    void processSendsExactlyTheText();
    void pastedRichTextStaysPlain();
    void textSurvivesEngineUpdates();
    void import();
    void findForwardAndBackward();
    void findAsYouType();
    void findAfterLineSelection();
    void failedStepLeavesTheCursor();
    void ctrlFAndEscape();
    void processDisabledKeepsEditing();
    void closeHidesTheParent();

private:
    EditorEngine m_engine;
};

void tst_KSLEditor::initTestCase()
{
    QVERIFY2(m_engine.start(), qPrintable(m_engine.traced().process.errorText()));
}

void tst_KSLEditor::init()
{
    // QtTest calls init() before each data row too, so changes to DOMAIN:D do not reach the next
    // row. DOMAIN:D2 is not sent again: textSurvivesEngineUpdates() sets its Temperature to 290
    // and comes after the test that expects 280.
    QVERIFY(m_engine.sendKSL(QStringLiteral("FLOW:F\n  DOMAIN:D\n    Temperature = 320\n    Material = Air\n"
                                            "    BOUNDARY:in\n      Location = left\n    END\n  END\nEND\n")));
    // Cleared last, so that messages caused by the reset do not count; the find tests compare the
    // whole list.
    m_engine.window().statusMessages.clear();
}

// --- texts without a widget ------------------------------------------------------

void tst_KSLEditor::replacePrefix_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("expected");

    // The last part of the path gives type and name. The mark goes directly before the type on the
    // first line that holds both, and the rest of the text stays as it is.
    QTest::newRow("header on the first line") << "/BOUNDARY:Inlet 1" << "BOUNDARY: Inlet 1\n  Location = left\nEND\n"
                                              << "&replace BOUNDARY: Inlet 1\n  Location = left\nEND\n";
    QTest::newRow("only line without a line end") << "/BOUNDARY:Inlet 1" << "BOUNDARY: Inlet 1"
                                                  << "&replace BOUNDARY: Inlet 1";
    // Only the innermost object is marked. The mark follows the indentation, so the two blanks
    // before DOMAIN stay in front of &replace.
    QTest::newRow("nested object") << "/FLOW:F/DOMAIN:D" << "FLOW: F\n  DOMAIN: D\n    T = 1\n  END\nEND\n"
                                   << "FLOW: F\n  &replace DOMAIN: D\n    T = 1\n  END\nEND\n";
    // A path part without a colon has no name to look for, so the first line with the type is
    // enough.
    QTest::newRow("singleton, whatever follows") << "/LEGEND" << "# x\n  LEGEND: anything\nEND\n"
                                                 << "# x\n  &replace LEGEND: anything\nEND\n";
    // The word DOMAIN itself contains the name D, yet the first line must not match: a letter
    // inside the type does not count as the name.
    QTest::newRow("type without the name on its line") << "/DOMAIN:D" << "# DOMAIN settings\nDOMAIN: D\nEND\n"
                                                       << "# DOMAIN settings\n&replace DOMAIN: D\nEND\n";
    // When no line matches, the mark is put at the end of the text instead: here "in" stands only
    // on the line after BOUNDARY, so "&replace " follows the last line end.
    QTest::newRow("name on a later line does not count") << "/BOUNDARY:in" << "BOUNDARY: x\n  Location = in\nEND\n"
                                                         << "BOUNDARY: x\n  Location = in\nEND\n&replace ";
    QTest::newRow("no line holds type and name") << "/BOUNDARY:Outlet" << "BOUNDARY: Inlet\nEND\n"
                                                 << "BOUNDARY: Inlet\nEND\n&replace ";
    QTest::newRow("searches are case-sensitive") << "/DOMAIN:D" << "domain: d\nEND\n" << "domain: d\nEND\n&replace ";
    QTest::newRow("non-ASCII name") << "/DOMAIN:Flüssig" << "DOMAIN: Flüssig\nEND\n"
                                    << "&replace DOMAIN: Flüssig\nEND\n";
}

void tst_KSLEditor::replacePrefix()
{
    QFETCH(QString, path);
    QFETCH(QString, text);
    QFETCH(QString, expected);
    QCOMPARE(KSLObjectText::withReplacePrefix(path, text), expected);
}

void tst_KSLEditor::joinLines_data()
{
    QTest::addColumn<QStringList>("lines");
    QTest::addColumn<QString>("expected");

    // The lines are joined as they come, with no separator, so a line end appears only where a
    // line brings its own.
    QTest::newRow("no line ends: no separator") << QStringList{"A", "B"} << "AB";
    QTest::newRow("own line ends kept") << QStringList{"A = 1\n", "END\n"} << "A = 1\nEND\n";
    QTest::newRow("UTF-8") << QStringList{"Name = Flüssig\n", "°C"} << "Name = Flüssig\n°C";
    QTest::newRow("empty") << QStringList{} << "";
}

void tst_KSLEditor::joinLines()
{
    QFETCH(QStringList, lines);
    QFETCH(QString, expected);

    zel::StringVector vector;
    for (const QString& line : lines)
        vector.push_back(line.toStdString());
    QCOMPARE(KSLObjectText::joinLines(vector), expected);

    // The same lines now go through the widget's overload of setText(); the earlier "old" shows
    // that the text is replaced and not extended.
    EditorPanel panel;
    panel.editor->setText(QStringLiteral("old"));
    panel.editor->setText(vector);
    QCOMPARE(panel.text(), expected);
}

// --- the widget ------------------------------------------------------------------

void tst_KSLEditor::layoutAndFindBar()
{
    EditorPanel panel;
    QCOMPARE(panel.editor->getHelpId(), QStringLiteral("KSL Editor"));
    QVERIFY(panel.edit());
    QVERIFY(!panel.edit()->acceptRichText());
    QVERIFY(panel.bar());
    // isHidden() reports an explicit hide, so it tells something here although the panel has not
    // been shown; isVisible() would be false for each child in any case.
    QVERIFY(panel.bar()->isHidden());
    // The box is hidden and unchecked, so the user cannot turn on case-sensitive search here; the
    // find tests rely on "beta" also finding "Beta".
    auto* caseBox = panel.bar()->findChild<QCheckBox*>(QStringLiteral("SearchBar:CaseSensitivity"));
    QVERIFY(caseBox && caseBox->isHidden() && !caseBox->isChecked());
    for (const char* name : {"Process", "Clear", "Close"})
        QVERIFY2(panel.button(name) && panel.button(name)->isEnabled(), name);
    QVERIFY(panel.edit()->minimumHeight() >= 20 * panel.editor->fontMetrics().lineSpacing());
}

void tst_KSLEditor::printStateOfPath_data()
{
    QTest::addColumn<bool>("replaceMode");
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("expected");

    // Material comes before Temperature although the model sets them the other way round:
    // parameters are printed in name order.
    const QString domain = QStringLiteral("  DOMAIN: D\n    Material = Air\n    Temperature = 320\n"
                                          "    BOUNDARY: in\n      Location = left\n    END\n  END\nEND\n");
    QTest::newRow("plain") << false << "/FLOW:F/DOMAIN:D" << "FLOW: F\n" + domain;
    // mid(1) drops one of the two leading blanks, because the expected line already has two before
    // &replace and needs only one after it: "  &replace DOMAIN: D".
    QTest::newRow("replace mode") << true << "/FLOW:F/DOMAIN:D" << "FLOW: F\n  &replace" + domain.mid(1);
    // An unknown object gives an empty text, and no &replace is added to it even in replace mode.
    QTest::newRow("unknown object, replace mode") << true << "/FLOW:F/DOMAIN:none" << "";
}

void tst_KSLEditor::printStateOfPath()
{
    QFETCH(bool, replaceMode);
    QFETCH(QString, path);
    QFETCH(QString, expected);

    // editObject() and printState() must have the same effect for a path, so each row runs through
    // both with a new panel.
    for (bool throughEditObject : {false, true}) {
        EditorPanel panel(replaceMode);
        panel.editor->setText(QStringLiteral("old text"));
        // setText() shows the panel, so it has to be hidden after that call for the later check to
        // prove anything.
        panel.panel.hide();
        if (throughEditObject)
            panel.editor->editObject(path);
        else
            panel.editor->printState(path);
        QCOMPARE(panel.text(), expected);
        QVERIFY(panel.panel.isVisible()); // shown also for an empty text
    }
}

void tst_KSLEditor::printStateOfPathsJoinsNonEmptyTexts()
{
    EditorPanel panel(true);
    // Each text is followed by one extra line end, which makes the blank line between objects. The
    // unknown path in the middle adds nothing, not even that line end. The first text contains the
    // enclosing FLOW and DOMAIN, but only BOUNDARY is marked.
    panel.editor->printState(QStringList{"/FLOW:F/DOMAIN:D/BOUNDARY:in", "/NOTHING:x", "/FLOW:F/DOMAIN:D2"});
    QCOMPARE(panel.text(), QStringLiteral("FLOW: F\n  DOMAIN: D\n    &replace BOUNDARY: in\n      Location = left\n"
                                          "    END\n  END\nEND\n\n"
                                          "FLOW: F\n  &replace DOMAIN: D2\n    Material = Steel\n"
                                          "    Temperature = 280\n  END\nEND\n\n"));
    QVERIFY(panel.panel.isVisible());
}

void tst_KSLEditor::printStateOfPathsAllEmptyStaysHidden()
{
    EditorPanel panel(true);
    panel.editor->setText(QStringLiteral("old text"));
    panel.panel.hide();
    // With a list, the old text is cleared but the panel stays hidden if no path gives a text,
    // unlike the single path above, which shows the panel for an empty text too. An empty list
    // behaves the same way.
    panel.editor->printState(QStringList{"/NOTHING:x", "/FLOW:F/DOMAIN:none"});
    QCOMPARE(panel.text(), QString());
    QVERIFY(panel.panel.isHidden());
    panel.editor->printState(QStringList());
    QVERIFY(panel.panel.isHidden());
}

void tst_KSLEditor::printStateOfNameAndType_data()
{
    QTest::addColumn<bool>("replaceMode");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("type");
    QTest::addColumn<QString>("expected");

    // This form is flat: no enclosing FLOW, no child objects, one blank of indentation and no
    // blank after the colon. The type is put in upper case, so "domain" prints as DOMAIN.
    QTest::newRow("parameters in name order") << false << "D" << "domain"
                                              << "DOMAIN:D\n Material = Air\n Temperature = 320\nEND\n";
    QTest::newRow("replace mode") << true << "D" << "DOMAIN"
                                  << "&replace DOMAIN:D\n Material = Air\n Temperature = 320\nEND\n";
    // Without parameters the object still gets its header and END, but no &replace, even in
    // replace mode.
    QTest::newRow("no parameters: no prefix") << true << "nothing" << "Boundary" << "BOUNDARY:nothing\nEND\n";
}

void tst_KSLEditor::printStateOfNameAndType()
{
    QFETCH(bool, replaceMode);
    QFETCH(QString, name);
    QFETCH(QString, type);
    QFETCH(QString, expected);

    EditorPanel panel(replaceMode);
    // Taken before printState(), so that the search below sees only requests made from here on.
    const int before = m_engine.requestCount();
    panel.editor->printState(QStringPair(name, type));
    QCOMPARE(panel.text(), expected);
    QVERIFY(panel.panel.isVisible());
    const QStringList requests = requestsBeforeSentinel(m_engine.traced(), m_engine.api(), before);
    // The request carries the name but not the type, so D is asked for in the same way whatever
    // type the row gives.
    QVERIFY2(requests.contains(QStringLiteral("QURY object parameters,%1,Base").arg(name)),
             qPrintable(requests.join('|')));
}

void tst_KSLEditor::setTextShowsTheParent()
{
    EditorPanel panel;
    panel.editor->setText(QStringLiteral("old"));
    // The setText() before has already shown the panel; without hiding it again the last check
    // would pass whatever the second call does.
    panel.panel.hide();
    panel.editor->setText(QStringLiteral("A = 1\n"));
    QCOMPARE(panel.text(), QStringLiteral("A = 1\n"));
    QVERIFY(panel.panel.isVisible());
}

void tst_KSLEditor::processSendsExactlyTheText_data()
{
    QTest::addColumn<QString>("text");

    QTest::newRow("object text") << "FLOW:F\n  DOMAIN:D\n    Temperature = 330\n  END\nEND\n";
    // These texts look like markup. Read as rich text, "x<b>y</b>" would lose its tags and "&amp;"
    // would become "&", so the engine would receive something else than the user wrote.
    QTest::newRow("tags in a value") << "FLOW:F\n  DOMAIN:D\n    Material = x<b>y</b>\n  END\nEND\n";
    QTest::newRow("comparison in an expression") << "FLOW:F\n  DOMAIN:D\n    Material = a<b>c\n  END\nEND\n";
    QTest::newRow("starts like a markup comment") << "<!-- c -->\nFLOW:F\n  DOMAIN:D\n    Material = W\n  END\nEND\n";
    QTest::newRow("entities") << "FLOW:F\n  DOMAIN:D\n    Material = &amp; &lt;\n  END\nEND\n";
}

void tst_KSLEditor::processSendsExactlyTheText()
{
    QFETCH(QString, text);

    EditorPanel panel;
    panel.editor->setText(text);
    QCOMPARE(panel.text(), text);
    const int before = m_engine.requestCount();
    QTest::mouseClick(panel.button("Process"), Qt::LeftButton);
    // commandsSince() sends a sentinel and takes what came before it, so this proves that exactly
    // one command was sent, unchanged down to its last line end.
    QCOMPARE(m_engine.commandsSince(before), QStringList{text});
    QCOMPARE(panel.text(), text); // the text stays after processing
}

// A paste offering rich text arrives as its plain text, tags included.
void tst_KSLEditor::pastedRichTextStaysPlain()
{
    EditorPanel panel;
    auto* data = new QMimeData; // the clipboard owns it
    // The two forms differ on purpose in the test data: the HTML would give "Material = Air", so
    // the result shows which one was pasted.
    data->setHtml(QStringLiteral("<b>Material</b> = Air"));
    data->setText(QStringLiteral("Material = a<b>c"));
    QApplication::clipboard()->setMimeData(data);
    QTest::keyClick(panel.edit(), Qt::Key_V, Qt::ControlModifier);
    QCOMPARE(panel.text(), QStringLiteral("Material = a<b>c"));
}

// Engine updates and refresh requests never touch the user's text.
void tst_KSLEditor::textSurvivesEngineUpdates()
{
    EditorPanel panel;
    QVERIFY(panel.showActive());
    panel.editor->printState(QStringLiteral("/FLOW:F/DOMAIN:D2"));
    const QString shown = panel.text();
    // printState() leaves the cursor at the start, so the typed text lands in front of the printed
    // one, as the last comparison expects.
    QTest::keyClicks(panel.edit(), QStringLiteral("# mine"));
    // The engine now holds 290 for the object on display. Neither this update nor the explicit
    // updateKSL() after it may bring the new value into the text.
    QVERIFY(m_engine.sendKSL(QStringLiteral("FLOW:F\n  DOMAIN:D2\n    Temperature = 290\n  END\nEND\n")));
    panel.editor->updateKSL();
    QCOMPARE(panel.text(), QStringLiteral("# mine") + shown);
}

void tst_KSLEditor::import()
{
    FixedImporter importer;
    EditorPanel panel(false, &importer);
    panel.editor->setText(QStringLiteral("old"));
    panel.panel.hide();

    importer.text = QString();
    // Emitting the text edit's signal directly starts the import without any menu or key.
    emit panel.edit()->importPressed();
    // An empty import text changes nothing: the importer was asked once, but the old text stays
    // and the panel is not shown.
    QCOMPARE(importer.calls, 1);
    QCOMPARE(panel.text(), QStringLiteral("old"));
    QVERIFY(panel.panel.isHidden());

    importer.text = QStringLiteral("VECTOR:v\n  Length = a<b>c\nEND\n");
    emit panel.edit()->importPressed();
    QCOMPARE(panel.text(), importer.text);
    QVERIFY(panel.panel.isVisible());

    EditorPanel without;
    without.editor->setText(QStringLiteral("kept"));
    // Without an importer the signal must have no effect, and the null pointer must not be used.
    emit without.edit()->importPressed();
    QCOMPARE(without.text(), QStringLiteral("kept"));
}

// Next finds matches in order, also one directly after the last; previous
// goes back word by word; neither wraps.
void tst_KSLEditor::findForwardAndBackward()
{
    EditorPanel panel;
    QVERIFY(panel.showActive());
    // Positions count each line end as one character: beta is at 6, Beta at 11, and the two halves
    // of betabeta are at 16 and 20. The halves touch, so a search that skipped a character after a
    // match would miss the second.
    panel.editor->setText(QStringLiteral("alpha beta\nBeta betabeta\n"));
    QTest::keyClick(panel.edit(), Qt::Key_F, Qt::ControlModifier);
    QVERIFY(panel.bar()->isVisible());
    QTest::keyClicks(panel.barText(), QStringLiteral("beta"));
    QCOMPARE(panel.selection(), QStringLiteral("beta@6"));

    const QStringList forward{"Beta@11", "beta@16", "beta@20"};
    for (const QString& expected : forward) {
        QTest::keyClick(panel.edit(), Qt::Key_F3);
        QCOMPARE(panel.selection(), expected);
    }
    QVERIFY(m_engine.window().statusMessages.isEmpty());

    QTest::mouseClick(panel.bar()->findChild<QToolButton*>(QStringLiteral("SearchBar:NextB")), Qt::LeftButton);
    // A failed step drops the selection but keeps the cursor at 24, the end of the last match, and
    // reports once.
    QCOMPARE(panel.selection(), QStringLiteral("@24"));
    QCOMPARE(m_engine.window().statusMessages, QStringList{"No match found"});

    // Going back starts before the word at the cursor, so from 24 both matches inside betabeta are
    // passed over and Beta at 11 comes first.
    const QStringList backward{"Beta@11", "beta@6"};
    for (const QString& expected : backward) {
        QTest::keyClick(panel.edit(), Qt::Key_F3, Qt::ShiftModifier);
        QCOMPARE(panel.selection(), expected);
    }
}

// Typing in the find bar grows the match in place and reports a text that is not there.
void tst_KSLEditor::findAsYouType()
{
    EditorPanel panel;
    QVERIFY(panel.showActive());
    panel.editor->setText(QStringLiteral("END\nBOUNDARY: in\n  Location = left\nEND\n"));
    QTest::keyClick(panel.edit(), Qt::Key_F, Qt::ControlModifier);
    // Each key has to search from the start of the current match. Searching from its end would
    // lose the L at 19 as soon as the "o" is typed. The selection shows the letters of the text,
    // so a typed "l" gives "L".
    const QStringList steps{"L@19", "Lo@19", "Loc@19", "Loca@19"};
    for (int i = 0; i < steps.size(); ++i) {
        QTest::keyClick(panel.barText(), QStringLiteral("loca").at(i).toLatin1());
        QCOMPARE(panel.selection(), steps[i]);
    }
    QVERIFY(m_engine.window().statusMessages.isEmpty());
    // The bar now holds "locax", which does not occur. The key must reach only the bar, so the
    // editor's text is compared as well.
    QTest::keyClick(panel.barText(), 'x');
    QCOMPARE(m_engine.window().statusMessages, QStringList{"No match found"});
    QCOMPARE(panel.text(), QStringLiteral("END\nBOUNDARY: in\n  Location = left\nEND\n"));

}

// A selection that ends at the start of a line (a whole line selected): the
// search starts at that line, not at the word before it.
void tst_KSLEditor::findAfterLineSelection()
{
    EditorPanel panel;
    QVERIFY(panel.showActive());
    panel.editor->setText(QStringLiteral("ab\nab x\n"));
    panel.edit()->moveCursor(QTextCursor::Start);
    // Shift+Down from the start selects "ab" with its line end, which puts the cursor at 3, the
    // start of the second line. The match has to be the one at 3 and not the one at 0.
    QTest::keyClick(panel.edit(), Qt::Key_Down, Qt::ShiftModifier);
    QCOMPARE(panel.edit()->textCursor().position(), 3);
    QTest::keyClick(panel.edit(), Qt::Key_F, Qt::ControlModifier);
    QTest::keyClicks(panel.barText(), QStringLiteral("ab"));
    QCOMPARE(panel.selection(), QStringLiteral("ab@3"));
}

void tst_KSLEditor::failedStepLeavesTheCursor()
{
    EditorPanel panel;
    QVERIFY(panel.showActive());
    panel.editor->setText(QStringLiteral("one two three\n"));
    QTest::keyClick(panel.edit(), Qt::Key_F, Qt::ControlModifier);
    QTest::keyClicks(panel.barText(), QStringLiteral("two"));
    QCOMPARE(panel.selection(), QStringLiteral("two@4"));

    QTest::keyClick(panel.edit(), Qt::Key_F3);
    // No second "two" follows, so the cursor stays at 7, behind the match, with nothing selected.
    QCOMPARE(panel.selection(), QStringLiteral("@7"));
    QTest::keyClick(panel.edit(), Qt::Key_F3, Qt::ShiftModifier);
    // Going back starts before the word that ends at 7, which is "two" itself, so it is not found
    // again. The cursor must return to 7, and each of the two failed steps adds a message.
    QCOMPARE(panel.selection(), QStringLiteral("@7"));
    QCOMPARE(m_engine.window().statusMessages.size(), 2);
}

void tst_KSLEditor::ctrlFAndEscape()
{
    EditorPanel panel;
    QVERIFY(panel.showActive());
    panel.editor->setText(QStringLiteral("ab ab ab\n"));
    QTest::keyClick(panel.edit(), Qt::Key_F, Qt::ControlModifier);
    QVERIFY(panel.bar()->isVisible());
    // The focus may change only after events have been processed, so this is polled.
    // isAncestorOf() gives false while no widget has the focus.
    QTRY_VERIFY(panel.bar()->isAncestorOf(QApplication::focusWidget()));
    QTest::keyClicks(panel.barText(), QStringLiteral("ab"));
    QCOMPARE(panel.selection(), QStringLiteral("ab@0"));

    // With the bar shown, Ctrl+F in the text steps on.
    QTest::keyClick(panel.edit(), Qt::Key_F, Qt::ControlModifier | Qt::ShiftModifier);
    // Shift was held as well, yet the step goes forward from 0 to 3; only with F3 does Shift turn
    // the direction.
    QCOMPARE(panel.selection(), QStringLiteral("ab@3"));
    QVERIFY(panel.bar()->isVisible());

    // Escape is sent to the text and not to the bar, so the text edit has to pass the request to
    // close on to the bar.
    QTest::keyClick(panel.edit(), Qt::Key_Escape);
    QVERIFY(panel.bar()->isHidden());
    QCOMPARE(panel.text(), QStringLiteral("ab ab ab\n"));
}

void tst_KSLEditor::processDisabledKeepsEditing()
{
    EditorPanel panel;
    QVERIFY(panel.showActive());
    panel.editor->setProcessEnabled(false);
    QVERIFY(!panel.button("Process")->isEnabled());
    const int before = m_engine.requestCount();
    QTest::mouseClick(panel.button("Process"), Qt::LeftButton);
    // Only sending is switched off: a click on the disabled button sends nothing, while typing,
    // finding and Clear below still work.
    QCOMPARE(m_engine.commandsSince(before), QStringList());

    QTest::keyClicks(panel.edit(), QStringLiteral("x = 1 y"));
    QCOMPARE(panel.text(), QStringLiteral("x = 1 y"));
    // Typing leaves the cursor at the end of the line, and the search does not wrap, so without
    // going back to the start the 1 at position 4 would not be found.
    QTest::keyClick(panel.edit(), Qt::Key_Home);
    QTest::keyClick(panel.edit(), Qt::Key_F, Qt::ControlModifier);
    QTest::keyClicks(panel.barText(), QStringLiteral("1"));
    QCOMPARE(panel.selection(), QStringLiteral("1@4"));
    QTest::mouseClick(panel.button("Clear"), Qt::LeftButton);
    QCOMPARE(panel.text(), QString());

    // Called without an argument, it enables the button again.
    panel.editor->setProcessEnabled();
    QVERIFY(panel.button("Process")->isEnabled());
}

void tst_KSLEditor::closeHidesTheParent()
{
    EditorPanel panel;
    QVERIFY(panel.showActive());
    panel.editor->setText(QStringLiteral("kept\n"));
    QTest::mouseClick(panel.button("Close"), Qt::LeftButton);
    // Close hides the surrounding panel and not just the editor. The text is kept, while
    // isReadyToShow() turns false.
    QVERIFY(panel.panel.isHidden());
    QVERIFY(!panel.editor->isReadyToShow());
    QCOMPARE(panel.text(), QStringLiteral("kept\n"));
}

ZEL_TEST_MAIN(tst_KSLEditor)
#include "tst_KSLEditor.moc"
