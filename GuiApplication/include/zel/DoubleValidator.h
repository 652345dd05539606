#pragma once

#include <zel/ZELGuiApplicationExport.h>

#include <QDoubleValidator>

namespace zel {
namespace validators {

// One floating-point number within a range. Numbers are read
// locale-independently; "nan" and "inf" are never accepted. No key is refused
// while the text is typed; the whole text is read when the edit ends, white
// space at its ends dropped: a single comma or point is the decimal point ("1,5"
// becomes "1.5"), several are thousands groups ("1.000,5" becomes "1000.5"),
// a number beyond the range is held to it, and any other text ("1,2,3", "--5",
// "1e3,5", "-", "2*3", "10 mm") is refused, so one number is never read as
// another.
class ZELGUIAPPLICATION_EXPORT DoubleValidator : public QDoubleValidator
{
    Q_OBJECT

public:
    DoubleValidator(QObject* parent, const char* name);

    State validate(QString& text, int& pos) const override;
    void fixup(QString& text) const override; // leaves a refused text as typed
    // True for a text that is not blank and cannot be read as one number
    // ("1,2,3", "5+5", "-"): the edit must not end with it.
    bool refuses(const QString& text) const;
    // Applied only when bottom < top; any other range leaves the previous one.
    void setRange(double bottom, double top, int decimals = 0) override;

private:
    bool isAcceptable(const QString& text) const;
};

} // namespace validators
} // namespace zel
