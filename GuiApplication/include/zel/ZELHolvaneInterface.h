#pragma once

#include <zel/ExternalZELInterface.h>
#include <zel/ExternalZELProtocol.h>
#include <zel/MessageValidatorIF.h>
#include <zel/ZELGuiApplicationExport.h>

#include <map>
#include <string>
#include <utility>

class EngineProtocolInterface;

namespace zel {

class AppWinCommIntf;

// The library's end of the exchange with the project host. Host messages
// arrive on the engine socket and become calls on the main window, the
// configuration store or the engine; the window's notifications and the
// application's reports go out through the engine protocol. Each message
// handled or sent writes a line to the window's host-traffic log.
// Applications derive from it and supply the two task operations.
class ZELGUIAPPLICATION_EXPORT ZELHolvaneInterface : public external::ExternalZELInterface,
                                                     public MessageValidatorIF,
                                                     public ExternalZELProtocol
{
public:
    explicit ZELHolvaneInterface(AppWinCommIntf* parent); // the main window, not owned
    ZELHolvaneInterface(const ZELHolvaneInterface&) = default;
    ZELHolvaneInterface& operator=(const ZELHolvaneInterface&) = default;
    ~ZELHolvaneInterface() override;

    // Receiving.
    bool validMessage(const std::string& code) override;
    std::pair<std::string, bool> handleMessage(std::pair<std::string, std::string> message) override;
    void registerProtocol(EngineProtocolInterface* protocol) override; // not owned

    // The main window's notifications.
    void notifyExternal(const std::string& code) override;
    void notifyExternal(const std::string& code, const std::string& payload) override;
    void notifyExternal(const std::string& code, const std::map<std::string, std::string>& values) override;

    // Reports to the host.
    void Tarvo2External_NotifyFileChange(const std::string& name, const std::string& type) override;
    void Tarvo2External_DeleteFileEntry(const std::string& name) override;
    void Tarvo2External_NotifyStateChange(const std::string& file, const std::string& state) override;
    void Tarvo2External_OpenPreferences() override;
    void Tarvo2External_RegisterKVInfoFile(const std::string& file) override;
    void Tarvo2External_Done(const std::string& text) override; // the text is not sent
    void Tarvo2External_OpenCase(const std::string& key, const std::string& type, const std::string& file,
                                 const std::string& title) override;
    void Tarvo2External_CloseCase(const std::string& key) override;
    void Tarvo2External_CaseSaved(const std::string& key, const std::string& type, const std::string& file,
                                  const std::string& fourth) override;
    void Tarvo2External_CaseModified(const std::string& key) override;
    void Tarvo2External_CaseTitle(const std::string& key, const std::string& oldTitle,
                                  const std::string& newTitle) override;
    void Tarvo2External_LockConfiguredTask(bool lock) override;
    virtual void Tarvo2External_SaveProject();
    virtual void Tarvo2External_SaveData();
    virtual void Tarvo2External_RefreshCell();
    virtual void Tarvo2External_NotifyCaseChanged(const std::string& caseName);
    virtual void Tarvo2External_sendProjectMenuAction(std::string action);
    virtual void Tarvo2External_Quit();

    // What the host asked for.
    void External2Tarvo_NotifyFileChange(const std::string& name, const std::string& type) override;
    void External2Tarvo_SaveAllFiles() override;
    void External2Tarvo_QuerySaveAllFiles() override;
    void External2Tarvo_Quit() override;
    void External2Tarvo_SetPreferences(const std::string& lines) override;

    // Submits KSL text (UTF-8) to the engine as it is.
    virtual void doParseKSL(const std::string& text);

protected:
    AppWinCommIntf* getParent() const { return m_parent; }
    // Sends through the registered protocol; without one nothing happens.
    virtual void sendQXCommand(const std::string& code, const std::string& payload);
    void addMsg(const std::string& text);

private:
    void saveAllFiles(bool query);

    AppWinCommIntf* m_parent;
    EngineProtocolInterface* m_protocol = nullptr;
};

} // namespace zel
