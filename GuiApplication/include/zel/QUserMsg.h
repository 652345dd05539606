#pragma once

#include <zel/ZELGuiApplicationExport.h>

#include <QString>

#include <iosfwd>
#include <string>

namespace zel {

// A text shown to the user: translated once, on construction, then given its
// numbered arguments ("%1", "%2", ...) one call of arg after the other.
class ZELGUIAPPLICATION_EXPORT QUserMsg
{
public:
    explicit QUserMsg(const std::string& text);

    QUserMsg& arg(const char* value);
    QUserMsg& arg(int value);
    QUserMsg& arg(std::string value);

    QString str() const;
    operator QString() const { return str(); }

    const std::string& utf8() const { return m_text; }

private:
    int m_argumentCount = 0;
    std::string m_text; // UTF-8
};

// Writes the message in Latin-1, up to its first NUL character.
ZELGUIAPPLICATION_EXPORT std::ostream& operator<<(std::ostream& stream, const QUserMsg& message);

} // namespace zel
