// The engine's progress report, and the percentages shown from it: the
// report's own and the ones predicted between reports, from the first tick to
// the end of the prediction.
#include "FuzzCheck.h"

#include "engine/ProgressReport.h"

#include <cmath>

using namespace zel;

namespace {

// The predicted fraction and percentage, in float as the progress ticks compute them.
void checkPredicted(float fraction)
{
    const int percent = clampPercent(fraction * 100.0f);
    FUZZ_CHECK(percent >= 0 && percent <= 100);
    if (fraction >= 0.0f && fraction <= 1.0f)
        FUZZ_CHECK(percent == int(fraction * 100.0f));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const ProgressReport report = ProgressReport::parse(fuzzBytes(data, size));
    FUZZ_CHECK(report.percent >= 0 && report.percent <= 100);
    FUZZ_CHECK(report.percent == clampPercent(report.fraction * 100.0));
    if (report.empty)
        FUZZ_CHECK(report.text.isEmpty() && report.animation.isEmpty() && !report.predictionActive);
    if (!report.predictionActive || !(report.duration > 0.0))
        return 0;
    const float start = static_cast<float>(report.fraction);
    const float increment = static_cast<float>(report.increment);
    const float duration = static_cast<float>(report.duration);
    for (const float elapsed : {1.0f, duration / 2.0f, duration})
        checkPredicted(elapsed * increment / duration + start);
    return 0;
}
