/*
 * Switches axis labels between Qwt's own text and a stored number format.
 */
#include "charts/ScaleDraw.h"

#include <qwt_text.h>

namespace zel::charts {

ScaleDraw::~ScaleDraw() = default;

void ScaleDraw::setNumberFormat(bool automatic, const QString& format)
{
    if (automatic)
        m_automatic = true;
    else if (parseNumberFormat(format, &m_format))
        m_automatic = false;
    // Qwt keeps the label texts it has made, so old ones would still be drawn.
    invalidateCache();
}

QwtText ScaleDraw::label(double value) const
{
    if (m_automatic)
        return QwtScaleDraw::label(value);
    return QwtText(formatNumber(value, m_format));
}

} // namespace zel::charts
