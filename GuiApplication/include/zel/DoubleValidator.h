#pragma once

#include <zel/ZELGuiApplicationExport.h>

#include <QDoubleValidator>

namespace zel {
namespace validators {

// One floating-point number within a range, letting the user pass through the
// half-typed states of a number with an exponent ("1e", "1e-", ".5"). Numbers
// are read locale-independently; "nan" and "inf" are never accepted. A single
// comma where the decimal point may go is taken as the point ("1,5" becomes
// "1.5"), so one number is never read as another.
class ZELGUIAPPLICATION_EXPORT DoubleValidator : public QDoubleValidator
{
    Q_OBJECT

public:
    DoubleValidator(QObject* parent, const char* name);

    State validate(QString& text, int& pos) const override;
    void fixup(QString& text) const override;
    // Applied only when bottom < top; any other range leaves the previous one.
    void setRange(double bottom, double top, int decimals = 0) override;
};

} // namespace validators
} // namespace zel
