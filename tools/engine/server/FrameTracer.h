#pragma once

#include <zel/ZELProtocol_Tracer.h>

namespace zel::engine {

// Prints every frame in and out on standard error, line feeds escaped.
class FrameTracer : public zel::ZELProtocol_Tracer
{
public:
    void onSend(const std::string& code, const std::string& payload) override;
    void onReceive(const std::string& code, const std::string& payload) override;
};

} // namespace zel::engine
