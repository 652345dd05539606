/*
 * Lets the user write, load, search and send KSL text. Text from the engine, a caller or the
 * importer goes through showText, which replaces the content and brings up the parent widget;
 * process hands the whole text to sendKSL. Signals from the search bar and the text edit meet in
 * search, next and prev, which share m_lastSearch: search stores it, and the other two look for it
 * again from the cursor.
 */
#include "editors/KSLObjectText.h"

#include <zel/EngineInterface.h>
#include <zel/KSLEditor.h>
#include <zel/KSLImportInterface.h>
#include <zel/KSLSyntaxHighlighter.h>
#include <zel/MainWindowServices.h>
#include <zel/QUserMsg.h>
#include <zel/SearchBar.h>
#include <zel/ZELTextEdit.h>

#include <QHBoxLayout>
#include <QPushButton>
#include <QTextCursor>
#include <QVBoxLayout>

namespace {
const int c_noMatchMessageMs = 1000;
const int c_minimumLines = 20;
} // namespace

// A null importer is allowed: the text edit is then built with false as its last argument, and
// import returns at once.
KSLEditor::KSLEditor(QWidget* parent, const char* name, bool replaceMode, zel::KSLImportInterface* importer)
    : KSLObjectWidget(parent, name)
    , m_edit(new zel::ZELTextEdit(this, "ksl editor line edit", importer != nullptr))
    , m_searchBar(new zel::SearchBar(this, "SearchBar", false, 0, false, false))
    , m_processButton(new QPushButton(zel::QUserMsg("Process"), this))
    , m_clearButton(new QPushButton(zel::QUserMsg("Clear"), this))
    , m_closeButton(new QPushButton(zel::QUserMsg("Close"), this))
    , m_replaceMode(replaceMode)
    , m_importer(importer)
{
    // Plain text only: rich text would swallow "<b>" or "<!--" in a command and
    // Process would send another text than the one shown.
    m_edit->setAcceptRichText(false);
    // At a line spacing of 15 pixels this keeps at least 20 * 15 = 300 pixels.
    m_edit->setMinimumHeight(c_minimumLines * fontMetrics().lineSpacing());
    m_edit->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    new KSLSyntaxHighlighter(m_edit);

    m_processButton->setObjectName(QStringLiteral("Process"));
    m_clearButton->setObjectName(QStringLiteral("Clear"));
    m_closeButton->setObjectName(QStringLiteral("Close"));
    buildLayout();

    connect(m_searchBar, qOverload<const QString&>(&zel::SearchBar::search), this, &KSLEditor::search);
    connect(m_searchBar, &zel::SearchBar::next, this, &KSLEditor::next);
    connect(m_searchBar, &zel::SearchBar::prev, this, &KSLEditor::prev);
    connect(m_edit, &zel::ZELTextEdit::searchPressed, this, &KSLEditor::searchPressed);
    connect(m_edit, &zel::ZELTextEdit::nextPressed, this, &KSLEditor::next);
    connect(m_edit, &zel::ZELTextEdit::prevPressed, this, &KSLEditor::prev);
    connect(m_edit, &zel::ZELTextEdit::hidePressed, this, &KSLEditor::hideSearchBar);
    connect(m_edit, &zel::ZELTextEdit::importPressed, this, &KSLEditor::import);
    connect(m_processButton, &QPushButton::clicked, this, &KSLEditor::process);
    connect(m_clearButton, &QPushButton::clicked, this, &KSLEditor::clear);
    connect(m_closeButton, &QPushButton::clicked, this, &KSLObjectWidget::close);

    setHelpId(QStringLiteral("KSL Editor"));
}

KSLEditor::~KSLEditor() = default;

void KSLEditor::buildLayout()
{
    auto* layout = new QVBoxLayout(this);
    layout->setSpacing(6);
    layout->setContentsMargins(5, 5, 5, 5);
    layout->addWidget(m_edit);
    layout->addWidget(m_searchBar);

    auto* buttons = new QHBoxLayout;
    buttons->setSpacing(6);
    buttons->addWidget(m_processButton);
    buttons->addStretch();
    buttons->addWidget(m_clearButton);
    buttons->addStretch();
    buttons->addWidget(m_closeButton);
    layout->addLayout(buttons);
}

// --- the text ----------------------------------------------------------------

void KSLEditor::clear()
{
    m_edit->clear();
}

void KSLEditor::process()
{
    sendKSL(m_edit->toPlainText());
}

void KSLEditor::printState(QStringPair nameAndType)
{
    m_edit->clear();
    // This form builds the text from the object's Base parameters, while the path forms fetch
    // finished text from the engine.
    const ParamMap parameters = EngineInterface::instance()->getObjectParams(nameAndType.first, EngineInterface::Base);
    showText(KSLObjectText::fromNameAndType(nameAndType.first, nameAndType.second, parameters, m_replaceMode));
}

void KSLEditor::printState(QString path)
{
    m_edit->clear();
    showText(fetchObjectText(path));
}

void KSLEditor::printState(QStringList paths)
{
    m_edit->clear();
    QString joined;
    // Objects without text are skipped and the others each end in a line break, so texts "A", ""
    // and "B" give "A\nB\n". If none has text, the editor stays empty and the parent is not
    // brought up.
    for (const QString& path : qAsConst(paths)) {
        const QString text = fetchObjectText(path);
        if (!text.isEmpty())
            joined += text + QLatin1Char('\n');
    }
    if (!joined.isEmpty())
        showText(joined);
}

void KSLEditor::setProcessEnabled(bool enabled)
{
    m_processButton->setEnabled(enabled);
}

void KSLEditor::setProcessEnabled()
{
    setProcessEnabled(true);
}

void KSLEditor::setText(zel::StringVector lines)
{
    m_edit->clear();
    showText(KSLObjectText::joinLines(lines));
}

void KSLEditor::setText(QString text)
{
    m_edit->clear();
    showText(text);
}

void KSLEditor::doUpdateKSL() {} // the text is the user's: engine updates leave it alone

void KSLEditor::doEditObject(const QString& path)
{
    printState(path);
}

void KSLEditor::import()
{
    if (!m_importer)
        return;
    const QString text = m_importer->getImportText();
    // An empty import leaves the present text alone; anything else replaces it whole.
    if (!text.isEmpty())
        showText(text);
}

QString KSLEditor::fetchObjectText(const QString& path) const
{
    const QString text = EngineInterface::instance()->getObjectExternalKSL(path);
    // The prefix is added per object, so each one in a joined list gets its own. Empty text stays
    // empty, which the list form of printState relies on to skip it.
    return m_replaceMode && !text.isEmpty() ? KSLObjectText::withReplacePrefix(path, text) : text;
}

void KSLEditor::showText(const QString& text)
{
    m_edit->setPlainText(text);
    showParent();
}

// An editor inside a hidden panel or dialog pops up when it is handed text.
void KSLEditor::showParent()
{
    if (QWidget* parent = parentWidget()) {
        parent->show();
        parent->setFocus(Qt::OtherFocusReason);
    }
}

// --- find ----------------------------------------------------------------------

void KSLEditor::searchPressed()
{
    // The first press opens the bar and gives it the focus; with the bar open, a press means the
    // next match.
    if (m_searchBar->isVisible()) {
        next();
        return;
    }
    m_searchBar->show();
    m_searchBar->setFocus(Qt::OtherFocusReason);
}

void KSLEditor::hideSearchBar()
{
    // m_lastSearch is kept, so next and prev still work with the bar hidden.
    m_searchBar->hide();
}

// As the user types, the match grows in place: a selection (the last match)
// sends the cursor back to the start of its word first.
void KSLEditor::search(QString text)
{
    // Stored before the search runs, so next and prev use the latest text even if it was not
    // found.
    m_lastSearch = text;
    QTextCursor cursor = m_edit->textCursor();
    if (cursor.hasSelection()) {
        // find starts after a selection and would miss the longer match. With "par" selected in
        // "param" at the start of a line, the cursor goes from 3 back to 0, and "para" is found
        // there. At the start of a block PreviousWord would leave the line, so StartOfLine is
        // used.
        cursor.movePosition(cursor.atBlockStart() ? QTextCursor::StartOfLine : QTextCursor::PreviousWord);
        m_edit->setTextCursor(cursor);
    }
    // The search runs forward from the cursor and does not wrap round to the start of the text.
    if (!m_edit->find(text))
        reportNoMatch();
}

void KSLEditor::next()
{
    findFromCursor(false);
}

void KSLEditor::prev()
{
    findFromCursor(true);
}

// One step from the cursor; a failed step puts the cursor back where it stood.
// Moving one character drops a selection at its end, so a match directly
// after the last one is found.
bool KSLEditor::findFromCursor(bool backward)
{
    QTextCursor cursor = m_edit->textCursor();
    const int stood = cursor.position();
    // Going backward, the cursor must first leave the present match. In "ab ab" with the second
    // "ab" selected it moves from 5 to 3, and the search then finds the one at 0.
    cursor.movePosition(backward ? QTextCursor::PreviousWord : QTextCursor::NextCharacter);
    m_edit->setTextCursor(cursor);
    if (m_edit->find(m_lastSearch, backward ? QTextDocument::FindBackward : QTextDocument::FindFlags()))
        return true;
    reportNoMatch();
    // setPosition moves the anchor as well, so the position comes back but a former selection does
    // not.
    cursor.setPosition(stood);
    m_edit->setTextCursor(cursor);
    return false;
}

void KSLEditor::reportNoMatch()
{
    // Without a main window the message is dropped and the search simply ends.
    if (MainWindowServices* window = MainWindowServices::instance())
        window->showStatusMessage(zel::QUserMsg("No match found"), c_noMatchMessageMs);
}
