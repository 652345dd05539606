#include <zel/StringConversions.h>

namespace zel {

QString MakeQString(const QString& text)
{
    return text;
}

QString MakeQString(const std::string& utf8)
{
    return QString::fromUtf8(utf8.c_str());
}

QString MakeQString(const char* latin1)
{
    return QString::fromLatin1(latin1);
}

QString MakeQString(const std::u16string& utf16)
{
    return QString::fromUtf16(utf16.c_str());
}

std::string MakeStdString(const QString& text)
{
    return std::string(text.toUtf8().constData());
}

std::string MakeLatin1StdString(const QString& text)
{
    return std::string(text.toLatin1().constData());
}

std::u16string MakeWString(const QString& text)
{
    return std::u16string(reinterpret_cast<const char16_t*>(text.utf16()), static_cast<size_t>(text.size()));
}

} // namespace zel
