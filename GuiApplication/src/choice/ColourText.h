#pragma once

#include <QColor>
#include <QString>

#include <optional>

namespace zel {

// A colour text "r, g, b" with components from 0 to 1, as the colour rows
// read it: each of the first three components times 255, rounded half up;
// a component that is no number counts as 0; further components are ignored.
// Components outside 0 to 1 are kept as they are, so such a colour equals
// no in-range colour.
struct ColourText
{
    int red = 0;
    int green = 0;
    int blue = 0;

    // nullopt for a text of fewer than three components.
    static std::optional<ColourText> read(const QString& text);
    // The components "0.5, 1, 0" of a colour, each written with 6 significant digits.
    static QString write(const QColor& colour);

    QColor shown() const; // components outside 0 to 255 shown at the nearer end
    bool operator==(const ColourText& other) const
    {
        return red == other.red && green == other.green && blue == other.blue;
    }
};

} // namespace zel
