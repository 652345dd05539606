/*
 * Extrapolates progress linearly from the clock reading taken in start(), until the duration has
 * passed or cancel() is called.
 */
#include "engine/ProgressPrediction.h"

#include <utility>

namespace zel {

ProgressPrediction::ProgressPrediction(SecondsClock clock)
    : m_clock(std::move(clock))
{
}

void ProgressPrediction::setClock(SecondsClock clock)
{
    m_clock = std::move(clock);
}

void ProgressPrediction::start(float startFraction, float increment, float duration, std::string text)
{
    m_startFraction = startFraction;
    m_increment = increment;
    m_duration = duration;
    m_text = std::move(text);
    m_startTime = m_clock();
    m_active = true;
}

void ProgressPrediction::cancel()
{
    m_active = false;
}

std::optional<float> ProgressPrediction::fractionNow()
{
    if (!m_active)
        return std::nullopt;
    return fractionAt(m_clock());
}

std::optional<float> ProgressPrediction::fractionAt(std::int64_t seconds)
{
    // The duration test also keeps the division below from dividing by zero.
    if (!m_active || m_duration <= 0.0f)
        return std::nullopt;
    const std::int64_t elapsed = seconds - m_startTime;
    // At exactly the duration the full increment is still returned; the first query beyond it ends
    // the forecast.
    if (elapsed > m_duration) {
        cancel();
        return std::nullopt;
    }
    // Start 0.2, increment 0.4 and duration 10 give 5 * 0.4 / 10 + 0.2 = 0.4 after 5 seconds.
    return static_cast<float>(elapsed) * m_increment / m_duration + m_startFraction;
}

} // namespace zel
