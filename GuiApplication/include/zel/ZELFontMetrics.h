#pragma once

#include <zel/ZELGuiApplicationExport.h>

#include <QString>

class QFont;

// Measures the "character" in which label, dialog and panel sizes are given:
// the pixel width of a reference text ("W" unless the application changes it).
class ZELGUIAPPLICATION_EXPORT ZELFontMetrics
{
public:
    ZELFontMetrics() = delete;

    static unsigned int maxWidth(const QFont& font);
    static unsigned int maxWidth(const QString& family); // a font of Qt's default size and weight

    // True when "." is as wide as the widest character of the font.
    static bool isFixedWidth(const QFont& font);
    static bool isFixedWidth(const QString& family);

    // A font counts as valid when it is proportional.
    static bool isValidFont(const QFont& font);
    static bool isValidFont(const QString& family);

    static void setMaxWidthChars(const QString& reference);

private:
    static QString s_maxWidthChars;
};
