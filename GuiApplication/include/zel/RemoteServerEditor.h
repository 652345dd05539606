#pragma once

#include <zel/KSLObjectEditor.h>
#include <zel/ZELGuiApplicationExport.h>

#include <array>

class RemoteDirGroup;

// The options page of the directory mappings that translate local file paths
// into paths on the engine's machine (see mapRemoteFilePaths). It edits
// preferences, never an engine object: the options dialog loads and stores it.
class ZELGUIAPPLICATION_EXPORT RemoteServerEditor : public KSLObjectEditor
{
    Q_OBJECT

public:
    explicit RemoteServerEditor(QWidget* parent = nullptr, const char* name = nullptr);
    ~RemoteServerEditor() override;

    void setWidgetsToPreferred(); // loads the four mappings from the preferences
    void setPreferredValuesFromWidgets(); // stores them

private:
    std::array<RemoteDirGroup*, 4> m_mappings{}; // mappings 1 to 4
};
