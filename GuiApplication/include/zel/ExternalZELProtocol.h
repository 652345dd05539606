#pragma once

#include <zel/ZELGuiApplicationExport.h>

#include <map>
#include <string>

namespace zel {

// The host interface as the main window sees it: notifications by code, with
// no payload, one payload, or a map of entries. The window owns it once registered.
class ZELGUIAPPLICATION_EXPORT ExternalZELProtocol
{
public:
    virtual ~ExternalZELProtocol();

    virtual void notifyExternal(const std::string& code) = 0;
    virtual void notifyExternal(const std::string& code, const std::string& payload) = 0;
    virtual void notifyExternal(const std::string& code, const std::map<std::string, std::string>& values) = 0;
};

} // namespace zel
