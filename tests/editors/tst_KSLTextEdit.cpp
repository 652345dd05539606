/*
 * Checks the colouring of single lines of text and the signals that a text edit raises for keys
 * and context menu entries. Highlighting is turned into a string with one letter per character, so
 * a row can state the expected format of every position beside the line itself. Signals are
 * collected by spies and compared as a complete list, which makes an unexpected extra signal fail
 * as well as a missing one. The context menu is operated by a timer that has to be started before
 * the click that opens it.
 */
#include "TestMain.h"

#include <zel/KSLSyntaxHighlighter.h>
#include <zel/ZELTextEdit.h>

#include <QApplication>
#include <QMenu>
#include <QSignalSpy>
#include <QTextBlock>
#include <QTextLayout>
#include <QTimer>
#include <QtTest>

namespace {

// One character per position of a highlighted line:
//  '.' no format, 'n' the base font, 'b' the base font in bold, 'i' the base
//  font in italic, 'c' dark cyan, 'r' dark red, '?' anything else (a format
//  mixing font and colour, another font or colour).
QChar formatCode(const QTextCharFormat& format)
{
    // A range may exist and still set nothing; it reads the same as a position without a range.
    if (format.properties().isEmpty())
        return QLatin1Char('.');
    const bool hasFont = format.hasProperty(QTextFormat::FontWeight) || format.hasProperty(QTextFormat::FontItalic)
                         || format.hasProperty(QTextFormat::FontFamily);
    // Colour is tested first, and it must come alone: a coloured range that also sets a font
    // property gives '?', so a mixture can't pass as 'c' or 'r'.
    if (format.hasProperty(QTextFormat::ForegroundBrush)) {
        if (hasFont)
            return QLatin1Char('?');
        const QColor colour = format.foreground().color();
        if (colour == QColor(0, 128, 128))
            return QLatin1Char('c');
        if (colour == QColor(128, 0, 0))
            return QLatin1Char('r');
        return QLatin1Char('?');
    }
    // Font formats are compared with the application font, so the expected codes don't depend on
    // which font the machine uses.
    const QFont base = QApplication::font();
    if (format.fontFamily() != base.family())
        return QLatin1Char('?');
    // Italic counts only at normal weight; bold italic gives '?'.
    if (format.fontItalic())
        return format.fontWeight() == QFont::Normal ? QLatin1Char('i') : QLatin1Char('?');
    if (format.fontWeight() == QFont::Bold)
        return QLatin1Char('b');
    return format.fontWeight() == QFont::Normal ? QLatin1Char('n') : QLatin1Char('?');
}

// The codes of the first line of the edit's document, read from its layout.
QString formatCodes(QTextEdit& edit)
{
    const QTextBlock block = edit.document()->firstBlock();
    // A block's length includes its paragraph separator, so "  END" has length 6 and gives 5
    // codes.
    QString codes(block.length() - 1, QLatin1Char('.'));
    // The highlighter puts its formats in the block's layout and leaves the document's own
    // character formats alone, so this is the place to read them.
    for (const QTextLayout::FormatRange& range : block.layout()->formats()) {
        // Where ranges overlap, the later one overwrites the code. The second bound keeps a range
        // that reaches past the text from writing outside the string.
        for (int i = range.start; i < range.start + range.length && i < codes.size(); ++i)
            codes[i] = formatCode(range.format);
    }
    return codes;
}

// Picks the entry with this text from the context menu once it is open and
// records the menu's entries; Escape when there is no such entry.
struct MenuChooser
{
    QString choose;
    QStringList seen; // entry texts, "-" for a separator

    // Returns at once and polls every 10 ms, 500 times by default, or about 5 seconds. Because
    // timers do the work, it also runs while an open menu keeps its own event loop. The lambdas
    // hold this, so the chooser must stay in place until polling ends.
    void start(int polls = 500)
    {
        QTimer::singleShot(10, [this, polls] { poll(polls); });
    }
    void poll(int polls)
    {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        // Nothing is recorded until the popup is visible, since its entries need their final
        // geometry for the click below.
        if (!menu || !menu->isVisible()) {
            if (polls > 0)
                QTimer::singleShot(10, [this, polls] { poll(polls - 1); });
            return;
        }
        QAction* chosen = nullptr;
        // The whole menu is recorded even after a match, because the test compares the entries at
        // its end.
        for (QAction* action : menu->actions()) {
            seen << (action->isSeparator() ? QStringLiteral("-") : action->text());
            if (!action->isSeparator() && action->text() == choose)
                chosen = action;
        }
        if (chosen)
            QTest::mouseClick(menu, Qt::LeftButton, Qt::NoModifier, menu->actionGeometry(chosen).center());
        else
            QTest::keyClick(menu, Qt::Key_Escape);
    }
};

// Attaches one spy to each of the five signals on construction, so only what is raised after that
// counts.
struct EditSignals
{
    explicit EditSignals(zel::ZELTextEdit& edit)
        : search(&edit, &zel::ZELTextEdit::searchPressed)
        , next(&edit, &zel::ZELTextEdit::nextPressed)
        , prev(&edit, &zel::ZELTextEdit::prevPressed)
        , hide(&edit, &zel::ZELTextEdit::hidePressed)
        , import(&edit, &zel::ZELTextEdit::importPressed)
    {
    }
    // The names of the signals raised, in a fixed order.
    QStringList raised() const
    {
        QStringList names;
        const std::pair<const char*, const QSignalSpy*> spies[] = {
            {"search", &search}, {"next", &next}, {"prev", &prev}, {"hide", &hide}, {"import", &import}};
        // Each name is repeated as often as its signal was raised: two presses of F3 would give
        // "next", "next". The order is that of the table and says nothing about which signal came
        // first.
        for (const auto& [name, spy] : spies)
            for (int i = 0; i < spy->count(); ++i)
                names << QLatin1String(name);
        return names;
    }
    QSignalSpy search, next, prev, hide, import;
};

} // namespace

class tst_KSLTextEdit : public QObject
{
    Q_OBJECT

private slots:
    void highlighting_data();
    void highlighting();
    void highlightingFollowsEdits();

    void keys_data();
    void keys();
    void keysKeepTheirEditing();
    void contextMenu_data();
    void contextMenu();
};

// Each row pairs a line with a code string of the same length, so column i of one describes column
// i of the other.
void tst_KSLTextEdit::highlighting_data()
{
    QTest::addColumn<QString>("line");
    QTest::addColumn<QString>("codes");

    // "BOUNDARY:" takes 9 characters, colon included; the remaining 8, starting with the blank
    // after the colon, belong to the name.
    QTest::newRow("header: type dark cyan, name dark red") << "BOUNDARY: Inlet 1"
                                                          << "cccccccccrrrrrrrr";
    QTest::newRow("parameter keeps the base font") << "  Visibility = 1"
                                                   << "nnnnnnnnnnnnnnnn";
    QTest::newRow("indented header starts at its text") << "  DOMAIN:D"
                                                        << "nncccccccr";
    QTest::newRow("END dark cyan") << "  END"
                                   << "nnccc";
    QTest::newRow("END after other text is no END") << "x END"
                                                    << "nnnnn";
    // The three letters are coloured even when the word goes on, and only the X falls back to the
    // base font.
    QTest::newRow("END followed by letters") << "ENDX"
                                             << "cccn";
    // The last colon decides: it is the 19th character, so the name C1 in the middle is dark cyan
    // too and only L1 is dark red.
    QTest::newRow("path: dark cyan through the last colon") << "/CONTOUR:C1/LEGEND:L1"
                                                            << "cccccccccccccccccccrr";
    // 8 base characters, 2 bold for $x, 5 base, then 6 italic from the # to the end.
    QTest::newRow("dollar word and comment") << "Value = $x + 1 # note"
                                             << "nnnnnnnnbbnnnnniiiiii";
    QTest::newRow("dollar word ending the line") << "Value = $x"
                                                 << "nnnnnnnnbb";
    // The bold covers the first 13 characters, with $x making no difference inside it, and the
    // comment takes the last 3.
    QTest::newRow("bang line bold up to its comment") << "! my $x = 1; # c"
                                                      << "bbbbbbbbbbbbbiii";
    QTest::newRow("indented bang line") << "  !x"
                                        << "bbbb";
    // The bold replaces the header colour on its two characters only; dark red resumes with the
    // blank after $n.
    QTest::newRow("dollar word keeps its bold over the header colours") << "A: $n b"
                                                                        << "ccrbbrr";
    // With the colon as the last character, the dark cyan part is the whole line and covers the
    // earlier bold.
    QTest::newRow("line ending in a colon loses its dollar bold") << "$a B:"
                                                                  << "ccccc";
    QTest::newRow("line ending in a dollar: no header colours") << "A: b $"
                                                                << "nnnnnb";
    QTest::newRow("line ending in a dollar: no END colour") << "END $"
                                                            << "nnnnb";
    // The $ lies within the comment and is italic, yet it still ends the line, so "A:" gets no
    // dark cyan.
    QTest::newRow("line ending in a dollar keeps its comment") << "A: # c $"
                                                               << "nnniiiii";
    QTest::newRow("comment on a header") << "BOUNDARY: b # c"
                                         << "cccccccccrrriii";
    // A second $ doesn't start a new word; the four characters up to the blank are one bold run.
    QTest::newRow("dollar word up to the next blank only") << "$a$b c"
                                                           << "bbbbnn";
    // Such a line receives no format at all, not even the base font that other plain text gets.
    QTest::newRow("blanks and tabs only") << " \t  \t"
                                          << ".....";
    QTest::newRow("tab before a header") << "\tLEGEND:"
                                         << "nccccccc";
}

void tst_KSLTextEdit::highlighting()
{
    QFETCH(QString, line);
    QFETCH(QString, codes);

    QTextEdit edit;
    // The edit becomes the parent and deletes the highlighter, so no separate cleanup is needed.
    auto* highlighter = new KSLSyntaxHighlighter(&edit);
    QCOMPARE(highlighter->parent(), &edit);
    edit.setPlainText(line);
    // No event loop runs between setting the text and this check, so the formatting has to happen
    // within setPlainText().
    QCOMPARE(formatCodes(edit), codes);
    // A second pass over unchanged text must give the same codes, which catches formats that
    // depend on the previous pass.
    highlighter->rehighlight();
    QCOMPARE(formatCodes(edit), codes);
}

// Typing into a line formats it again; what it no longer is loses its format.
void tst_KSLTextEdit::highlightingFollowsEdits()
{
    QTextEdit edit;
    new KSLSyntaxHighlighter(&edit);
    edit.setPlainText(QStringLiteral("BOUNDARY: b"));
    QCOMPARE(formatCodes(edit), QStringLiteral("cccccccccrr"));
    // setPlainText() leaves the cursor at the start, and the typed text has to extend the line at
    // its end.
    edit.moveCursor(QTextCursor::End);
    QTest::keyClicks(&edit, QStringLiteral(" = 1"));
    QCOMPARE(edit.toPlainText(), QStringLiteral("BOUNDARY: b = 1"));
    // With " = 1" added the line is no longer taken as a header: the 11 coloured positions and the
    // 4 new ones all carry the base font.
    QCOMPARE(formatCodes(edit), QStringLiteral("nnnnnnnnnnnnnnn"));
}

void tst_KSLTextEdit::keys_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<QStringList>("raised");

    // QTest checks the type of each value against its column, so the enum values are turned into
    // int here and in the rows.
    const int ctrl = Qt::ControlModifier;
    QTest::newRow("Ctrl+F") << int(Qt::Key_F) << ctrl << QStringList{"search"};
    QTest::newRow("Ctrl+Shift+F") << int(Qt::Key_F) << int(ctrl | Qt::ShiftModifier) << QStringList{"search"};
    QTest::newRow("Ctrl+Alt+F") << int(Qt::Key_F) << int(ctrl | Qt::AltModifier) << QStringList{"search"};
    QTest::newRow("F alone types") << int(Qt::Key_F) << int(Qt::NoModifier) << QStringList();
    QTest::newRow("Alt+F") << int(Qt::Key_F) << int(Qt::AltModifier) << QStringList();
    QTest::newRow("F3") << int(Qt::Key_F3) << int(Qt::NoModifier) << QStringList{"next"};
    QTest::newRow("Ctrl+F3") << int(Qt::Key_F3) << ctrl << QStringList{"next"};
    QTest::newRow("Shift+F3") << int(Qt::Key_F3) << int(Qt::ShiftModifier) << QStringList{"prev"};
    QTest::newRow("Escape") << int(Qt::Key_Escape) << int(Qt::NoModifier) << QStringList{"hide"};
    // A Ctrl combination without a meaning of its own must stay silent.
    QTest::newRow("Ctrl+G") << int(Qt::Key_G) << ctrl << QStringList();
}

void tst_KSLTextEdit::keys()
{
    QFETCH(int, key);
    QFETCH(int, modifiers);
    QFETCH(QStringList, raised);

    // Import is allowed here, yet no row expects "import", so the keys listed are also shown not
    // to raise it.
    zel::ZELTextEdit edit(nullptr, "edit", true);
    EditSignals spies(edit);
    QTest::keyClick(&edit, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
    QCOMPARE(spies.raised(), raised);
}

// The keys that raise signals still reach the edit: Ctrl+F does not type an
// "f", and an ordinary key after them types as usual.
void tst_KSLTextEdit::keysKeepTheirEditing()
{
    zel::ZELTextEdit edit(nullptr, "edit", false);
    QCOMPARE(edit.objectName(), QStringLiteral("edit"));
    QTest::keyClick(&edit, Qt::Key_F, Qt::ControlModifier);
    QTest::keyClick(&edit, Qt::Key_F3);
    QTest::keyClick(&edit, Qt::Key_Escape);
    QTest::keyClicks(&edit, QStringLiteral("ab"));
    // Exactly "ab" shows that none of the three special keys left a character behind or stopped
    // later typing.
    QCOMPARE(edit.toPlainText(), QStringLiteral("ab"));
}

void tst_KSLTextEdit::contextMenu_data()
{
    QTest::addColumn<bool>("canImport");
    QTest::addColumn<QString>("choose");
    QTest::addColumn<QStringList>("raised");

    QTest::newRow("find") << false << "Find" << QStringList{"search"};
    QTest::newRow("find with import") << true << "Find" << QStringList{"search"};
    QTest::newRow("import") << true << "Import..." << QStringList{"import"};
    // The entry is absent, so the chooser presses Escape and no signal may follow.
    QTest::newRow("no import entry without importer") << false << "Import..." << QStringList();
}

void tst_KSLTextEdit::contextMenu()
{
    QFETCH(bool, canImport);
    QFETCH(QString, choose);
    QFETCH(QStringList, raised);

    QWidget window;
    auto* edit = new zel::ZELTextEdit(&window, "edit", canImport);
    edit->setGeometry(0, 0, 300, 200);
    window.resize(300, 200);
    window.show();
    // The click below goes to the native window, which has to be on screen before it can receive
    // one.
    QVERIFY(zel::test::waitForWindowExposed(&window));
    EditSignals spies(*edit);

    MenuChooser chooser{choose, {}};
    // The polling must already be running, since the click may not return until the menu closes.
    chooser.start();
    // Sent to the window handle because Qt turns a right click into a context menu event at window
    // level; a click sent straight to the widget would open nothing. The point (50, 50) lies
    // within the edit's 300 by 200 area.
    QTest::mouseClick(window.windowHandle(), Qt::RightButton, Qt::NoModifier, QPoint(50, 50));
    // The waits follow the order of events: entries read, popup closed, signals delivered.
    QTRY_VERIFY(!chooser.seen.isEmpty());
    QTRY_VERIFY(!QApplication::activePopupWidget());
    QTRY_COMPARE(spies.raised(), raised);

    // The standard entries, then the editor's own at the end.
    QStringList ownEntries{"-", "Find"};
    if (canImport)
        ownEntries << "-" << "Import...";
    // Requires at least one standard entry in front of the editor's own, and keeps the start index
    // for mid() above zero.
    QVERIFY2(chooser.seen.size() > ownEntries.size(), qPrintable(chooser.seen.join('|')));
    QCOMPARE(chooser.seen.mid(chooser.seen.size() - ownEntries.size()), ownEntries);
}

ZEL_TEST_MAIN(tst_KSLTextEdit)
#include "tst_KSLTextEdit.moc"
