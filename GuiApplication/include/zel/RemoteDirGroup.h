#pragma once

#include <zel/ParamWgtGroup.h>
#include <zel/ZELGuiApplicationExport.h>

class FileParamWgt;
class StringParamWgt;

// One directory mapping: a local directory and the directory that corresponds
// to it on the engine's machine. The title's check box enables the mapping.
class ZELGUIAPPLICATION_EXPORT RemoteDirGroup : public ParamWgtGroup
{
    Q_OBJECT

public:
    explicit RemoteDirGroup(QWidget* parent = nullptr, const char* name = nullptr);
    ~RemoteDirGroup() override;

    FileParamWgt* localDirectory() const { return m_localDirectory; }
    StringParamWgt* remoteDirectory() const { return m_remoteDirectory; }

private:
    FileParamWgt* m_localDirectory;
    StringParamWgt* m_remoteDirectory;
};
