#pragma once

#include <zel/ZELGuiApplicationExport.h>

// How the workspace container reaches a workspace: refresh it, restore and
// store its settings.
class ZELGUIAPPLICATION_EXPORT WorkspaceEventHandler
{
public:
    WorkspaceEventHandler() = default;
    WorkspaceEventHandler(const WorkspaceEventHandler&) = default;
    WorkspaceEventHandler& operator=(const WorkspaceEventHandler&) = default;
    virtual ~WorkspaceEventHandler() = default;

    virtual void updateWorkspace() = 0;
    virtual void readPreferences() = 0;
    virtual void writePreferences() = 0;
};
