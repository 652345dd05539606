#pragma once

#include <zel/QTApplication.h>

#include <QString>

// The demo application: a window built from the library's pieces.
class DemoApplication : public zel::QTApplication
{
public:
    int run(int argc, char** argv) override;

private:
    QString m_screenshotFile; // from --screenshot FILE: grab the window and quit
};
