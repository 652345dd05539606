/*
 * Pairs a local directory field with a remote directory field in one parameter group, so that a
 * single directory mapping can be shown, switched on or off and read as a unit.
 */
#include <zel/RemoteDirGroup.h>

#include <zel/FileParamWgt.h>
#include <zel/QUserMsg.h>
#include <zel/StringParamWgt.h>

namespace {
// Shared by both labels, so that the two input fields line up below each other.
constexpr int c_labelWidth = 5;
}

RemoteDirGroup::RemoteDirGroup(QWidget* parent, const char* name)
    : ParamWgtGroup(RollCheckStateBox, parent, name, QString(), 0, 0, false, true, false)
    , m_localDirectory(new FileParamWgt(QStringLiteral("Local Directory"), QString(), this, "Local Directory",
                                       QString(), true, true))
    , m_remoteDirectory(new StringParamWgt(this, "Remote Directory", QString(), QString(), true, false))
{
    m_localDirectory->setLabel(zel::QUserMsg("Local"));
    m_localDirectory->setLabelWidth(c_labelWidth);
    m_localDirectory->disallowFileDlgExtensions(true); // a local directory: no remote choices
    addParamWgt(m_localDirectory, true);

    m_remoteDirectory->setLabel(zel::QUserMsg("Remote"));
    m_remoteDirectory->setLabelWidth(c_labelWidth);
    addParamWgt(m_remoteDirectory, true);
}

RemoteDirGroup::~RemoteDirGroup() = default;
