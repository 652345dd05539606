/*
 * Shows a fixed number of directory mappings, one group for each, and copies them between the
 * widgets and the preferences store. The constructor creates the groups that both copying methods
 * rely on. Mapping numbers start at 1 because they are part of the keys, while the array of groups
 * starts at 0, hence the n - 1 in each loop.
 */
#include <zel/RemoteServerEditor.h>

#include "files/DirectoryMappingKeys.h"

#include <zel/FileParamWgt.h>
#include <zel/ParamPanel.h>
#include <zel/PreferencesIF.h>
#include <zel/QUserMsg.h>
#include <zel/RemoteDirGroup.h>
#include <zel/StringParamWgt.h>

namespace keys = zel::DirectoryMappingKeys;

RemoteServerEditor::RemoteServerEditor(QWidget* parent, const char* name)
    : KSLObjectEditor(parent, name, QString(), false, QString(), false, false, Qt::WindowFlags(), false)
{
    // The loops index the array by mapping number, so a smaller array would be overrun and a
    // larger one would keep entries that are never filled.
    static_assert(std::tuple_size<decltype(m_mappings)>::value == keys::c_count);

    auto* panel = new ParamPanel(this, nullptr, QString(), true);
    panel->setHelpId(QStringLiteral("Remote Server Editor"));
    addPanel(panel, zel::QUserMsg("Remote Server (Beta)"), true);

    for (int n = 1; n <= keys::c_count; ++n) {
        const QByteArray groupName = "Remote Directory Mapping " + QByteArray::number(n);
        auto* group = new RemoteDirGroup(panel, groupName.constData());
        group->setLabel(zel::QUserMsg(groupName.toStdString()));
        panel->addParamWgt(group, true);
        m_mappings[std::size_t(n - 1)] = group;
    }
}

RemoteServerEditor::~RemoteServerEditor() = default;

void RemoteServerEditor::setWidgetsToPreferred()
{
    const PreferencesIF* preferences = PreferencesIF::instance();
    for (int n = 1; n <= keys::c_count; ++n) {
        RemoteDirGroup* group = m_mappings[std::size_t(n - 1)];
        if (preferences->getBoolValue(keys::enableKey(n), false))
            group->turnOn();
        else
            group->turnOff();
        // The directories are filled in for a mapping that is turned off too; otherwise its stored
        // paths would be lost when the widgets are written back.
        group->localDirectory()->setValue(preferences->getPrefValue(keys::localKey(n), false));
        group->remoteDirectory()->setValue(preferences->getPrefValue(keys::remoteKey(n), false));
    }
}

void RemoteServerEditor::setPreferredValuesFromWidgets()
{
    PreferencesIF* preferences = PreferencesIF::instance();
    for (int n = 1; n <= keys::c_count; ++n) {
        const RemoteDirGroup* group = m_mappings[std::size_t(n - 1)];
        preferences->setPrefValue(keys::enableKey(n), group->isTurnedOn());
        preferences->setPrefValue(keys::localKey(n), group->localDirectory()->getActualValue());
        preferences->setPrefValue(keys::remoteKey(n), group->remoteDirectory()->getValue());
    }
}
