// The chart, offscreen: handing a curve of a million points to addLine; a
// replot into a 1200 x 800 image of 100,000 points in 10,000 runs, of one
// 500,000-point curve and of a filled 100,000-bin histogram with a missing
// value in every 100 bins, on a linear and on a logarithmic value axis; and a
// replot that fits an inside legend of 50 entries.
#include "WidgetBenchMain.h"

#include <zel/Plot.h>

#include <QImage>
#include <QPainter>

#include <benchmark/benchmark.h>

#include <cfloat>
#include <cmath>
#include <vector>

namespace {

// Marks a gap in the curves' y values and, written as text, in the histogram's bin values.
constexpr float kMissing = FLT_MAX;

// A sine over count points; every gapEvery-th point is missing (0: none).
void sine(std::size_t count, std::size_t gapEvery, std::vector<float>* xs, std::vector<float>* ys)
{
    // Both vectors are resized and fully overwritten, so earlier contents do not matter. A gap
    // keeps its x and loses only its y: with gapEvery 11, indices 10, 21, 32 and so on are
    // missing. Zero is tested before the modulo, which would otherwise divide by zero. Each x is
    // exact, as a float holds whole numbers up to 16,777,216.
    xs->resize(count);
    ys->resize(count);
    for (std::size_t i = 0; i < count; ++i) {
        (*xs)[i] = float(i);
        (*ys)[i] = (gapEvery && i % gapEvery == gapEvery - 1) ? kMissing : std::sin(float(i) * 0.001f);
    }
}

// The image is reused between passes, so it is cleared first, and that fill is part of the timed
// work. The painter is local and ends on return, before the next fill touches the image.
void printInto(Plot& plot, QImage& image)
{
    image.fill(Qt::white);
    QPainter painter(&image);
    plot.print(&painter, image.size(), image.size());
}

// Times the hand-over alone: nothing here asks for a replot. Every 1,000th point is missing, which
// makes 1,000 gaps, and the same name is passed on each pass.
void addLineOfAMillionPoints(benchmark::State& state)
{
    std::vector<float> xs;
    std::vector<float> ys;
    sine(1'000'000, 1000, &xs, &ys);
    Plot plot;
    const Plot::ChartLineProperties properties;
    for (auto _ : state)
        plot.addLine(QStringLiteral("curve"), xs, ys, properties);
    state.counters["points"] = double(xs.size());
}
BENCHMARK(addLineOfAMillionPoints)->Unit(benchmark::kMillisecond);

void replotCurve(benchmark::State& state, std::size_t points, std::size_t gapEvery)
{
    std::vector<float> xs;
    std::vector<float> ys;
    sine(points, gapEvery, &xs, &ys);
    Plot plot;
    plot.resize(1200, 800);
    plot.setAutoScale();
    plot.addLine(QStringLiteral("curve"), xs, ys, Plot::ChartLineProperties());
    // QPainter's raster engine works fastest on premultiplied formats, which keeps pixel
    // conversion out of the figure.
    QImage image(1200, 800, QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state)
        printInto(plot, image);
    // Counts the gaps too: the run benchmark reports 110,000, not the 100,000 points it keeps.
    state.counters["points"] = double(points);
}

void replotOfTenThousandRuns(benchmark::State& state)
{
    replotCurve(state, 110'000, 11); // 100,000 kept points in 10,000 runs of 10
}
BENCHMARK(replotOfTenThousandRuns)->Unit(benchmark::kMillisecond);

void replotOfHalfAMillionPoints(benchmark::State& state)
{
    replotCurve(state, 500'000, 0);
}
BENCHMARK(replotOfHalfAMillionPoints)->Unit(benchmark::kMillisecond);

void replotHistogram(benchmark::State& state, bool linear)
{
    constexpr int bins = 100'000;
    QStringList edges;
    QStringList values;
    // The bound is inclusive because n bins have n + 1 edges: 100,001 edges for 100,000 values.
    for (int i = 0; i <= bins; ++i)
        edges << QString::number(i);
    // Bins 99, 199, 299 and so on are missing, 1,000 in all. The others lie between 0.5 and 2.5;
    // the 1.5 offset keeps them above zero, where a logarithm exists.
    for (int i = 0; i < bins; ++i)
        values << (i % 100 == 99 ? QString::number(double(kMissing)) : QString::number(1.5 + std::sin(i * 0.001)));
    Plot plot;
    plot.resize(1200, 800);
    plot.setChartType(Plot::HistogramChart);
    plot.setYAxisScaling(linear);
    Plot::ChartLineProperties properties;
    properties.binEdges = edges.join(QLatin1Char(' '));
    properties.binValues = values.join(QLatin1Char(' '));
    properties.fill = true;
    // The x and y lists stay empty, as the data travels as space-separated text in the properties.
    plot.addLine(QStringLiteral("histogram"), {}, {}, properties);
    plot.setAutoScale();
    QImage image(1200, 800, QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state)
        printInto(plot, image);
    state.counters["bins"] = bins;
}

void replotOfAHistogram(benchmark::State& state)
{
    replotHistogram(state, true);
}
BENCHMARK(replotOfAHistogram)->Unit(benchmark::kMillisecond);

void replotOfAHistogramOnALogAxis(benchmark::State& state)
{
    replotHistogram(state, false);
}
BENCHMARK(replotOfAHistogramOnALogAxis)->Unit(benchmark::kMillisecond);

void replotFittingAnInsideLegend(benchmark::State& state)
{
    Plot plot;
    plot.resize(1200, 800);
    plot.show();
    plot.showLegend(true);
    plot.setLegendInside(QStringLiteral("Right"), QStringLiteral("Top"), QRectF(0, 0, 0.3, 0.2));
    // Two points per curve keep line drawing small beside the work on the 50 legend entries.
    for (int i = 0; i < 50; ++i)
        plot.addLine(QStringLiteral("curve %1").arg(i), {0, 1}, {float(i), float(i + 1)}, Plot::ChartLineProperties());
    // One replot before the loop keeps work done only the first time out of the figure. Unlike the
    // other replot benchmarks, this one calls replot() on a shown widget instead of printing into
    // an image.
    plot.replot();
    for (auto _ : state)
        plot.replot();
    state.counters["entries"] = 50;
}
BENCHMARK(replotFittingAnInsideLegend)->Unit(benchmark::kMillisecond);

} // namespace

ZEL_WIDGET_BENCHMARK_MAIN()
