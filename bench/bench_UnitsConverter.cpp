/*
 * Measures converting values between units given as text, and sets beside it the cost of parsing
 * those texts alone. Both benchmarks walk the same table of pairs in the same order and count one
 * value as one item, so their items per second can be compared directly.
 */
#include <zel/UnitsConverter.h>
#include <zel/UnitsText.h>

#include <benchmark/benchmark.h>

#include <string>
#include <utility>
#include <vector>

namespace {

constexpr int kValues = 10000;

// Units pairs a panel of values might hold, temperatures included.
const std::vector<std::pair<std::string, std::string>>& unitPairs()
{
    // Built on the first call; both benchmarks call this before their timed loop, so the
    // construction is not measured.
    static const std::vector<std::pair<std::string, std::string>> pairs = {
        {"km", "m"},           {"mile hr^-1", "m s^-1"},  {"C", "K"},
        {"psi", "Pa"},         {"g cm^-3", "kg m^-3"},    {"BTU lb^-1 F^-1", "J kg^-1 K^-1"},
        {"ft", "in"},          {"rev min^-1", "radian s^-1"}, {"F", "C"},
        {"hp", "kW"},
    };
    return pairs;
}

// 10,000 values, each with its own units texts (copied strings, as a caller holds them).
void BM_ConvertValuesWithUnitsTexts(benchmark::State& state)
{
    const auto& pairs = unitPairs();
    std::vector<std::pair<std::string, std::string>> units;
    std::vector<float> values;
    for (int i = 0; i < kValues; ++i) {
        // The pairs repeat in turn: with ten of them, value 13 gets pair 3, psi to Pa, and the
        // number 6.5.
        units.push_back(pairs[static_cast<std::size_t>(i) % pairs.size()]);
        values.push_back(static_cast<float>(i) * 0.5f);
    }
    const zel::UnitsConverter& converter = zel::UnitsConverter::instance();
    for (auto _ : state) {
        float sum = 0.0f;
        for (int i = 0; i < kValues; ++i) {
            float result = 0.0f;
            converter.convertUnits(units[i].first, units[i].second, values[i], result, true);
            sum += result;
        }
        // Using the sum keeps the compiler from dropping the conversions as dead code.
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * kValues);
}
BENCHMARK(BM_ConvertValuesWithUnitsTexts);

// What each conversion would cost without the cache: parsing both texts.
void BM_ParseUnitsTexts(benchmark::State& state)
{
    const auto& pairs = unitPairs();
    for (auto _ : state) {
        for (int i = 0; i < kValues; ++i) {
            // Two texts are parsed per item, as one conversion names two units.
            const auto& pair = pairs[static_cast<std::size_t>(i) % pairs.size()];
            benchmark::DoNotOptimize(zel::units::parseUnitsText(pair.first));
            benchmark::DoNotOptimize(zel::units::parseUnitsText(pair.second));
        }
    }
    state.SetItemsProcessed(state.iterations() * kValues);
}
BENCHMARK(BM_ParseUnitsTexts);

} // namespace

BENCHMARK_MAIN();
