/*
 * Supplies empty bodies for the calls of an interface that runs in both directions between the
 * application and an external program. A call that ends up in one of these bodies ignores its
 * arguments and returns at once, with no result to tell the caller that nothing was done.
 */
#include <zel/ExternalZELInterface.h>
#include <zel/ExternalZELProtocol.h>

// Defined at global scope with its full name, as the class belongs to zel and not to external.
zel::ExternalZELProtocol::~ExternalZELProtocol() = default;

namespace external {

ExternalZELInterface::~ExternalZELInterface() = default;

void ExternalZELInterface::Tarvo2External_NotifyFileChange(const std::string&, const std::string&) {}
void ExternalZELInterface::Tarvo2External_DeleteFileEntry(const std::string&) {}
void ExternalZELInterface::Tarvo2External_NotifyStateChange(const std::string&, const std::string&) {}
void ExternalZELInterface::Tarvo2External_OpenPreferences() {}
void ExternalZELInterface::Tarvo2External_NotifyFocus() {}
void ExternalZELInterface::Tarvo2External_RegisterKVInfoFile(const std::string&) {}
// The four parameters share one type, so the compiler cannot catch arguments passed in the wrong
// order.
void ExternalZELInterface::Tarvo2External_OpenCase(const std::string&, const std::string&, const std::string&,
                                                   const std::string&) {}
void ExternalZELInterface::Tarvo2External_CloseCase(const std::string&) {}
void ExternalZELInterface::Tarvo2External_CaseSaved(const std::string&, const std::string&, const std::string&,
                                                    const std::string&) {}
void ExternalZELInterface::Tarvo2External_CaseModified(const std::string&) {}
void ExternalZELInterface::Tarvo2External_CaseTitle(const std::string&, const std::string&, const std::string&) {}
void ExternalZELInterface::Tarvo2External_Reserved1() {}
void ExternalZELInterface::Tarvo2External_Reserved2() {}
void ExternalZELInterface::Tarvo2External_Reserved3() {}
// Returns without saving anything, so a return from here is no sign that files were written.
void ExternalZELInterface::External2Tarvo_SaveAllFiles() {}
void ExternalZELInterface::External2Tarvo_QuerySaveAllFiles() {}
void ExternalZELInterface::External2Tarvo_Quit() {}
void ExternalZELInterface::External2Tarvo_SetPreferences(const std::string&) {}

} // namespace external
