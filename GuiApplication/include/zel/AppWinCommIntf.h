#pragma once

#include <zel/ZELGuiApplicationExport.h>

#include <string>

namespace zel {

// What the host link and the application's own dispatch of host tasks ask of
// the main window. Texts arrive as the host sent them (UTF-8).
class ZELGUIAPPLICATION_EXPORT AppWinCommIntf
{
public:
    virtual ~AppWinCommIntf() = default;

    virtual void resizeWindow(int width, int height) = 0;
    virtual void sendQuit() = 0;
    virtual void showApp(bool show) = 0;
    virtual void newSession(const std::string& name) = 0;
    virtual void playSession(const std::string& session) = 0;
    virtual void loadFile(const std::string& file, const std::string& type, const std::string& options) = 0;
    // The application saves (asking first when query is true), then reports DONE.
    virtual void saveFiles(const std::string& name, bool query) = 0;
    virtual void setPreferences(const std::string& lines) = 0;
    virtual void externalFileChange(const std::string& file, const std::string& type) = 0;
    virtual void defineRun(const std::string& run) = 0;
    virtual void externalMonitorRun(const std::string& run) = 0;
    virtual void setUserMode(const std::string& mode) = 0;
    virtual void setSavePending(bool pending) = 0;
    virtual bool doesNeedSave() = 0;
    virtual void createProcessInstructionFile(const std::string& file) = 0;
    virtual void setWindowTitlePrefix(const std::string& prefix) = 0;
    virtual void addMsg(const std::string& message) = 0; // the host-traffic log

protected:
    AppWinCommIntf() = default;
    AppWinCommIntf(const AppWinCommIntf&) = default;
    AppWinCommIntf& operator=(const AppWinCommIntf&) = default;
};

} // namespace zel
