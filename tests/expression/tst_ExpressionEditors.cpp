/*
 * Holds the single-line and the multi-line editor to the same expectations for inserting text,
 * opening the context menu and leaving with Tab; pasting and bracket colouring are checked on the
 * multi-line one alone. EditorUnderTest wraps one of the two and hides their different calls, so a
 * test states its expected result once. The menu tests share a path: whenMenuShows starts a timer,
 * openContextMenu sends the event, and what was recorded while the menu was open is compared
 * afterwards. A pop-up provider is handed over through the TestStore.
 */
#include "TestMain.h"

#include "ExpressionTestSupport.h"
#include "TestApplication.h"

#include <zel/MultiLineExpressionEditor.h>
#include <zel/SingleLineExpressionEditor.h>

#include <QAbstractScrollArea>
#include <QClipboard>
#include <QLineEdit>
#include <QContextMenuEvent>
#include <QMimeData>
#include <QSignalSpy>
#include <QTextBlock>
#include <QTextLayout>
#include <QVBoxLayout>
#include <QtTest>

#include <memory>

using EP = ExpressionPopupsIF;

namespace {

// One face for both editors.
struct EditorUnderTest
{
    // Creates exactly one of the two editors, without a parent. The other pointer stays null, and
    // the methods below tell the kinds apart by testing `multi`.
    explicit EditorUnderTest(bool multiLine)
    {
        if (multiLine)
            multi = std::make_unique<MultiLineExpressionEditor>(nullptr, "multi");
        else
            single = std::make_unique<SingleLineExpressionEditor>(nullptr, "single");
    }

    QWidget* widget() const { return multi ? static_cast<QWidget*>(multi.get()) : single.get(); }
    IExpressionPopupEditor* editor() const
    {
        return multi ? static_cast<IExpressionPopupEditor*>(multi.get()) : single.get();
    }
    // Leaves the cursor at the end of the selection in both editors: cursor 4 with 3 selected puts
    // it at 7.
    void setText(const QString& text, int cursor, int selected)
    {
        if (multi) {
            multi->setPlainText(text);
            QTextCursor c = multi->textCursor();
            // The first call moves anchor and position together, the second moves the position
            // alone, and the stretch between them is the selection.
            c.setPosition(cursor);
            c.setPosition(cursor + selected, QTextCursor::KeepAnchor);
            multi->setTextCursor(c);
        } else {
            single->setText(text);
            // With nothing selected the position is then set explicitly, since setText leaves the
            // cursor at the end of the text.
            single->setSelection(cursor, selected);
            if (selected == 0)
                single->setCursorPosition(cursor);
        }
    }
    QString text() const { return multi ? multi->toPlainText() : single->text(); }
    int cursor() const { return multi ? multi->textCursor().position() : single->cursorPosition(); }
    // The caller owns the spy. It must be created before the menu opens, or the first signal would
    // be missed.
    QSignalSpy* popupSpy()
    {
        if (multi)
            return new QSignalSpy(multi.get(), &MultiLineExpressionEditor::popupActive);
        return new QSignalSpy(single.get(), &SingleLineExpressionEditor::popupActive);
    }

    std::unique_ptr<SingleLineExpressionEditor> single;
    std::unique_ptr<MultiLineExpressionEditor> multi;
};

// A right click: a text area takes it on its viewport.
void openContextMenu(QWidget* widget)
{
    if (auto* area = qobject_cast<QAbstractScrollArea*>(widget))
        widget = area->viewport();
    // The position is given in the receiving widget's coordinates and again in global ones.
    // sendEvent returns only once the handler is done, so callers can compare results straight
    // after it.
    QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(5, 5), widget->mapToGlobal(QPoint(5, 5)));
    QApplication::sendEvent(widget, &event);
}

} // namespace

// The single- and multi-line expression editors: insertion with the cursor
// offset, and the context menu with and without a pop-up provider.
class tst_ExpressionEditors : public QObject
{
    Q_OBJECT

private slots:
    // QtTest calls init and cleanup around every data row too, so no row sees a provider set by
    // another.
    void init() { m_store = std::make_unique<TestStore>(); }
    void cleanup() { m_store.reset(); }

    void insertion_data();
    void insertion();
    void metaCastAnswersTheInterface();
    void contextMenuWithoutProvider_data();
    void contextMenuWithoutProvider();
    void contextMenuWithProvider_data();
    void contextMenuWithProvider();
    void providerWithoutMenus_data();
    void providerWithoutMenus();
    void richTextArrivesAsPlainText();
    void cursorMoveRecoloursTheText();
    void tabMovesTheFocusOn_data();
    void tabMovesTheFocusOn();

private:
    std::unique_ptr<TestStore> m_store;
};

void tst_ExpressionEditors::insertion_data()
{
    QTest::addColumn<QString>("before");
    QTest::addColumn<int>("cursor");
    QTest::addColumn<int>("selected");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("offset");
    QTest::addColumn<QString>("after");
    QTest::addColumn<int>("cursorAfter");

    // The expected cursor is the insertion point plus the text's length plus the offset: 4 + 6 - 2
    // = 8, just after the opening parenthesis.
    QTest::newRow("call in the middle lands between the parentheses")
        << "x = y" << 4 << 0 << "sin() " << -2 << "x = sin() y" << 8;
    QTest::newRow("offset 0 in the middle: after the text, not at the end")
        << "x = y" << 4 << 0 << "Pressure " << 0 << "x = Pressure y" << 13;
    // Added up like a negative offset, 3 would give 4 + 9 + 3 = 16, past the end of the 14
    // characters; the expected 13 is the end of the inserted text.
    QTest::newRow("a positive offset acts as 0") << "x = y" << 4 << 0 << "Pressure " << 3 << "x = Pressure y" << 13;
    // Characters 4 to 6, "old", give way to "new", and the cursor lands at 4 + 3 = 7.
    QTest::newRow("a selection is replaced") << "x = old + 1" << 4 << 3 << "new" << 0 << "x = new + 1" << 7;
    // 0 + 7 - 3 = 4, before the comma, where the first argument goes.
    QTest::newRow("two-argument call at the start of an empty text") << "" << 0 << 0 << "max(,) " << -3 << "max(,) " << 4;
    QTest::newRow("at the start of a text") << "y" << 0 << 0 << "f() " << -2 << "f() y" << 2;
    // 0 + 2 - 5 would be -3; the cursor has to stop at 0.
    QTest::newRow("an offset beyond the text stops at its start") << "ab" << 0 << 0 << "xy" << -5 << "xyab" << 0;
    // There is no trailing space here, so -3 steps back over the parenthesis and both commas: 4 +
    // 5 - 3 = 6.
    QTest::newRow("a user function with three arguments") << "1 + " << 4 << 0 << "g(,,)" << -3 << "1 + g(,,)" << 6;
}

void tst_ExpressionEditors::insertion()
{
    QFETCH(QString, before);
    QFETCH(int, cursor);
    QFETCH(int, selected);
    QFETCH(QString, text);
    QFETCH(int, offset);
    QFETCH(QString, after);
    QFETCH(int, cursorAfter);

    // Each row runs on a new editor of either kind, so nothing carries over from the first to the
    // second.
    for (const bool multiLine : {false, true}) {
        EditorUnderTest editor(multiLine);
        editor.setText(before, cursor, selected);
        editor.editor()->insertText(text, offset);
        QCOMPARE(editor.text(), after);
        QCOMPARE(editor.cursor(), cursorAfter);
    }
}

void tst_ExpressionEditors::metaCastAnswersTheInterface()
{
    for (const bool multiLine : {false, true}) {
        EditorUnderTest editor(multiLine);
        // The cast by interface must give the very pointer that the static cast gives, or callers
        // holding only a QWidget would reach a different address.
        QCOMPARE(qobject_cast<IExpressionPopupEditor*>(editor.widget()), editor.editor());
        QVERIFY(editor.widget()->inherits("IExpressionPopupEditor"));
    }
    // Default construction, with neither parent nor name, must leave the object name empty and let
    // the editor grow in both directions.
    MultiLineExpressionEditor unnamed;
    QCOMPARE(unnamed.objectName(), QString());
    QCOMPARE(unnamed.sizePolicy().horizontalPolicy(), QSizePolicy::Expanding);
    QCOMPARE(unnamed.sizePolicy().verticalPolicy(), QSizePolicy::Expanding);
}

void tst_ExpressionEditors::contextMenuWithoutProvider_data()
{
    QTest::addColumn<bool>("multiLine");
    QTest::newRow("single line") << false;
    QTest::newRow("multi line") << true;
}

void tst_ExpressionEditors::contextMenuWithoutProvider()
{
    QFETCH(bool, multiLine);
    EditorUnderTest editor(multiLine);
    editor.widget()->show();
    std::unique_ptr<QSignalSpy> spy(editor.popupSpy());
    bool seen = false;
    QStringList entries;
    QList<QVariantList> duringMenu;
    whenMenuShows(
        [&](QMenu* menu) {
            entries = entriesOf(menu);
            // A copy taken while the menu is open: it has to hold the `true` signal alone, which
            // shows that `false` comes only after the menu closes.
            duringMenu = *spy;
        },
        &seen);
    openContextMenu(editor.widget());

    QVERIFY(seen);
    QVERIFY(!entries.contains(QStringLiteral("Edit"))); // the plain standard menu
    QVERIFY(entries.filter(QStringLiteral("Copy")).size() == 1);
    QCOMPARE(duringMenu, (QList<QVariantList>{{true}}));
    QCOMPARE(*spy, (QList<QVariantList>{{true}, {false}}));
}

void tst_ExpressionEditors::contextMenuWithProvider_data()
{
    contextMenuWithoutProvider_data();
}

// The vocabulary menus in the provider's order above "Edit"; an entry chosen
// while the menu runs goes into this editor, registered only meanwhile.
void tst_ExpressionEditors::contextMenuWithProvider()
{
    QFETCH(bool, multiLine);
    QWidget window;
    // Neither this order nor the full list is what the menu shows: the expected entries start with
    // Functions, and EPHxl is available yet gets no entry of its own.
    TestPopups popups({EP::EPVariables, EP::EPExpressions, EP::EPConstants, EP::EPLocations, EP::EPFunctions,
                       EP::EPHxl},
                      &window);
    popups.items[EP::EPFunctions] = {{"max", "max(,) ", -3}};
    m_store->setExpressionPopupsProvider(&popups);
    EditorUnderTest first(false);
    first.single->setText(QStringLiteral("first"));
    popups.registerEditor(first.editor()); // the application's own registration stays at the bottom

    EditorUnderTest editor(multiLine);
    editor.widget()->show();
    editor.setText(QStringLiteral("1 + "), 4, 0);
    std::unique_ptr<QSignalSpy> spy(editor.popupSpy());
    bool seen = false;
    QStringList entries;
    QStringList editEntries;
    whenMenuShows(
        [&](QMenu* menu) {
            // Recorded before the trigger below, so the entries are those the user would see on
            // opening the menu.
            entries = entriesOf(menu);
            if (QMenu* edit = subMenu(menu, QStringLiteral("Edit")))
                editEntries = entriesOf(edit);
            QMenu* functions = subMenu(menu, QStringLiteral("Functions"));
            // The sub-menu is filled only when it shows; before that it has no first action to
            // trigger.
            functions->popup(QPoint()); // fills it
            functions->actions().first()->trigger();
        },
        &seen);
    openContextMenu(editor.widget());

    QVERIFY(seen);
    QCOMPARE(entries, (QStringList{"Functions", "Expressions", "Variables", "Locations", "Constants", "-", "Edit"}));
    QVERIFY(editEntries.filter(QStringLiteral("Copy")).size() == 1);
    QCOMPARE(editor.text(), QStringLiteral("1 + max(,) "));
    // 4 + 7 - 3 = 8, right after the opening parenthesis of "max(,) ".
    QCOMPARE(editor.cursor(), 8);
    QCOMPARE(*spy, (QList<QVariantList>{{true}, {false}}));

    // Its registration ended with the menu: the next insertion goes to the bottom editor.
    popups.insertTextIntoEditor(QStringLiteral(" again"), 0);
    QCOMPARE(first.single->text(), QStringLiteral("first again"));
    QCOMPARE(editor.text(), QStringLiteral("1 + max(,) "));
    QVERIFY(popups.getMenuForType(EP::EPFunctions)); // the vocabulary menus outlive the context menu
    m_store->setExpressionPopupsProvider(nullptr);
}

void tst_ExpressionEditors::providerWithoutMenus_data()
{
    contextMenuWithoutProvider_data();
}

void tst_ExpressionEditors::providerWithoutMenus()
{
    QFETCH(bool, multiLine);
    // An empty list of types: the provider exists but offers nothing.
    TestPopups popups(std::vector<EP::EPMenuType>{});
    m_store->setExpressionPopupsProvider(&popups);
    EditorUnderTest editor(multiLine);
    editor.widget()->show();
    bool seen = false;
    QStringList entries;
    whenMenuShows([&](QMenu* menu) { entries = entriesOf(menu); }, &seen);
    openContextMenu(editor.widget());
    QVERIFY(seen);
    // Having a provider is enough to move the standard entries into "Edit"; the separator stays
    // although no vocabulary menu stands above it.
    QCOMPARE(entries, (QStringList{"-", "Edit"}));
    // The store lives until cleanup, `popups` only until this method returns, so the provider is
    // withdrawn first.
    m_store->setExpressionPopupsProvider(nullptr);
}

void tst_ExpressionEditors::richTextArrivesAsPlainText()
{
    MultiLineExpressionEditor editor;
    QVERIFY(!editor.acceptRichText());
    auto* data = new QMimeData; // the clipboard takes it
    // Both forms are offered, so the editor has to choose. A rich paste would give the same plain
    // text, which is why the markup is looked at as well.
    data->setHtml(QStringLiteral("<b>Pressure</b> * 2"));
    data->setText(QStringLiteral("Pressure * 2"));
    QApplication::clipboard()->setMimeData(data);
    editor.paste();
    QCOMPARE(editor.toPlainText(), QStringLiteral("Pressure * 2"));
    QVERIFY(!editor.toHtml().contains(QStringLiteral("font-weight:600")));
}

// A cursor move colours the whole text again: the bracket pair follows the cursor.
void tst_ExpressionEditors::cursorMoveRecoloursTheText()
{
    MultiLineExpressionEditor editor;
    editor.setPlainText(QStringLiteral("(a)\n(b)"));
    // Counts dark blue characters in one line, not ranges, so a bracket pair gives 2 however its
    // ranges are split. The colours are read from the block's layout, where a syntax highlighter
    // puts them, and not from the text's own character formats.
    const auto bracketRanges = [&editor](int block) {
        int count = 0;
        for (const QTextLayout::FormatRange& range : editor.document()->findBlockByNumber(block).layout()->formats())
            count += range.format.foreground().color() == QColor(Qt::darkBlue) ? range.length : 0;
        return count;
    };
    QTextCursor cursor = editor.textCursor();
    cursor.setPosition(3); // after the first ")"
    editor.setTextCursor(cursor);
    QCOMPARE(bracketRanges(0), 2);
    QCOMPARE(bracketRanges(1), 0);
    // Position 7, after the second ")". The first line must lose its colour although the cursor is
    // no longer in it.
    cursor.movePosition(QTextCursor::End);
    editor.setTextCursor(cursor);
    QCOMPARE(bracketRanges(0), 0);
    QCOMPARE(bracketRanges(1), 2);
}

// An expression holds no tabs: Tab and Shift+Tab leave the editor as they
// leave any field of a form.
void tst_ExpressionEditors::tabMovesTheFocusOn_data()
{
    QTest::addColumn<bool>("multiLine");
    QTest::addColumn<bool>("backward");
    QTest::newRow("single line, Tab") << false << false;
    QTest::newRow("single line, Shift+Tab") << false << true;
    QTest::newRow("multi line, Tab") << true << false;
    QTest::newRow("multi line, Shift+Tab") << true << true;
}

void tst_ExpressionEditors::tabMovesTheFocusOn()
{
    QFETCH(bool, multiLine);
    QFETCH(bool, backward);

    QWidget window;
    // The order of creation matters: Tab follows the order in which widgets join the window, here
    // `before`, the editor, `after`.
    auto* layout = new QVBoxLayout(&window);
    auto* before = new QLineEdit(&window);
    layout->addWidget(before);
    // The window becomes the editor's parent, while the unique_ptr still owns it. Declared after
    // `window`, the editor is destroyed first and removes itself from the window's children.
    EditorUnderTest editor(multiLine);
    layout->addWidget(editor.widget());
    auto* after = new QLineEdit(&window);
    layout->addWidget(after);
    window.show();
    window.activateWindow();
    // A widget has the focus only in the active window, so the checks below depend on this wait.
    QVERIFY(zel::test::waitForWindowActive(&window));
    // With the cursor in the middle of the text, a tab character typed by mistake would show in
    // the last comparison.
    editor.setText(QStringLiteral("sin(a) + b"), 6, 0);
    editor.widget()->setFocus(Qt::OtherFocusReason);
    QTRY_VERIFY(editor.widget()->hasFocus());

    // Shift+Tab is sent as Tab with the Shift modifier, which QWidget treats as a step backward.
    QTest::keyClick(editor.widget(), Qt::Key_Tab, backward ? Qt::ShiftModifier : Qt::NoModifier);
    QTRY_VERIFY((backward ? before : after)->hasFocus());
    QCOMPARE(editor.text(), QStringLiteral("sin(a) + b"));
}

ZEL_TEST_MAIN(tst_ExpressionEditors)
#include "tst_ExpressionEditors.moc"
