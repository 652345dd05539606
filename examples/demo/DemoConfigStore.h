#pragma once

#include <zel/ConfigStoreBase.h>

// The demo's run-time configuration: its icons, splash picture and name. It has no file dialog.
class DemoConfigStore : public ConfigStoreBase
{
public:
    DemoConfigStore();

    QString getAppName() override;

protected:
    void createBaseFileDialog() override {}
};
