/*
 * Converts between plain Qt texts and the forms that lists, object paths and KSL lines take. The
 * path functions share splitObjectTypeAndName(), so a singleton is read the same way when a type
 * or name is looked up and when createKSLFromParamMap() writes a block. makeStringKSLSafe() and
 * getStringFromSafeKSL() are a pair: an escape added to the first needs a case in the second,
 * which otherwise hands the text back still escaped. No function here keeps state between calls.
 */
#include <zel/QStringUtils.h>

#include <zel/KSLValue.h>
#include <zel/StringUtilities.h>

#include <algorithm>

namespace QStringUtils {

QString qStringListToQString(const QStringList& list, QChar separator)
{
    // Joining with the NUL character itself would put a U+0000 between the texts.
    if (separator.isNull())
        return list.join(QString());
    return list.join(separator);
}

std::vector<QString> qStringToQStringVector(const QString& text, QChar separator)
{
    std::vector<QString> parts;
    int begin = 0;
    for (;;) {
        const int end = text.indexOf(separator, begin);
        // A length of -1 makes mid() take the rest. The last part is stored before the return, so
        // "a, b," gives "a", "b" and an empty part: one part more than there are separators.
        parts.push_back(text.mid(begin, end < 0 ? -1 : end - begin).trimmed());
        if (end < 0)
            return parts;
        begin = end + 1;
    }
}

QString qStringVectorToQString(const std::vector<QString>& parts, QChar separator)
{
    QString text;
    for (std::size_t i = 0; i < parts.size(); ++i) {
        if (i > 0)
            text += separator;
        text += parts[i];
    }
    return text;
}

void splitObjectTypeAndName(const QString& element, QString& type, QString& name)
{
    const int colon = element.indexOf(QLatin1Char(':'));
    if (colon < 0) {
        type = element;
        name.clear();
        return;
    }
    // Further colons stay in the name: "A:b:c" gives the type "A" and the name "b:c".
    type = element.left(colon);
    name = element.mid(colon + 1);
    if (name == type)
        name.clear();
}

QStringList qStringToQStringList(const QString& text, QChar separator)
{
    QStringList parts;
    // Needed because qStringToQStringVector() gives one empty part for an empty text.
    if (text.isEmpty())
        return parts;
    for (const QString& part : qStringToQStringVector(text, separator))
        parts << part;
    return parts;
}

QStringList splitValue(const QString& text, QChar separator)
{
    // split() on an empty text would give a list with one empty piece, not an empty list.
    return text.isEmpty() ? QStringList() : text.split(separator);
}

QString toTitleCase(const QString& text)
{
    QString result = text.toLower();
    bool wordStart = true;
    for (QChar& c : result) {
        if (wordStart)
            c = c.toUpper();
        // Just a blank starts a new word, so "TWO-PHASE FLOW" becomes "Two-phase Flow".
        wordStart = c == QLatin1Char(' ');
    }
    return result;
}

namespace {
QString lastElement(const QString& path)
{
    // Without a "/" lastIndexOf() gives -1, so mid() starts at 0 and the whole text is the last
    // element.
    return path.mid(path.lastIndexOf(QLatin1Char('/')) + 1);
}

QString blanks(int count)
{
    return QString(count, QLatin1Char(' '));
}
} // namespace

QString getTypeFromPath(const QString& path)
{
    QString type;
    QString name;
    splitObjectTypeAndName(lastElement(path), type, name);
    return type;
}

std::pair<QString, QString> splitRelativePathName(const QString& path)
{
    const int slash = path.lastIndexOf(QLatin1Char('/'));
    if (slash < 0)
        return {QString(), path};
    return {path.left(slash), path.mid(slash + 1)};
}

std::pair<QString, QString> splitNameValue(const QString& line)
{
    const int equals = line.indexOf(QLatin1Char('='));
    if (equals < 0)
        return {line.trimmed(), QString()};
    return {line.left(equals).trimmed(), line.mid(equals + 1).trimmed()};
}

QString getNameFromPath(const QString& path)
{
    QString type;
    QString name;
    splitObjectTypeAndName(lastElement(path), type, name);
    return name;
}

QString typeNameToPath(const QString& type, const QString& name)
{
    const QString element = type.toUpper();
    if (name.isEmpty())
        return QLatin1Char('/') + element;
    return QLatin1Char('/') + element + QLatin1Char(':') + name;
}

QString createKSLFromParamMap(const zel::KSLValue& path, const zel::KSLParamSet& parameters)
{
    // The leading "/" of a path would otherwise give an empty element, and with it a block without
    // type or name.
    const QStringList elements = QString::fromStdString(path.text()).split(QLatin1Char('/'), Qt::SkipEmptyParts);
    QString text;
    int level = 0;
    for (const QString& element : elements) {
        QString type;
        QString name;
        splitObjectTypeAndName(element, type, name);
        // The level is raised after its use: for "/A:a/B:b" the headers get 0 and 2 blanks, and
        // level ends at 2, so the parameters get 4.
        text += blanks(2 * level++) + type + QLatin1Char(':') + name + QLatin1Char('\n');
    }
    for (const auto& [name, value] : parameters.lines())
        text += blanks(2 * level) + QString::fromStdString(name.text()) + QLatin1String(" = ")
                + QString::fromStdString(value.text()) + QLatin1Char('\n');
    // Lowered before its use, so each "END" lines up with its header, innermost first: 2 blanks,
    // then 0.
    while (level > 0)
        text += blanks(2 * --level) + QLatin1String("END\n");
    return text;
}

namespace {

// Characters a KSL parameter line cannot carry as they are: controls (line
// breaks among them), the Unicode line and paragraph separators, and halves
// of a surrogate pair standing alone.
bool needsCodeEscape(const QString& text, int i)
{
    const QChar c = text[i];
    if (isControlCharacter(c))
        return true;
    // A high half followed by a low half is a whole character and stays as it is. A half alone has
    // no UTF-8 form and would be lost in a conversion to std::string, so it is escaped.
    if (c.isHighSurrogate())
        return i + 1 >= text.size() || !text[i + 1].isLowSurrogate();
    if (c.isLowSurrogate())
        return i == 0 || !text[i - 1].isHighSurrogate();
    return false;
}

bool isHexDigit(QChar c)
{
    return (c >= QLatin1Char('0') && c <= QLatin1Char('9')) || (c >= QLatin1Char('a') && c <= QLatin1Char('f'))
           || (c >= QLatin1Char('A') && c <= QLatin1Char('F'));
}

const QChar c_quote = QLatin1Char('"');
const QChar c_backslash = QLatin1Char('\\');

} // namespace

bool isControlCharacter(QChar c)
{
    return c.category() == QChar::Other_Control || c.unicode() == 0x2028 || c.unicode() == 0x2029;
}

QString withoutControlCharacters(const QString& text)
{
    QString clean;
    clean.reserve(text.size());
    for (const QChar c : text) {
        if (!isControlCharacter(c))
            clean += c;
    }
    return clean;
}

// Printable ASCII, as nearly every name and value is, is told apart without
// asking for each character's category.
QString withVisibleControls(const QString& text)
{
    const auto isControl = [](QChar c) {
        // The range test comes first because it is cheap; the category is looked up just for
        // characters below 0x20 or from 0x7f on.
        return (c.unicode() < 0x20 || c.unicode() >= 0x7f) && isControlCharacter(c);
    };
    if (std::none_of(text.cbegin(), text.cend(), isControl))
        return text;
    return QString::fromStdString(zel::StringUtilities::withVisibleControls(text.toStdString()));
}

QString makeStringKSLSafe(const QString& text)
{
    QString safe;
    safe.reserve(text.size() + 2);
    safe += c_quote;
    for (int i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        // The backslash must be escaped too: otherwise a text holding a backslash and an "n" would
        // be read back as a line break.
        if (c == c_backslash || c == c_quote) {
            safe += c_backslash;
            safe += c;
        } else if (c == QLatin1Char('\n')) {
            safe += QLatin1String("\\n");
        } else if (c == QLatin1Char('\r')) {
            safe += QLatin1String("\\r");
        } else if (c == QLatin1Char('\t')) {
            safe += QLatin1String("\\t");
        } else if (needsCodeEscape(text, i)) {
            safe += QStringLiteral("\\u%1").arg(c.unicode(), 4, 16, QLatin1Char('0'));
        } else {
            safe += c;
        }
    }
    safe += c_quote;
    return safe;
}

QString getStringFromSafeKSL(const QString& safe, int /*option*/)
{
    // The size test rejects a single quote character, which both starts and ends with a quote.
    if (safe.size() < 2 || !safe.startsWith(c_quote) || !safe.endsWith(c_quote))
        return safe;
    QString text;
    text.reserve(safe.size() - 2);
    const int end = safe.size() - 1;
    for (int i = 1; i < end; ++i) {
        const QChar c = safe[i];
        if (c == c_quote)
            return safe; // a bare quote inside: not a safe value
        if (c != c_backslash) {
            text += c;
            continue;
        }
        // The backslash stands right before the closing quote and has nothing to escape, so the
        // value is not in the safe form.
        if (++i >= end)
            return safe;
        switch (safe[i].unicode()) {
        case '\\':
        case '"':
            text += safe[i];
            break;
        case 'n':
            text += QLatin1Char('\n');
            break;
        case 'r':
            text += QLatin1Char('\r');
            break;
        case 't':
            text += QLatin1Char('\t');
            break;
        case 'u': {
            // Here i is at the "u", and all four digits, up to i + 4, must lie before the closing
            // quote at end.
            const QString digits = i + 4 < end ? safe.mid(i + 1, 4) : QString();
            // Each digit is checked because toUInt() in base 16 would also accept a prefix, as in
            // "0x1F".
            if (digits.size() != 4 || !std::all_of(digits.begin(), digits.end(), isHexDigit))
                return safe;
            const uint code = digits.toUInt(nullptr, 16);
            // One UTF-16 unit is added as it is, so an escaped lone surrogate half comes back
            // unchanged.
            text += QChar(ushort(code));
            // Skips the four digits; the loop's own step then moves past the last one.
            i += 4;
            break;
        }
        default:
            return safe;
        }
    }
    return text;
}

bool isTrue(const QString& text)
{
    return zel::StringUtilities::stringToBool(text.toStdString());
}

void concatValues(QString& text, const QString& value, int& count)
{
    // With the text "2", the value "1.5" and a count of 3 the text becomes "2, 3*1.5".
    if (count > 0) {
        if (!text.isEmpty())
            text += QLatin1String(", ");
        if (count > 1)
            text += QString::number(count) + QLatin1Char('*');
        text += value;
    }
    // Set even when nothing was appended, so a caller can start with a count of 0 before its first
    // value.
    count = 1;
}

} // namespace QStringUtils
