/*
 * A find bar that turns typing, buttons and keys into signals and leaves the searching to whoever
 * is connected. Each edit or case change emits search, as a pattern or as plain text and flag
 * depending on m_patternMode; stepping emits next or prev. All of these restart the auto-hide
 * timer. Escape, the close button and the timer only call hide(), and hideEvent does the closing
 * work for them all.
 */
#include "core/StoreImages.h"

#include <zel/DynamicToolTip.h>
#include <zel/Pattern.h>
#include <zel/QUserMsg.h>
#include <zel/SearchBar.h>


#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QTimer>
#include <QToolButton>

namespace zel {

namespace {

QToolButton* makeStepButton(QWidget* parent, const char* name, const char* pixmap, const char* text)
{
    auto* button = new QToolButton(parent);
    button->setObjectName(QString::fromLatin1(name));
    button->setIcon(QIcon(*StoreImages::pixmap(QString::fromLatin1(pixmap))));
    button->setAutoRaise(true);
    button->setText(QUserMsg(text));
    button->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    return button;
}

} // namespace

SearchBar::SearchBar(QWidget* parent, const char* name, bool caseSensitive, int autoHideMs, bool patternMode,
                     bool showCaseCheckBox)
    : QFrame(parent)
    , m_autoHideMs(autoHideMs)
    , m_searchText(new QComboBox(this))
    , m_autoHideTimer(new QTimer(this))
    , m_caseCheckBox(new QCheckBox(QUserMsg("Case Sensitive"), this))
    , m_nextButton(makeStepButton(this, "SearchBar:NextB", "down.xpm", "Next"))
    , m_prevButton(makeStepButton(this, "SearchBar:PrevB", "up.xpm", "Previous"))
    , m_closeButton(new QToolButton(this))
    , m_patternMode(patternMode)
{
    // Lets a Pattern travel as a signal argument through queued connections too.
    qRegisterMetaType<zel::Pattern>();
    setObjectName(QString::fromLatin1(name));
    new DynamicToolTip(this, this);

    m_searchText->setEditable(true);
    // Every edit starts a search, so a completer that extends the typed text would make the bar
    // look for something the user did not type.
    m_searchText->setCompleter(nullptr);
    m_searchText->setDuplicatesEnabled(false);
    m_searchText->setInsertPolicy(QComboBox::InsertAtTop);
    // Giving focus to the bar puts the cursor in the text box.
    setFocusProxy(m_searchText);

    m_caseCheckBox->setObjectName(QStringLiteral("SearchBar:CaseSensitivity"));
    // Set before the signals are connected, so the initial state emits no search. A hidden check
    // box still decides the case sensitivity of patterns.
    m_caseCheckBox->setChecked(caseSensitive);
    m_caseCheckBox->setVisible(showCaseCheckBox);

    m_closeButton->setObjectName(QStringLiteral("tab close button"));
    m_closeButton->setAutoRaise(true);
    m_closeButton->setIcon(StoreImages::icon(QStringLiteral("close.xpm")));
    m_closeButton->setEnabled(true);

    buildLayout();

    connect(m_nextButton, &QToolButton::clicked, this, &SearchBar::doNext);
    connect(m_prevButton, &QToolButton::clicked, this, &SearchBar::doPrev);
    connect(m_searchText, &QComboBox::editTextChanged, this, &SearchBar::doSearch);
    connect(m_searchText->lineEdit(), &QLineEdit::returnPressed, this, &SearchBar::doNext);
    connect(m_caseCheckBox, &QCheckBox::stateChanged, this, &SearchBar::doSensitivityChange);
    connect(m_autoHideTimer, &QTimer::timeout, this, &SearchBar::hide);
    connect(m_closeButton, &QToolButton::clicked, this, &SearchBar::hide);

    // An explicit hide keeps the bar from appearing along with its parent; it has to be shown on
    // its own.
    hide();
}

void SearchBar::buildLayout()
{
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(5, 5, 5, 5);
    layout->setSpacing(20);

    auto* label = new QLabel(QUserMsg("Find:"), this);
    label->setObjectName(QStringLiteral("SearchBar:Label"));
    layout->addWidget(label, 0);
    layout->addWidget(m_searchText, 1);
    layout->addWidget(m_caseCheckBox, 0);

    auto* steps = new QHBoxLayout;
    steps->setContentsMargins(0, 0, 0, 0);
    steps->setSpacing(0);
    steps->addWidget(m_nextButton);
    steps->addWidget(m_prevButton);
    layout->addLayout(steps);

    layout->addWidget(m_closeButton, 0);
}

// Position is in the bar's own coordinates, as are the geometries of the buttons, its direct
// children. validArea is set to the button hit, or to the whole bar when neither step button is.
QString SearchBar::getToolTip(const QPoint& position, QRect& validArea)
{
    if (m_nextButton->geometry().contains(position)) {
        validArea = m_nextButton->geometry();
        return QUserMsg("Search for the next item [F3]");
    }
    if (m_prevButton->geometry().contains(position)) {
        validArea = m_prevButton->geometry();
        return QUserMsg("Search for the previous item [Shift+F3]");
    }
    validArea = rect();
    return QUserMsg("Search for an item [Esc to exit]");
}

void SearchBar::restartTimer()
{
    // With m_autoHideMs at 0 the timer is never started and the bar stays until closed. Otherwise
    // each call begins the full delay again.
    m_autoHideTimer->stop();
    if (m_autoHideMs != 0)
        m_autoHideTimer->start(m_autoHideMs);
}

void SearchBar::doNext()
{
    restartTimer();
    emit next();
}

void SearchBar::doPrev()
{
    restartTimer();
    emit prev();
}

void SearchBar::doSearch(QString p_str)
{
    // In pattern mode the text is read back from the box by emitPattern, and p_str is used only
    // for a plain search.
    restartTimer();
    if (m_patternMode)
        emitPattern(m_caseCheckBox->isChecked());
    else
        emit search(p_str);
}

void SearchBar::doSensitivityChange(int p_state)
{
    restartTimer();
    // The new state comes from the argument. Outside pattern mode only the flag is emitted, so the
    // receiver has to keep the last text itself.
    const bool checked = p_state == Qt::Checked;
    if (m_patternMode)
        emitPattern(checked);
    else
        emit search(checked);
}

// "*text*" matches every name that contains the text; no text, no pattern text.
void SearchBar::emitPattern(bool caseSensitive)
{
    const QString text = m_searchText->currentText();
    const QString star = QStringLiteral("*");
    // Stars typed by the user stay wildcards: "a*b" becomes "*a*b*" and matches "xaybz". An empty
    // box gives an empty pattern, which matches only an empty candidate, whereas "**" would match
    // everything.
    emit search(Pattern(text.isEmpty() ? QString() : star + text + star, caseSensitive));
}

void SearchBar::keyPressEvent(QKeyEvent* event)
{
    switch (event->key()) {
    case Qt::Key_F3:
        // Only Shift alone steps back; Ctrl+Shift+F3, for example, steps forward.
        if (event->modifiers() == Qt::ShiftModifier)
            doPrev();
        else
            doNext();
        break;
    case Qt::Key_Escape:
        hide();
        break;
    default:
        QFrame::keyPressEvent(event);
    }
}

void SearchBar::showEvent(QShowEvent* event)
{
    m_autoHideTimer->stop();
    QFrame::showEvent(event);
    // The previous text is kept but selected, so typing replaces it and F3 can still repeat it.
    m_searchText->lineEdit()->selectAll();
    m_searchText->lineEdit()->setFocus();
    restartTimer();
}

void SearchBar::hideEvent(QHideEvent* event)
{
    // The timer repeats by default, so it is stopped here or it would go on firing while the bar
    // is hidden.
    m_autoHideTimer->stop();
    QFrame::hideEvent(event);
    recordInHistory();
    if (parentWidget())
        parentWidget()->setFocus();
    // Emitted last, after the parent has taken the focus, so a slot can still move the focus
    // elsewhere.
    emit searchBarHidden();
}

// The box adds a text entered with Return by itself; the bar only looks at
// what it added, so such a text may appear twice.
void SearchBar::recordInHistory()
{
    const QString text = m_searchText->currentText();
    // m_addedTexts holds just the texts inserted here, so closing the bar again with the same text
    // adds no second entry.
    if (m_addedTexts.contains(text))
        return;
    m_searchText->insertItem(0, QIcon(), text);
    m_addedTexts.insert(text);
}

} // namespace zel
