#pragma once

#include <string>

namespace zel {

// Observer of every frame a ZELProtocol sends or receives.
class ZELProtocol_Tracer
{
public:
    virtual ~ZELProtocol_Tracer() = default;
    virtual void onSend(const std::string& code, const std::string& payload) = 0;
    virtual void onReceive(const std::string& code, const std::string& payload) = 0;
};

} // namespace zel
