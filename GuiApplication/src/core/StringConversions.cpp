#include <zel/StringConversions.h>

#include <cstdint>
#include <cstring>

namespace zel {

namespace {

// Whether the UTF-8 text holds only ASCII, eight bytes at a time.
bool isAscii(const std::string& utf8)
{
    std::uint64_t bits = 0;
    std::size_t i = 0;
    for (; i + sizeof bits <= utf8.size(); i += sizeof bits) {
        std::uint64_t chunk;
        std::memcpy(&chunk, utf8.data() + i, sizeof chunk);
        bits |= chunk;
    }
    for (; i < utf8.size(); ++i)
        bits |= static_cast<unsigned char>(utf8[i]);
    return (bits & 0x8080808080808080ULL) == 0;
}

} // namespace

// An ASCII text is its own Latin-1 text: it is compared without converting it.
bool IsSameText(const QString& text, const std::string& utf8)
{
    if (static_cast<std::size_t>(text.size()) == utf8.size() && isAscii(utf8))
        return text == QLatin1String(utf8.data(), text.size());
    return text == QString::fromStdString(utf8); // only non-ASCII text may still be the same
}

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

// ASCII, as nearly every path and name is, is its own UTF-8: it is copied
// over without the intermediate byte array.
std::string MakeStdString(QStringView text)
{
    std::string ascii(static_cast<std::size_t>(text.size()), '\0');
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = text[i].unicode();
        if (c == 0) {
            ascii.resize(static_cast<std::size_t>(i));
            return ascii;
        }
        if (c >= 0x80)
            return std::string(text.toUtf8().constData());
        ascii[static_cast<std::size_t>(i)] = static_cast<char>(c);
    }
    return ascii;
}

std::string MakeStdString(const QString& text)
{
    return MakeStdString(QStringView(text));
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
