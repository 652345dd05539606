/*
 * Extracts two things from the lines of a macro file: the form's description, kept between two
 * markers in the leading comments, and the names of the subroutines, sought through the whole
 * file. splitHeaderLine then breaks a description line into key and value.
 */
#include "macros/MacroFile.h"

#include <zel/QStringUtils.h>
#include <zel/StringUtilities.h>

namespace zel::MacroFile {

namespace {

const QString c_headerBegin = QStringLiteral("Macro Gui Begin");
const QString c_headerEnd = QStringLiteral("Macro Gui End");

// Macro files are UTF-8 text, as every text line the library reads.
QString toText(const std::string& bytes)
{
    return QString::fromUtf8(bytes.data(), int(bytes.size()));
}

// A comment line without its first character, blanks simplified.
std::string normalised(const std::string& line)
{
    // The line must not be empty, as substr(1) would throw.
    return StringUtilities::simplifyWhitespace(' ' + line.substr(1));
}

bool endsLeadingComments(const std::string& line)
{
    // Blank lines do not end the comments, but an indented "#" does, since the first character
    // itself is tested.
    return !StringUtilities::removeWhitespace(line).empty() && line.front() != '#';
}

} // namespace

QStringList headerLines(const std::vector<std::string>& lines)
{
    QStringList header;
    bool inHeader = false;
    for (const std::string& line : lines) {
        if (endsLeadingComments(line))
            break;
        // An empty line passes the test above and must not reach normalised.
        if (line.empty())
            continue;
        const QString text = toText(normalised(line));
        // Only the marker test uses title case; the header keeps the text as written.
        const QString marker = QStringUtils::toTitleCase(text);
        if (marker == c_headerBegin) {
            inHeader = true;
            // A second begin marker drops what was gathered since the first.
            header.clear();
        } else if (marker == c_headerEnd && inHeader) {
            return header;
        } else if (inHeader) {
            header << text;
        }
    }
    return {}; // never closed
}

QStringList subroutines(const std::vector<std::string>& lines)
{
    static const std::string c_sub = "sub ";
    QStringList names;
    for (const std::string& line : lines) {
        const std::string statement = StringUtilities::simplifyWhitespace(line);
        if (statement.empty() || statement.front() != '!')
            continue;
        // "  ! sub  run a b" is simplified to "! sub run a b", loses its "!" here and yields the
        // name "run".
        const std::string body = normalised(statement);
        if (body.compare(0, c_sub.size(), c_sub) != 0)
            continue;
        const std::string rest = StringUtilities::simplifyWhitespace(body.substr(c_sub.size()));
        const std::string name = rest.substr(0, rest.find(' '));
        if (!name.empty())
            names << toText(name);
    }
    return names;
}

bool splitHeaderLine(const QString& line, QString& key, QString& value)
{
    const QStringList parts = line.trimmed().split(QLatin1Char('='), Qt::SkipEmptyParts);
    // "name=" leaves one part and is refused, with key and value untouched.
    if (parts.size() < 2)
        return false;
    const QString trimmedKey = parts.at(0).trimmed();
    if (trimmedKey.isEmpty())
        return false;
    // Lower case lets readHeader compare keys however the file spells them.
    key = trimmedKey.toLower();
    value = parts.at(1).trimmed();
    return true;
}

bool isBetaName(const QString& name)
{
    return name.contains(QLatin1String("(Beta)"), Qt::CaseInsensitive);
}

} // namespace zel::MacroFile
