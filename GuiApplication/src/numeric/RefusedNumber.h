#pragma once

#include <zel/ZELGuiApplicationExport.h>

#include <QString>

#include <functional>

class QWidget;

// A number field judges its typed text when the edit ends. A text it refuses
// stands until the user has read the message about it: the message comes
// once the current event is handled (so that it never opens in the middle of
// a focus change), and once it is closed the focus is back in the field with
// its text selected, so that the next keys correct it. Meanwhile no action
// may send, calculate or store the fields' values: such an action asks
// refusedNumberStopsAction() first.
namespace zel {

// The field refused the typed text and keeps the value shown as kept.
ZELGUIAPPLICATION_TEST_EXPORT void tellRefusedNumber(QWidget& field, const QString& typed, const QString& kept);

// A refusal of the field whose message is still to come brings the focus back
// to the other widget instead: a row whose editor goes with the end of its
// edit opens the edit again when its display takes the focus.
ZELGUIAPPLICATION_TEST_EXPORT void refocusRefusalOn(const QWidget& field, QWidget& other);

// The field's edit is under way; end judges its text as the end of the edit
// does. Only one edit is under way at a time, the one of the field that holds
// the focus.
ZELGUIAPPLICATION_TEST_EXPORT void numberEditOpened(QWidget& field, std::function<void()> end);
ZELGUIAPPLICATION_TEST_EXPORT void numberEditClosed(const QWidget& field);

// For an action that takes the fields' values (Apply, OK, Calculate): ends
// the edit under way, and true while a refused text is still to be told or
// its message is open. The action then does nothing; the user corrects the
// text and acts again.
ZELGUIAPPLICATION_TEST_EXPORT bool refusedNumberStopsAction();

} // namespace zel
