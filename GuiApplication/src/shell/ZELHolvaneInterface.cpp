/*
 * Translates between coded messages exchanged with the host program and calls on the application
 * window. Incoming messages go through handleMessage(), which picks an action by code and forwards
 * it to the window, the configuration store or the engine. Outgoing reports start in the
 * notifyExternal() overloads or in a direct Tarvo2External call, and leave through
 * sendQXCommand(). Most traffic in both directions is also logged through addMsg(). The window
 * must be given at construction, whereas the protocol is registered later and may be absent.
 */
#include <zel/ZELHolvaneInterface.h>

#include <zel/AppWinCommIntf.h>
#include <zel/ConfigStoreBase.h>
#include <zel/EngineInterface.h>
#include <zel/EngineProtocolInterface.h>
#include <zel/QStringUtils.h>
#include <zel/QXConstants.h>
#include <zel/StringConversions.h>
#include <zel/StringUtilities.h>

#include <QStringList>

namespace zel {

namespace {

// These prefixes appear only in the message log and are not part of what is sent.
const std::string s_toTarvo = "QX -> Tarvo: \n";
const std::string s_toQX = "Tarvo -> QX: \n";

// Holds the addresses of the codes rather than copies, so building the table does not read the
// strings during static initialisation. A code added here also needs a branch in handleMessage().
const std::string* const s_acceptedCodes[] = {
    &qx::messageFILE, &qx::messageSPRF, &qx::messageSAVE, &qx::messageQSVE, &qx::messagePTSK, &qx::codeWTTL,
    &qx::codeFDSD,    &qx::codeFDOD,    &qx::codeFDPD,    &qx::codeGTSK,    &qx::messageQUIT,
};

} // namespace

// The parent is used without a null check, so it must be valid and outlive this object.
ZELHolvaneInterface::ZELHolvaneInterface(AppWinCommIntf* parent)
    : m_parent(parent)
{
}

ZELHolvaneInterface::~ZELHolvaneInterface() = default;

void ZELHolvaneInterface::registerProtocol(EngineProtocolInterface* protocol)
{
    m_protocol = protocol;
}

void ZELHolvaneInterface::sendQXCommand(const std::string& code, const std::string& payload)
{
    // Without a registered protocol the command is dropped silently. The reporting methods log
    // before they call this, so the log may show a message that was not sent.
    if (m_protocol)
        m_protocol->sendAndContinue(code, payload);
}

void ZELHolvaneInterface::addMsg(const std::string& text)
{
    m_parent->addMsg(text);
}

// --- receiving ---------------------------------------------------------------

bool ZELHolvaneInterface::validMessage(const std::string& code)
{
    for (const std::string* accepted : s_acceptedCodes) {
        if (code == *accepted)
            return true;
    }
    return false;
}

// Returns an empty text and true whatever the code was; a code without a branch is accepted and
// has no effect.
std::pair<std::string, bool> ZELHolvaneInterface::handleMessage(std::pair<std::string, std::string> message)
{
    const std::string& code = message.first;
    const std::string& payload = message.second;
    if (code == qx::messageFILE) {
        const auto [name, type] = StringUtilities::splitString(payload);
        External2Tarvo_NotifyFileChange(name, type);
    } else if (code == qx::messageSPRF) {
        External2Tarvo_SetPreferences(payload);
    } else if (code == qx::messageSAVE) {
        External2Tarvo_SaveAllFiles();
    } else if (code == qx::messageQSVE) {
        External2Tarvo_QuerySaveAllFiles();
    } else if (code == qx::messagePTSK) {
        const auto [task, arguments] = StringUtilities::splitString(payload);
        // KSL text goes straight to the engine and is not logged here; other tasks are passed on
        // by name with their arguments.
        if (task == qx::taskParseKSL)
            doParseKSL(arguments);
        else
            External2Tarvo_PerformTask(task, arguments);
    } else if (code == qx::codeWTTL) {
        addMsg(s_toTarvo + "Set window title:\n" + payload);
        m_parent->setWindowTitlePrefix(payload);
    } else if (code == qx::codeFDSD) {
        addMsg(s_toTarvo + "Set file dialog default save directory:\n" + payload);
        // The empty file type makes this the general default, which also clears the save
        // directories set for single file types.
        ConfigStoreBase::baseInstance()->setSaveFileDefaultDir(MakeQString(payload), QString());
    } else if (code == qx::codeFDOD) {
        addMsg(s_toTarvo + "Set file dialog default open directory:\n" + payload);
        // Clears the per-type open directories in the same way.
        ConfigStoreBase::baseInstance()->setOpenFileDefaultDir(MakeQString(payload), QString());
    } else if (code == qx::codeFDPD) {
        addMsg(s_toTarvo + "Set project special directories:\n" + payload);
        QStringList directories;
        // The payload is a comma-separated list: "/a,/b" is meant as two directories. The result
        // replaces the former list as a whole.
        for (const QString& directory : QStringUtils::qStringToQStringVector(MakeQString(payload), QLatin1Char(',')))
            directories << directory;
        ConfigStoreBase::baseInstance()->setFixedRecentDirs(directories);
    } else if (code == qx::codeGTSK) {
        addMsg("QX -> Tarvo: Perform GUI Task\n" + payload + "\n");
        const auto [task, arguments] = StringUtilities::splitString(payload);
        // Unlike the messagePTSK branch, this one does not single out the KSL parsing task.
        External2Tarvo_PerformTask(task, arguments);
    } else if (code == qx::messageQUIT || code.empty()) {
        // An empty code is treated as a request to quit as well, although validMessage() does not
        // list it.
        External2Tarvo_Quit();
    }
    return {std::string(), true};
}

void ZELHolvaneInterface::External2Tarvo_NotifyFileChange(const std::string& name, const std::string& type)
{
    addMsg(s_toTarvo + "File Change - File Name: " + name + ", Type: " + type);
    m_parent->externalFileChange(name, type);
}

void ZELHolvaneInterface::External2Tarvo_SetPreferences(const std::string& lines)
{
    addMsg(s_toTarvo + "Set preferences:\n" + lines);
    m_parent->setPreferences(lines);
}

void ZELHolvaneInterface::External2Tarvo_SaveAllFiles()
{
    addMsg(s_toTarvo + "Save all files");
    // False saves without the query; External2Tarvo_QuerySaveAllFiles() passes true, and the rest
    // of the path is shared.
    saveAllFiles(false);
}

void ZELHolvaneInterface::External2Tarvo_QuerySaveAllFiles()
{
    addMsg(s_toTarvo + "Query whether user wants to save all files");
    saveAllFiles(true);
}

void ZELHolvaneInterface::saveAllFiles(bool query)
{
    // With nothing to save the host gets its DONE at once. Otherwise no DONE is sent from here;
    // the window can report it later through notifyExternal().
    if (!m_parent->doesNeedSave()) {
        Tarvo2External_Done(std::string());
        return;
    }
    // Set before saving starts, so the window already knows that a save is pending if saving
    // finishes within the call.
    m_parent->setSavePending(true);
    m_parent->saveFiles(std::string(), query);
}

void ZELHolvaneInterface::External2Tarvo_Quit()
{
    addMsg(s_toTarvo + "Quit");
    // Asks the window to quit. The opposite direction, telling the host, is Tarvo2External_Quit().
    m_parent->sendQuit();
}

void ZELHolvaneInterface::doParseKSL(const std::string& text)
{
    EngineInterface::instance()->sendKSL(MakeQString(text));
}

// --- the window's notifications ----------------------------------------------

void ZELHolvaneInterface::notifyExternal(const std::string& code)
{
    if (code == qx::codeDONE)
        Tarvo2External_Done(std::string());
    else if (code == qx::codeFOCS)
        Tarvo2External_NotifyFocus();
    else if (code == qx::codePRJS)
        Tarvo2External_SaveProject();
    else if (code == qx::codeSDAT)
        Tarvo2External_SaveData();
    else if (code == qx::codeREFC)
        Tarvo2External_RefreshCell();
}

void ZELHolvaneInterface::notifyExternal(const std::string& code, const std::string& payload)
{
    // The ready message is forwarded as it is and, unlike the reports, leaves no log entry.
    if (code == qx::codeREDY)
        sendQXCommand(code, payload);
    else if (code == qx::codePTSK)
        Tarvo2External_PerformTask(payload, std::string());
    else if (code == qx::codeCASE)
        Tarvo2External_NotifyCaseChanged(payload);
    else if (code == qx::codeLOCK)
        Tarvo2External_LockConfiguredTask(StringUtilities::stringToBool(payload));
    else if (code == qx::codePMNU)
        Tarvo2External_sendProjectMenuAction(payload);
    else if (code == qx::codeQUIT)
        Tarvo2External_Quit();
}

void ZELHolvaneInterface::notifyExternal(const std::string& code, const std::map<std::string, std::string>& values)
{
    // Sends one message per entry, in key order, and none for an empty map. With codeFILE, the
    // entries a=x and b=y become the payloads "a,x" and "b,y".
    for (const auto& [key, value] : values) {
        if (code == qx::codeFILE)
            Tarvo2External_NotifyFileChange(key, value);
        else if (code == qx::codeSCHG)
            Tarvo2External_NotifyStateChange(key, value);
        else if (code == qx::codePTSK)
            Tarvo2External_PerformTask(key, value);
    }
}

// --- reports to the host -----------------------------------------------------

void ZELHolvaneInterface::Tarvo2External_NotifyFileChange(const std::string& name, const std::string& type)
{
    addMsg(s_toQX + "File Change - File Name: " + name + ", Type: " + type);
    // The host receives both fields in one string, joined by a comma: "top" and "KSL" are sent as
    // "top,KSL".
    sendQXCommand(qx::codeFILE, name + ',' + type);
}

void ZELHolvaneInterface::Tarvo2External_DeleteFileEntry(const std::string& name)
{
    addMsg(s_toQX + "File Delete - File Name: " + name);
    sendQXCommand(qx::codeDFIL, name);
}

void ZELHolvaneInterface::Tarvo2External_NotifyStateChange(const std::string& file, const std::string& state)
{
    addMsg(s_toQX + "Database state has changed - save needed! Filename: " + file);
    // The state travels only in the payload; the log entry names just the file.
    sendQXCommand(qx::codeSCHG, file + ',' + state);
}

void ZELHolvaneInterface::Tarvo2External_OpenPreferences()
{
    addMsg(s_toQX + "Open Preferences Dialog! ** Not yet Implemeneted **");
    sendQXCommand(qx::codeOPRF, std::string());
}

void ZELHolvaneInterface::Tarvo2External_RegisterKVInfoFile(const std::string& file)
{
    addMsg(s_toQX + "Register KVEX File!");
    sendQXCommand(qx::codeKVRG, file);
}

// The argument is ignored, and the payload is empty whatever the caller passes.
void ZELHolvaneInterface::Tarvo2External_Done(const std::string&)
{
    addMsg(s_toQX + "Operation done!");
    sendQXCommand(qx::codeDONE, std::string());
}

void ZELHolvaneInterface::Tarvo2External_OpenCase(const std::string& key, const std::string& type,
                                                  const std::string& file, const std::string& title)
{
    addMsg(s_toQX + " Open Case - Case Key: " + key + ", Type: " + type + ", Filename: " + file + ", Title: " + title);
    // The fields are told apart by position, so an empty one keeps its comma: key "k", no type,
    // file "f" and title "t" give "k,,f,t".
    sendQXCommand(qx::codeOCAS, key + ',' + type + ',' + file + ',' + title);
}

void ZELHolvaneInterface::Tarvo2External_CloseCase(const std::string& key)
{
    addMsg(s_toQX + " Close Case - Case Key: " + key);
    sendQXCommand(qx::codeOCAS, key);
}

void ZELHolvaneInterface::Tarvo2External_CaseSaved(const std::string& key, const std::string& type,
                                                   const std::string& file, const std::string& fourth)
{
    addMsg(s_toQX + " Case Saved - Case Key: " + key + ", Type: " + type + ", Filename: " + file);
    // The fourth field is sent but left out of the log entry.
    sendQXCommand(qx::codeSCAS, key + ',' + type + ',' + file + ',' + fourth);
}

void ZELHolvaneInterface::Tarvo2External_CaseModified(const std::string& key)
{
    addMsg(s_toQX + " Case Modified - Case Key: " + key);
    sendQXCommand(qx::codeCMOD, key);
}

void ZELHolvaneInterface::Tarvo2External_CaseTitle(const std::string& key, const std::string& oldTitle,
                                                   const std::string& newTitle)
{
    addMsg(s_toQX + " Case Title Changed - Case Key: " + key + ", Old Title: " + oldTitle + ", New Title: " + newTitle);
    sendQXCommand(qx::codeSCAS, key + ',' + oldTitle + ',' + newTitle);
}

void ZELHolvaneInterface::Tarvo2External_LockConfiguredTask(bool lock)
{
    // Converted once, so that the log and the host get the same spelling of the flag. A payload
    // arriving through notifyExternal() is parsed to a bool first and written anew here.
    const std::string flag = StringUtilities::boolToString(lock);
    addMsg("Tarvo -> QX \n- Lock UI for Configured Task: " + flag);
    sendQXCommand(qx::codeLOCK, flag);
}

void ZELHolvaneInterface::Tarvo2External_SaveProject()
{
    addMsg(s_toQX + "Save Project\n");
    // The code alone is the request, hence the empty payload; saving data and refreshing a cell
    // work the same way.
    sendQXCommand(qx::codePRJS, std::string());
}

void ZELHolvaneInterface::Tarvo2External_SaveData()
{
    addMsg(s_toQX + "Save Data\n");
    sendQXCommand(qx::codeSDAT, std::string());
}

void ZELHolvaneInterface::Tarvo2External_RefreshCell()
{
    addMsg(s_toQX + "Refresh Cell\n");
    sendQXCommand(qx::codeREFC, std::string());
}

void ZELHolvaneInterface::Tarvo2External_NotifyCaseChanged(const std::string& caseName)
{
    addMsg(s_toQX + "Case changed!");
    // Only the host gets the case name; the log just records that the case changed.
    sendQXCommand(qx::codeCASE, caseName);
}

void ZELHolvaneInterface::Tarvo2External_sendProjectMenuAction(std::string action)
{
    addMsg(s_toQX + "Menu entry activated: " + action);
    sendQXCommand(qx::codePMNU, action);
}

void ZELHolvaneInterface::Tarvo2External_Quit()
{
    addMsg(s_toQX + "Quit");
    // Only informs the host; nothing here closes the window.
    sendQXCommand(qx::codeQUIT, std::string());
}

} // namespace zel
