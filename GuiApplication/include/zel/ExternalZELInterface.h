/*
 * Gives both directions of the exchange one polymorphic base, with arguments passed as strings
 * apart from one lock flag. A concrete class must define the five pure operations; the others can
 * be left out because they have base bodies.
 */
#pragma once

#include <zel/ZELGuiApplicationExport.h>

#include <string>

namespace external {

// The operations of the exchange with the project host: Tarvo2External_*
// report to the host, External2Tarvo_* carry out what the host asked. The
// base does nothing for the optional ones.
class ZELGUIAPPLICATION_EXPORT ExternalZELInterface
{
public:
    // Virtual, so deleting an implementation through a base pointer also runs the derived
    // destructor.
    virtual ~ExternalZELInterface();

    virtual void Tarvo2External_NotifyFileChange(const std::string& name, const std::string& type);
    virtual void Tarvo2External_DeleteFileEntry(const std::string& name);
    virtual void Tarvo2External_NotifyStateChange(const std::string& file, const std::string& state);
    virtual void Tarvo2External_OpenPreferences();
    virtual void Tarvo2External_NotifyFocus();
    virtual void Tarvo2External_RegisterKVInfoFile(const std::string& file);
    virtual void Tarvo2External_Done(const std::string& text) = 0;
    // The case operations down to Tarvo2External_CaseTitle take the key first; as all parameters
    // are strings, swapped arguments still compile.
    virtual void Tarvo2External_OpenCase(const std::string& key, const std::string& type, const std::string& file,
                                         const std::string& title);
    virtual void Tarvo2External_CloseCase(const std::string& key);
    virtual void Tarvo2External_CaseSaved(const std::string& key, const std::string& type, const std::string& file,
                                          const std::string& fourth);
    virtual void Tarvo2External_CaseModified(const std::string& key);
    virtual void Tarvo2External_CaseTitle(const std::string& key, const std::string& oldTitle,
                                          const std::string& newTitle);
    virtual void Tarvo2External_PerformTask(const std::string& task, const std::string& arguments) = 0;
    virtual void Tarvo2External_LockConfiguredTask(bool lock) = 0;
    // These hold places in the virtual table: removing one shifts the entries declared after it,
    // so separately built callers and implementations would need rebuilding.
    virtual void Tarvo2External_Reserved1();
    virtual void Tarvo2External_Reserved2();
    virtual void Tarvo2External_Reserved3();

    // Pure here, although its outgoing counterpart is optional: an implementation must decide how
    // to handle a change the host reports.
    virtual void External2Tarvo_NotifyFileChange(const std::string& name, const std::string& type) = 0;
    virtual void External2Tarvo_SaveAllFiles();
    virtual void External2Tarvo_QuerySaveAllFiles();
    virtual void External2Tarvo_Quit();
    virtual void External2Tarvo_SetPreferences(const std::string& lines);
    virtual void External2Tarvo_PerformTask(const std::string& task, const std::string& arguments) = 0;
};

} // namespace external
