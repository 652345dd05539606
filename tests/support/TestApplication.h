#pragma once

#include <zel/AppWindowBase.h>
#include <zel/ConfigStoreBase.h>

// The smallest application configuration store: no file dialog.
class TestStore : public ConfigStoreBase
{
protected:
    void createBaseFileDialog() override {}
};

// The smallest application main window: it counts the engine's quit announcements.
class TestWindow : public AppWindowBase
{
public:
    void quitApplication() override { ++quits; }

    int quits = 0;
};
