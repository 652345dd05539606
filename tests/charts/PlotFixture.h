#pragma once

// A shown chart of a fixed size with DejaVu fonts, so pixel measures hold on any machine.
#include "TestWaits.h"

#include <zel/Plot.h>

#include <qwt_plot.h>

#include <QApplication>
#include <QFont>
#include <QtTest>

#include <memory>
#include <vector>

namespace zel::test {

inline void useDejaVuFonts()
{
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPointSize(9);
    QApplication::setFont(font);
}

inline std::unique_ptr<Plot> shownPlot(const QSize& size = QSize(600, 400))
{
    auto plot = std::make_unique<Plot>(nullptr, "chart");
    plot->resize(size);
    plot->show();
    if (!zel::test::waitForWindowExposed(plot.get()))
        return nullptr;
    return plot;
}

inline std::vector<float> floats(std::initializer_list<float> values)
{
    return std::vector<float>(values);
}

inline Plot::ChartLineProperties lineProperties(int curveIndex = -1)
{
    Plot::ChartLineProperties properties;
    properties.curveIndex = curveIndex;
    return properties;
}

} // namespace zel::test
