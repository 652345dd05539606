#pragma once

#include <zel/ZELGuiApplicationExport.h>

#include <QString>

#include <functional>

class QFocusEvent;
class QLineEdit;
class QWidget;

// A number field judges its typed text when the user ends the edit: Tab,
// Shift+Tab, Return, a click elsewhere in the same window, a step, or an
// action that takes the value (Apply, OK, Calculate). Nothing else ends it:
// another window or application taking the activation, a pop-up or context
// menu of the field, a value arriving from the engine. A text it refuses
// stands until the user has read the message about it: the message comes
// once the current event is handled (after the mouse button that ended the
// edit is released, so that a Cancel or Reset it pressed can drop it first),
// one message at a time, naming the field; once it is closed the focus is
// back in the field with its text selected, so that the next keys correct it.
// A refusal whose field's row (the field itself, where it has none) is hidden
// before its message comes is not told: its window closed, another page
// shown or another object edited left the text as an action that drops it.
// A row that keeps its refused text shown tells it the same way (see
// tellRefusedText).
// Meanwhile no action may send, calculate or store the fields' values: such
// an action asks refusedNumberStopsAction() first.
namespace zel {

// The field refused the typed text and keeps the value shown as kept.
ZELGUIAPPLICATION_TEST_EXPORT void tellRefusedNumber(QWidget& field, const QString& typed, const QString& kept);

// A refusal of the field whose message is still to come brings the focus back
// to the other widget instead: a row whose editor goes with the end of its
// edit opens the edit again when its display takes the focus.
ZELGUIAPPLICATION_TEST_EXPORT void refocusRefusalOn(const QWidget& field, QWidget& other);

// An edit under way: the field's typed text, a number, a text, an editable
// choice, an expression or units, from the focus or key that starts it to the
// user's end of it. end judges its text as the end of the edit does, drop
// gives the typed text up for the value kept behind it, and follow runs a
// setting of the field's value while the typed text stays as it is: the value
// set becomes the one kept behind it (without follow, the setting shows).
// One edit is under way per window, the one of the field that holds the
// window's focus; it stays under way while the window is inactive.
using FollowHook = std::function<void(const std::function<void()>&)>;
ZELGUIAPPLICATION_TEST_EXPORT void editOpened(QWidget& field, std::function<void()> end, std::function<void()> drop,
                                              FollowHook follow = {});
ZELGUIAPPLICATION_TEST_EXPORT void editClosed(const QWidget& field);

// True while an edit is under way in a field inside scope.
ZELGUIAPPLICATION_TEST_EXPORT bool editUnderWayIn(const QWidget& scope);

// Values from outside (the engine) for the fields inside scope: set runs with
// every edit under way there keeping its typed text, unjudged, and the value
// set kept behind it.
ZELGUIAPPLICATION_TEST_EXPORT void followBehindEdits(const QWidget& scope, const std::function<void()>& set);

// True when the field's loss of the focus is the user's end of its edit:
// false when the window lost its activation or a pop-up or context menu took
// the focus, which leave the typed text as it is.
ZELGUIAPPLICATION_TEST_EXPORT bool focusLossEndsEdit(const QFocusEvent& event);

// Hands a focus loss that does not end the edit to a spin box's line edit
// without its validator, whose fix-up would otherwise rewrite the typed text.
ZELGUIAPPLICATION_TEST_EXPORT void keepTextThroughFocusLoss(QLineEdit& text, QFocusEvent* event);

// A row that keeps a text it refused shown for mending while its value stays
// the one before (a file name): refused answers whether the field shows such
// a text, tell shows its refusal in the row's own box. An action that takes
// the values stops on the row as on a refused number: the refusal is told
// again, and the focus goes back to the field. Registered once per field, for
// the field's life.
ZELGUIAPPLICATION_TEST_EXPORT void watchRefusedText(QWidget& field, std::function<bool()> refused,
                                                   std::function<void()> tell);

// The row's own telling of a refusal, where the user ends its edit or a value
// is set: tell runs as a refused number's message comes (once the current
// event is handled and the mouse button is up, so that Cancel, Reset or
// Defaults pressed to end the edit drop it untold), unless the field has a
// refusal still to tell. An action in the same event then stops on the field
// without telling it twice. A field whose row is hidden by then (its window
// closed, another page shown, another object edited) was left by an action
// that drops the text: nothing is told, as for a number.
ZELGUIAPPLICATION_TEST_EXPORT void tellRefusedText(QWidget& field, std::function<void()> tell);

// For an action that takes the fields' values (Apply, OK, Calculate): ends
// the edits under way in the active window and in the fields inside scope
// (the fields the action takes), and true while a refused text is still to
// be told or its message is open, or while a row there shows a text it
// refused (see watchRefusedText) inside scope (without one, in the active
// window), whose refusal is then told again. The action then does nothing;
// the user corrects the text and acts again.
ZELGUIAPPLICATION_TEST_EXPORT bool refusedNumberStopsAction(const QWidget* scope = nullptr);

// For an action that leaves without keeping (Cancel, Escape, the close
// button, Quit, Reset, Defaults): the edits under way in the fields inside
// scope (everywhere, without one) give their typed text up for the value
// kept, and refusals there whose message has not come yet are not told.
ZELGUIAPPLICATION_TEST_EXPORT void dropEdits(const QWidget* scope = nullptr);

// The object that the fields inside scope edit has gone, or they are about to
// edit another: their edits under way end without a word, the typed texts
// given up. Refusals of edits the user ended stand.
ZELGUIAPPLICATION_TEST_EXPORT void dropEditsUnderWay(const QWidget& scope);

// While it lives, values from the engine are being shown (an editor follows
// an update): reading a row's value then ends no edit the user is typing in,
// and a row's value set goes behind the edit under way in it.
class ZELGUIAPPLICATION_TEST_EXPORT FollowingEngine
{
public:
    FollowingEngine();
    ~FollowingEngine();
    FollowingEngine(const FollowingEngine&) = delete;
    FollowingEngine& operator=(const FollowingEngine&) = delete;
    static bool active();
};

} // namespace zel
