#pragma once

#include <zel/QTApplication.h>

#include <QString>

class QMainWindow;
class ProgressWgt;

// The demo application: a window built from the library's pieces.
class DemoApplication : public zel::QTApplication
{
public:
    int run(int argc, char** argv) override;

private:
    void addProgress(QMainWindow& window);
    void takeScreenshots(QMainWindow& window);

    QString m_screenshotFile; // from --screenshot FILE: grab the window and quit
    ProgressWgt* m_progress = nullptr;
    class SplashScreen* m_splash = nullptr;
};
