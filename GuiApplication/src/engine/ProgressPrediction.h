#pragma once

#include <zel/ZELGuiApplicationExport.h>

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

namespace zel {

// The engine's forecast for a long step: from its start fraction the progress
// grows by `increment` over `duration` seconds, then the forecast ends.
class ZELGUIAPPLICATION_TEST_EXPORT ProgressPrediction
{
public:
    using SecondsClock = std::function<std::int64_t()>; // whole seconds

    explicit ProgressPrediction(SecondsClock clock);

    void setClock(SecondsClock clock);
    void start(float startFraction, float increment, float duration, std::string text); // text: UTF-8
    void cancel();
    bool isActive() const { return m_active; }
    const std::string& text() const { return m_text; }

    // The predicted fraction at the clock's time or at `seconds`; none while
    // no forecast runs. Past its duration the forecast ends: none from then on.
    std::optional<float> fractionNow();
    std::optional<float> fractionAt(std::int64_t seconds);

private:
    SecondsClock m_clock;
    std::string m_text;
    float m_startFraction = 0.0f;
    float m_increment = 0.0f;
    float m_duration = 0.0f;
    std::int64_t m_startTime = 0;
    bool m_active = false;
};

} // namespace zel
