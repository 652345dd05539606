#pragma once

#include <zel/ZELGuiApplicationExport.h>

#include "charts/ChartText.h"

#include <qwt_scale_draw.h>

namespace zel::charts {

// The scale draw of every chart axis: the toolkit's labels, or numbers in a
// printf-style format padded to a field width.
class ZELGUIAPPLICATION_TEST_EXPORT ScaleDraw : public QwtScaleDraw
{
public:
    ScaleDraw() = default;
    ~ScaleDraw() override;

    // automatic true: the toolkit's labels, the format kept for later.
    // Otherwise a format that parseNumberFormat refuses changes nothing.
    void setNumberFormat(bool automatic, const QString& format);
    bool isAutomatic() const { return m_automatic; }
    const NumberFormat& numberFormat() const { return m_format; }

    QwtText label(double value) const override;

private:
    bool m_automatic = true;
    NumberFormat m_format;
};

} // namespace zel::charts
