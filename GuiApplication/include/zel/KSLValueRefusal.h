#pragma once

#include <zel/ZELGuiApplicationExport.h>

#include <zel/KSLValue.h>

#include <QString>
#include <QStringList>

namespace zel {

// The Qt faces of KSLValue and KSLList: a value bound for a KSL command is
// made here from the user's text, a list from its items; what names the value
// ("macro file", "deleted path") in the refusal.
ZELGUIAPPLICATION_EXPORT KSLMade<KSLValue> makeKSLValue(const QString& text, const QString& what);
ZELGUIAPPLICATION_EXPORT KSLMade<KSLValue> makeQuotedKSLValue(const QString& text, const QString& what);
ZELGUIAPPLICATION_EXPORT KSLMade<KSLList> makeKSLList(const QStringList& items, const QString& what);

ZELGUIAPPLICATION_EXPORT QString qText(const KSLValue& value);
ZELGUIAPPLICATION_EXPORT QString qText(const KSLList& list);        // "a, b"
ZELGUIAPPLICATION_EXPORT QString qCompactText(const KSLList& list); // "a,b"
// The items of a text a made list wrote ("a, b" or "a,b"): none holds the
// separator, so dividing at it gives them back; blanks around each are
// trimmed and empty items left out.
ZELGUIAPPLICATION_EXPORT QStringList kslListItems(const QString& text);

// Why the value cannot go into a KSL command, or the empty text when it can.
ZELGUIAPPLICATION_EXPORT QString kslValueRefusal(const QString& value, const QString& what);
// Why the item cannot be an item of a KSL list, or the empty text when it can.
ZELGUIAPPLICATION_EXPORT QString kslItemRefusal(const QString& item, const QString& what);
// Whether kslItemRefusal is empty, answered without building a text: the
// question a list of many rows asks of each.
ZELGUIAPPLICATION_EXPORT bool fitsKSLList(const QString& item);

// Shows the text of a refused value in a message box: the user's action
// stops there and sends nothing; the application goes on.
ZELGUIAPPLICATION_EXPORT void showKSLRefusal(const QString& text);

// Where an action is about to send what it made: shows the first refusal
// among the made values and answers true, or answers false, showing
// nothing, when every one was made.
template<class... Made>
bool refuseKSL(const Made&... made)
{
    std::string refusal;
    const auto keepFirst = [&refusal](const auto& one) {
        if (refusal.empty() && !one)
            refusal = one.refusal();
    };
    (keepFirst(made), ...);
    if (refusal.empty())
        return false;
    showKSLRefusal(QString::fromStdString(refusal));
    return true;
}

// The one-value form of refuseKSL(makeKSLValue(value, what)).
ZELGUIAPPLICATION_EXPORT bool refuseKSLValue(const QString& value, const QString& what);

// A function that makes its command from texts (the engine interface's
// setParameters with a state, say) was handed a value the command cannot
// carry: the caller should have made and refused it before its action
// changed anything. Reports the fault as a failed expectation (nothing was
// sent) without throwing, so that nothing unwinds through Qt's signal or
// event delivery.
ZELGUIAPPLICATION_EXPORT void reportUncheckedKSL(const QString& writer, const QString& refusal);

} // namespace zel
