#pragma once

#include <zel/ZELGuiApplicationExport.h>

#include <QDoubleValidator>

namespace zel {
namespace validators {

// One floating-point number within a range, letting the user pass through the
// half-typed states of a number with an exponent ("1e", "1e-", ".5"). Numbers
// are read locale-independently; "nan" and "inf" are never accepted. Commas and
// points are read when the edit ends, from the whole text: a single one is the
// decimal point ("1,5" becomes "1.5"), several are thousands groups ("1.000,5"
// becomes "1000.5"), and any other text with separators is refused, so one
// number is never read as another.
class ZELGUIAPPLICATION_EXPORT DoubleValidator : public QDoubleValidator
{
    Q_OBJECT

public:
    DoubleValidator(QObject* parent, const char* name);

    State validate(QString& text, int& pos) const override;
    void fixup(QString& text) const override; // leaves a refused text as typed
    // True for a text whose commas and points cannot be read as one number
    // ("1,2,3"): the edit must not end with it.
    bool refuses(const QString& text) const;
    // Applied only when bottom < top; any other range leaves the previous one.
    void setRange(double bottom, double top, int decimals = 0) override;

private:
    State validateTyped(const QString& text, int& pos) const;
};

} // namespace validators
} // namespace zel
