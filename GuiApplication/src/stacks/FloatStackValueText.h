#pragma once

#include <QString>

#include <optional>

// The numbers and units of a value text opened for editing, converted to the
// quantity type's preferred units when the model asks for it; none when the
// text is not a list of numbers with common units.
struct SplitValueText
{
    QString values;
    QString units;
};
std::optional<SplitValueText> splitForEdit(const QString& text, const QString& quantityType);
