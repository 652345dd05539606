#pragma once

#include <zel/ZELGuiApplicationExport.h>

#include <zel/KSLValue.h>
#include <zel/ParamMap.h>

#include <QString>
#include <QStringList>

namespace zel {

// What one "set parameters" command sends: the objects' parameter lines, the
// paths it deletes and the action after them, made as a whole. Only make()
// makes one, and it refuses the state when any object path, parameter name
// or value, or any deleted path, cannot be carried as a KSL value (or list
// item), so an action checks everything it will send with one call, before
// it changes anything.
class ZELGUIAPPLICATION_EXPORT KSLCommandState
{
public:
    KSLCommandState() = default; // sends nothing

    // The action (">create ...", or none) is command text of the caller's own, written as it is.
    static KSLMade<KSLCommandState> make(ParamCollection state, const QStringList& deleted,
                                         QString action = QString());

    const ParamCollection& state() const { return m_state; }
    const KSLList& deleted() const { return m_deleted; }
    const QString& action() const { return m_action; }

private:
    KSLCommandState(ParamCollection state, KSLList deleted, QString action)
        : m_state(std::move(state))
        , m_deleted(std::move(deleted))
        , m_action(std::move(action))
    {
    }

    ParamCollection m_state;
    KSLList m_deleted;
    QString m_action;
};

} // namespace zel
