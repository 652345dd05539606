#include "../tests/numeric/CacheEngine.h"

#include <zel/GuiUnitSystemHandler.h>

#include <benchmark/benchmark.h>

#include <QString>
#include <QStringList>

#include <utility>
#include <vector>

namespace {

constexpr int kValues = 10000;

// The model's unit settings live in the object cache, as the socket engine
// interface answers them: every value reads them again without an engine round trip.
CacheEngine& engine()
{
    static CacheEngine* instance = [] {
        auto* cache = new CacheEngine();
        cache->setModel(QStringLiteral("UNIT SYSTEM:\n"
                                       "Preferred Units System=SX;US Customary\n"
                                       "Update Units to Preferred=SX;on\n"
                                       "END\n"));
        zel::GuiUnitSystemHandler::instance().updateUnitsSettings();
        return cache;
    }();
    return *instance;
}

// 10,000 value texts with units, as a panel of float rows holds them.
std::vector<std::pair<QString, QString>> valueTexts()
{
    const std::pair<const char*, const char*> kinds[] = {
        {"Length", "km"},          {"Velocity", "m  s^-1"},    {"Temperature", "C"},
        {"Pressure", "kPa"},       {"Density", "g cm^-3"},     {"Specific Heat", "J kg^-1 K^-1"},
        {"Length", "mm"},          {"Angular Velocity", "radian s^-1"}, {"Temperature", "K"},
        {"Power", "kW"},
    };
    std::vector<std::pair<QString, QString>> texts;
    for (int i = 0; i < kValues; ++i) {
        const auto& [quantity, units] = kinds[i % 10];
        texts.emplace_back(QString::fromLatin1(quantity),
                           QString::number(i * 0.25, 'g', 6) + QStringLiteral(" [") + QString::fromLatin1(units)
                               + QStringLiteral("]"));
    }
    return texts;
}

// Normalising and converting value texts to the preferred units (the text form).
void BM_ConvertValueTextsToPreferredUnits(benchmark::State& state)
{
    engine();
    zel::GuiUnitSystemHandler& service = zel::GuiUnitSystemHandler::instance();
    const std::vector<std::pair<QString, QString>> texts = valueTexts();
    QString result;
    for (auto _ : state) {
        for (const auto& [quantity, text] : texts) {
            service.convertValueToPreferredUnits(quantity, text, result, true);
            benchmark::DoNotOptimize(result.constData());
        }
    }
    state.SetItemsProcessed(state.iterations() * kValues);
}
BENCHMARK(BM_ConvertValueTextsToPreferredUnits)->Unit(benchmark::kMillisecond);

// Splitting the same texts alone, the share of the parser.
void BM_SplitValueTexts(benchmark::State& state)
{
    const std::vector<std::pair<QString, QString>> texts = valueTexts();
    for (auto _ : state) {
        for (const auto& entry : texts) {
            float value = 0.0f;
            QString units;
            benchmark::DoNotOptimize(zel::GuiUnitSystemHandler::convertToValueAndUnits(entry.second, value, units));
        }
    }
    state.SetItemsProcessed(state.iterations() * kValues);
}
BENCHMARK(BM_SplitValueTexts)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
