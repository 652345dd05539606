#pragma once

#include <zel/ZELGuiApplicationExport.h>

#include <QString>
#include <QStringView>

#include <string>

// The only places where the encoding of a text crossing to the sibling
// libraries, the engine or the host is chosen: UTF-8 unless named otherwise.
namespace zel {

ZELGUIAPPLICATION_EXPORT QString MakeQString(const QString& text);
ZELGUIAPPLICATION_EXPORT QString MakeQString(const std::string& utf8); // up to the first NUL
ZELGUIAPPLICATION_EXPORT QString MakeQString(const char* latin1);
ZELGUIAPPLICATION_EXPORT QString MakeQString(const std::u16string& utf16); // up to the first 0

ZELGUIAPPLICATION_EXPORT std::string MakeStdString(const QString& text);       // UTF-8, up to the first NUL
ZELGUIAPPLICATION_EXPORT std::string MakeStdString(QStringView text);          // the same of a part of a text
ZELGUIAPPLICATION_EXPORT std::string MakeLatin1StdString(const QString& text); // Latin-1, up to the first NUL
ZELGUIAPPLICATION_EXPORT std::u16string MakeWString(const QString& text);      // UTF-16 code units, same length

// Whether text is the whole UTF-8 text; cheap for ASCII, which needs no conversion.
ZELGUIAPPLICATION_EXPORT bool IsSameText(const QString& text, const std::string& utf8);

} // namespace zel
