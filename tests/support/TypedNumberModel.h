#pragma once

#include <QRandomGenerator>
#include <QString>
#include <QStringList>

#include <cctype>
#include <charconv>
#include <optional>
#include <string>
#include <system_error>
#include <vector>

// A plain model of how a number field reads a typed text, written out step by
// step to check the fields' own, quicker reading against it, and random texts
// of keys to check it on.
namespace zel::test {

// The number a whole typed text means, or nullopt when it means none: blanks
// at the ends dropped, then an optional sign, digits with commas and points
// and at least one digit, then an optional "e", an optional sign and digits
// (an "e" still without digits is dropped). One separator is the decimal
// point, except that in an integer it groups thousands before exactly three
// digits (after one to three). Several separators are thousands groups: one
// to three digits, then the first separator's kind before each group of three
// digits, and one separator of the other kind, last, for the fraction. A
// number beyond a double, or one too small for it that is not zero, is none.
inline std::optional<double> meantNumber(const QString& typed, bool integer)
{
    const std::string text = typed.trimmed().toStdString();
    std::size_t at = 0;
    bool negative = false;
    if (at < text.size() && (text[at] == '-' || text[at] == '+')) {
        negative = text[at] == '-';
        ++at;
    }
    std::vector<std::string> runs(1);
    std::vector<char> separators;
    bool nonZeroDigit = false;
    bool anyDigit = false;
    for (; at < text.size() && (std::isdigit(static_cast<unsigned char>(text[at])) || text[at] == ',' || text[at] == '.');
         ++at) {
        if (text[at] == ',' || text[at] == '.') {
            separators.push_back(text[at]);
            runs.emplace_back();
        } else {
            runs.back() += text[at];
            anyDigit = true;
            nonZeroDigit = nonZeroDigit || text[at] != '0';
        }
    }
    if (!anyDigit)
        return std::nullopt;
    std::string exponent;
    if (at < text.size()) {
        if (text[at] != 'e' && text[at] != 'E')
            return std::nullopt;
        std::string sign;
        ++at;
        if (at < text.size() && (text[at] == '-' || text[at] == '+'))
            sign = text[at++];
        std::string digits;
        for (; at < text.size(); ++at) {
            if (!std::isdigit(static_cast<unsigned char>(text[at])))
                return std::nullopt;
            digits += text[at];
        }
        if (!digits.empty())
            exponent = "e" + (sign == "-" ? sign : std::string()) + digits;
    }

    std::string number;
    const auto leadingGroup = [&] { return runs[0].size() >= 1 && runs[0].size() <= 3; };
    if (separators.empty()) {
        number = runs[0];
    } else if (separators.size() == 1) {
        if (integer && runs[1].size() == 3) {
            if (!leadingGroup())
                return std::nullopt;
            number = runs[0] + runs[1];
        } else {
            number = runs[0] + "." + runs[1];
        }
    } else {
        if (!leadingGroup())
            return std::nullopt;
        number = runs[0];
        for (std::size_t i = 0; i < separators.size(); ++i) {
            if (separators[i] == separators[0]) {
                if (runs[i + 1].size() != 3)
                    return std::nullopt;
                number += runs[i + 1];
            } else {
                if (i + 1 != separators.size())
                    return std::nullopt;
                number += "." + runs[i + 1];
            }
        }
    }
    if (number.front() == '.')
        number.insert(0, "0");
    number += exponent;
    double value = 0;
    const auto result = std::from_chars(number.data(), number.data() + number.size(), value);
    if (result.ec != std::errc() || result.ptr != number.data() + number.size())
        return std::nullopt;
    if (value == 0 && nonZeroDigit)
        return std::nullopt;
    return negative ? -value : value;
}

// Seeded random texts of one to twelve keys among digits, ",", ".", "+", "-",
// "e" and blanks, digits the most frequent so that many are numbers, and none
// only of blanks (a field left blank is not a typed number).
inline QStringList typedTexts(quint32 seed, int count)
{
    QRandomGenerator random(seed);
    const QString others = QStringLiteral(",.+-e ");
    QStringList texts;
    while (texts.size() < count) {
        const int length = random.bounded(1, 13);
        QString text;
        for (int i = 0; i < length; ++i) {
            if (random.bounded(2) == 0)
                text += QChar(QLatin1Char(static_cast<char>('0' + random.bounded(10))));
            else
                text += others.at(random.bounded(others.size()));
        }
        if (!text.trimmed().isEmpty())
            texts << text;
    }
    return texts;
}

// The numbers a whole typed float list means, or nullopt when it means none:
// items split at every comma, blanks, tabs and line ends around each dropped,
// blank items skipped, and at least one item when the text is not blank. An
// item is a number a float holds, or a repeat: a count of digits from 1 to
// 4294967295 whose copies fit in one text, "*" and such a number.
inline std::optional<std::vector<double>> meantList(const QString& typed)
{
    constexpr double kFloatMax = 3.4028234663852886e38;
    std::vector<double> numbers;
    bool anyItem = false;
    for (const QString& part : typed.split(QLatin1Char(','))) {
        const QString item = part.trimmed();
        if (item.isEmpty())
            continue;
        anyItem = true;
        const int star = item.lastIndexOf(QLatin1Char('*'));
        const QString value = item.mid(star + 1).trimmed();
        unsigned long long count = 1;
        if (star >= 0) {
            const std::string digits = item.left(star).trimmed().toStdString();
            if (digits.empty() || digits.size() > 10
                || digits.find_first_not_of("0123456789") != std::string::npos)
                return std::nullopt;
            count = std::stoull(digits);
            if (count == 0 || count > 4294967295ULL || count * (value.size() + 2) > 2147483647ULL / 4)
                return std::nullopt;
        }
        const std::optional<double> number = meantNumber(value, false);
        if (!number || *number > kFloatMax || *number < -kFloatMax)
            return std::nullopt;
        numbers.insert(numbers.end(), count, *number);
    }
    if (!anyItem && !typed.trimmed().isEmpty())
        return std::nullopt;
    return numbers;
}

// Seeded random texts of one to twelve keys among every printable key, with
// tabs and line ends too when they are pasted (typed, those keys end the
// edit). Digits come most often and the keys that write numbers next, so
// that many texts are numbers; now and then a unit, a product or a bracket
// comes whole. None is only white space.
inline QStringList keyTexts(quint32 seed, int count, bool pasted)
{
    QRandomGenerator random(seed);
    const QString numberKeys = QStringLiteral(",.+-eE ");
    const QStringList pieces = {QStringLiteral(" mm"), QStringLiteral("m"), QStringLiteral(" [m]"),
                                QStringLiteral("*"),   QStringLiteral("/"), QStringLiteral("("),
                                QStringLiteral(")"),   QStringLiteral(" K"), QStringLiteral("2*")};
    QString anyKey;
    for (char c = ' '; c <= '~'; ++c)
        anyKey += QLatin1Char(c);
    if (pasted)
        anyKey += QStringLiteral("\t\n\t\n");
    QStringList texts;
    while (texts.size() < count) {
        const int length = random.bounded(1, 13);
        QString text;
        for (int i = 0; i < length; ++i) {
            const int kind = random.bounded(20);
            if (kind < 9)
                text += QChar(QLatin1Char(static_cast<char>('0' + random.bounded(10))));
            else if (kind < 14)
                text += numberKeys.at(random.bounded(numberKeys.size()));
            else if (kind < 18)
                text += anyKey.at(random.bounded(anyKey.size()));
            else
                text += pieces.at(random.bounded(pieces.size()));
        }
        if (pasted && random.bounded(4) == 0)
            text += random.bounded(2) == 0 ? QStringLiteral("\n") : QStringLiteral("\r\n");
        if (!text.trimmed().isEmpty())
            texts << text;
    }
    return texts;
}

} // namespace zel::test
