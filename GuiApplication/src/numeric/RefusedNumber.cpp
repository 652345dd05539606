#include "numeric/RefusedNumber.h"

#include "numeric/NumberText.h"

#include <zel/RefusedEdit.h>

#include <zel/MessageHandler.h>
#include <zel/QStringUtils.h>

#include <QAbstractSpinBox>
#include <QApplication>
#include <QEvent>
#include <QFocusEvent>
#include <QGuiApplication>
#include <QLineEdit>
#include <QMetaObject>
#include <QPointer>
#include <QTimer>
#include <QValidator>
#include <QWidget>

#include <algorithm>
#include <deque>
#include <memory>
#include <vector>

namespace zel {

namespace {

// A refusal from the end of its edit until its message is closed.
struct Refusal
{
    QPointer<QWidget> field; // where the focus goes back
    QString message;
    bool opensOnFocus = false; // a row's display, which opens the edit again when Tab takes the focus there
    std::function<void()> tell; // the row's own box, else the message as a warning
    // Where the field stands: its row, whose editor may go with the end of
    // its edit (a number's), or the field of no row itself. The refusal of an
    // edit that ended while the window was shown is dropped when the place
    // is hidden before its message comes: a page switch, another object or a
    // closed window left the text (a page hidden ends the edit of its field
    // already hidden).
    QPointer<QWidget> place;
    bool shown = false;
};

// The row that holds the field, or the field itself where it has none.
QWidget* placeOf(QWidget& field)
{
    for (QWidget* ancestor = &field; ancestor; ancestor = ancestor->parentWidget()) {
        if (ancestor->inherits("ParamWgt"))
            return ancestor;
    }
    return &field;
}

// A refusal of the field's edit, ended now.
std::shared_ptr<Refusal> refusalOf(QWidget& field, QString message, std::function<void()> tell)
{
    return std::make_shared<Refusal>(
        Refusal{&field, std::move(message), false, std::move(tell), placeOf(field), field.window()->isVisible()});
}

// The refusals still to be told, in order; the first is the one shown while
// a message is open.
std::deque<std::shared_ptr<Refusal>>& standing()
{
    static std::deque<std::shared_ptr<Refusal>> refusals;
    return refusals;
}

bool& messageOpen()
{
    static bool open = false;
    return open;
}

struct OpenEdit
{
    QPointer<QWidget> field;
    std::function<void()> end;
    std::function<void()> drop;
    FollowHook follow;
};

std::vector<OpenEdit>& openEdits()
{
    static std::vector<OpenEdit> edits;
    return edits;
}

void forgetEdits(const std::function<bool(const OpenEdit&)>& which)
{
    auto& edits = openEdits();
    edits.erase(std::remove_if(edits.begin(), edits.end(),
                               [&](const OpenEdit& edit) { return !edit.field || which(edit); }),
                edits.end());
}

bool inScope(const QWidget* field, const QWidget* scope)
{
    return field && (!scope || scope == field || scope->isAncestorOf(field));
}

// The row and the object the field belongs to, as the message names them:
// "VarMax (/VECTOR VARIABLE:Velocity)"; empty for a field of no row.
QString fieldName(const QWidget& field)
{
    QString row;
    QString object;
    for (const QObject* ancestor = &field; ancestor; ancestor = ancestor->parent()) {
        if (row.isEmpty() && ancestor->inherits("ParamWgt"))
            row = ancestor->objectName();
        if (object.isEmpty() && ancestor->inherits("KSLObjectEditor"))
            object = QStringUtils::withVisibleControls(ancestor->property("path").toString());
    }
    if (row.isEmpty())
        return QString();
    return object.isEmpty() ? row : row + QStringLiteral(" (") + object + QLatin1Char(')');
}

void selectText(QWidget* widget)
{
    if (auto* edit = qobject_cast<QLineEdit*>(widget))
        edit->selectAll();
    else if (auto* spin = qobject_cast<QAbstractSpinBox*>(widget))
        spin->selectAll();
}

bool canTakeFocus(const QWidget* field)
{
    return field && field->isVisible() && field->isEnabled();
}

// The focus goes into the field as a Tab would take it there (a row's
// display opens its editor), and the text where it lands is selected.
void focusField(QWidget* field, bool opensOnFocus)
{
    // A display that the window gave the focus back to has not opened the
    // edit: only the focus that Tab brings does.
    if (opensOnFocus && field->hasFocus())
        field->clearFocus();
    if (!field->hasFocus())
        field->setFocus(Qt::TabFocusReason);
    QWidget* landed = QApplication::focusWidget();
    if (landed && landed->window() == field->window())
        selectText(landed);
}

// Focuses the field once its window is active again: a closed message box
// hands the activation back only later, and on some platforms not at all.
class FocusWhenActive : public QObject
{
public:
    FocusWhenActive(QWidget* field, bool opensOnFocus)
        : QObject(field->window())
        , m_field(field)
        , m_opensOnFocus(opensOnFocus)
    {
        field->window()->installEventFilter(this);
    }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::WindowActivate)
            return false;
        watched->removeEventFilter(this);
        // After the window has given the focus back to its own focus widget.
        QTimer::singleShot(0, this, [this] {
            if (canTakeFocus(m_field))
                focusField(m_field, m_opensOnFocus);
            deleteLater();
        });
        return false;
    }

private:
    QPointer<QWidget> m_field;
    bool m_opensOnFocus;
};

void returnFocus(QWidget* field, bool opensOnFocus)
{
    if (!canTakeFocus(field))
        return;
    QWidget* window = field->window();
    if (window->isActiveWindow()) {
        focusField(field, opensOnFocus);
        return;
    }
    // Selected now, the text is selected as the window gives the focus back.
    if (window->focusWidget() == field && !opensOnFocus)
        selectText(field);
    new FocusWhenActive(field, opensOnFocus);
    window->activateWindow();
}

void scheduleMessage();

// Holds the message back until the mouse button that ended the edit is
// released: the button it was pressed on (Cancel, Reset) acts on the release.
class AfterRelease : public QObject
{
public:
    AfterRelease()
        : QObject(QCoreApplication::instance())
    {
        QCoreApplication::instance()->installEventFilter(this);
    }

    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::MouseButtonRelease) {
            // After the release has reached its widget.
            QMetaObject::invokeMethod(QCoreApplication::instance(), [] { scheduleMessage(); }, Qt::QueuedConnection);
            deleteLater();
            QCoreApplication::instance()->removeEventFilter(this);
            waiting() = nullptr;
        }
        return false;
    }

    static QPointer<AfterRelease>& waiting()
    {
        static QPointer<AfterRelease> watch;
        return watch;
    }
};

void showNextMessage()
{
    auto& refusals = standing();
    if (messageOpen() || refusals.empty())
        return;
    if (QGuiApplication::mouseButtons() != Qt::NoButton) {
        if (!AfterRelease::waiting())
            AfterRelease::waiting() = new AfterRelease;
        return;
    }
    const std::shared_ptr<Refusal> refusal = refusals.front();
    // What hid the field's place since the end of its edit dropped the text:
    // its window closed, another page shown, another object edited.
    if (refusal->shown && !(refusal->place && refusal->place->isVisible())) {
        refusals.pop_front();
        scheduleMessage();
        return;
    }
    messageOpen() = true;
    if (refusal->tell) {
        if (refusal->field) // the row that tells it is still there
            refusal->tell();
    } else
        MessageHandler::instance()->displayMessage(refusal->message, QStringLiteral("WARNING"), QString());
    messageOpen() = false;
    refusals.erase(std::remove(refusals.begin(), refusals.end(), refusal), refusals.end());
    if (refusals.empty())
        returnFocus(refusal->field, refusal->opensOnFocus);
    else
        scheduleMessage();
}

bool& messageScheduled()
{
    static bool scheduled = false;
    return scheduled;
}

// The next message comes once the current event is handled (never in the
// middle of a focus change), and no sooner than the mouse button is up.
void scheduleMessage()
{
    if (messageOpen() || standing().empty())
        return;
    if (messageScheduled())
        return;
    messageScheduled() = true;
    QMetaObject::invokeMethod(
        QCoreApplication::instance(),
        [] {
            messageScheduled() = false;
            showNextMessage();
        },
        Qt::QueuedConnection);
}

} // namespace

void tellRefusedNumber(QWidget& field, const QString& typed, const QString& kept)
{
    const QString name = fieldName(field);
    QString message = NumberText::refusal(typed, kept);
    if (!name.isEmpty())
        message = name + QStringLiteral(": ") + message;
    standing().push_back(refusalOf(field, message, {}));
    scheduleMessage();
}

namespace {
struct RefusedTextRow
{
    QPointer<QWidget> field;
    std::function<bool()> refused;
    std::function<void()> tell;
};

std::vector<RefusedTextRow>& refusedTextRows()
{
    static std::vector<RefusedTextRow> rows;
    return rows;
}

bool standsFor(const QWidget& field)
{
    return std::any_of(standing().begin(), standing().end(),
                       [&](const std::shared_ptr<Refusal>& refusal) { return refusal->field == &field; });
}

// The rows that the action takes (those inside scope; without one, those of
// the active window) that show a refused text: each not told yet is told
// again, and the focus goes back to it after. A row elsewhere stops nothing.
bool refusedTextStops(const QWidget* scope)
{
    auto& rows = refusedTextRows();
    rows.erase(std::remove_if(rows.begin(), rows.end(), [](const RefusedTextRow& row) { return !row.field; }),
               rows.end());
    bool stops = false;
    for (const RefusedTextRow& row : std::vector<RefusedTextRow>(rows)) {
        const bool taken = row.field && (scope ? inScope(row.field, scope) : row.field->window()->isActiveWindow());
        if (!taken || !row.refused())
            continue;
        stops = true;
        if (standsFor(*row.field))
            continue;
        // Told by the action that takes the value, whatever hides the row after.
        auto refusal = refusalOf(*row.field, QString(), row.tell);
        refusal->shown = false;
        standing().push_back(std::move(refusal));
        scheduleMessage();
    }
    return stops;
}
} // namespace

void watchRefusedText(QWidget& field, std::function<bool()> refused, std::function<void()> tell)
{
    refusedTextRows().push_back({&field, std::move(refused), std::move(tell)});
}

void tellRefusedText(QWidget& field, std::function<void()> tell)
{
    if (standsFor(field))
        return;
    standing().push_back(refusalOf(field, QString(), std::move(tell)));
    scheduleMessage();
}

void tellRefusedEdit(QWidget& field, std::function<void()> tell)
{
    tellRefusedText(field, std::move(tell));
}

void refocusRefusalOn(const QWidget& field, QWidget& other)
{
    for (const std::shared_ptr<Refusal>& refusal : standing()) {
        if (refusal->field == &field) {
            refusal->field = &other;
            refusal->opensOnFocus = true;
        }
    }
}

void editOpened(QWidget& field, std::function<void()> end, std::function<void()> drop, FollowHook follow)
{
    const QWidget* window = field.window();
    forgetEdits([&](const OpenEdit& edit) { return edit.field == &field || edit.field->window() == window; });
    openEdits().push_back({&field, std::move(end), std::move(drop), std::move(follow)});
}

void editClosed(const QWidget& field)
{
    forgetEdits([&](const OpenEdit& edit) { return edit.field == &field; });
}

namespace {
std::vector<OpenEdit> editsIn(const QWidget* scope)
{
    forgetEdits([](const OpenEdit&) { return false; });
    std::vector<OpenEdit> found;
    for (const OpenEdit& edit : openEdits()) {
        if (inScope(edit.field, scope))
            found.push_back(edit);
    }
    return found;
}
} // namespace

bool editUnderWayIn(const QWidget& scope)
{
    return !editsIn(&scope).empty();
}

// Each edit's follow wraps the setting in turn, so that every typed text in
// scope stays through it.
void followBehindEdits(const QWidget& scope, const std::function<void()>& set)
{
    std::function<void()> run = set;
    for (const OpenEdit& edit : editsIn(&scope)) {
        if (!edit.follow)
            continue;
        const QPointer<QWidget> field = edit.field;
        const FollowHook follow = edit.follow;
        run = [field, follow, inner = std::move(run)] {
            if (field)
                follow(inner);
            else
                inner();
        };
    }
    run();
}

namespace {
void dropOpenEdits(const QWidget* scope)
{
    for (const OpenEdit& edit : editsIn(scope)) {
        if (edit.field && edit.drop)
            edit.drop();
        if (edit.field)
            editClosed(*edit.field);
    }
}
} // namespace

void dropEditsUnderWay(const QWidget& scope)
{
    dropOpenEdits(&scope);
}

bool focusLossEndsEdit(const QFocusEvent& event)
{
    return event.reason() != Qt::ActiveWindowFocusReason && event.reason() != Qt::PopupFocusReason;
}

namespace {
int& followingDepth()
{
    static int depth = 0;
    return depth;
}
} // namespace

FollowingEngine::FollowingEngine()
{
    ++followingDepth();
}

FollowingEngine::~FollowingEngine()
{
    --followingDepth();
}

bool FollowingEngine::active()
{
    return followingDepth() > 0;
}

void keepTextThroughFocusLoss(QLineEdit& text, QFocusEvent* event)
{
    const QPointer<const QValidator> validator = text.validator();
    text.setValidator(nullptr);
    QCoreApplication::sendEvent(&text, event);
    text.setValidator(validator);
}

bool refusedNumberStopsAction(const QWidget* scope)
{
    forgetEdits([](const OpenEdit&) { return false; });
    std::vector<OpenEdit> taken;
    for (const OpenEdit& edit : openEdits()) {
        if (edit.field->window()->isActiveWindow() || (scope && inScope(edit.field, scope)))
            taken.push_back(edit);
    }
    for (const OpenEdit& edit : taken) { // ending an edit closes it
        if (edit.field && edit.end)
            edit.end();
    }
    const bool refusedText = refusedTextStops(scope);
    return refusedText || !standing().empty();
}

void dropEdits(const QWidget* scope)
{
    dropOpenEdits(scope);
    auto& refusals = standing();
    const auto shown = messageOpen() && !refusals.empty() ? refusals.front() : nullptr;
    refusals.erase(std::remove_if(refusals.begin(), refusals.end(),
                                  [&](const std::shared_ptr<Refusal>& refusal) {
                                      return refusal != shown && (!refusal->field || inScope(refusal->field, scope));
                                  }),
                   refusals.end());
}

} // namespace zel
