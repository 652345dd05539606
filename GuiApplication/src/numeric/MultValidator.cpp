#include <zel/MultValidator.h>

#include <QStringList>

#include <algorithm>
#include <limits>

namespace zel {
namespace validators {

namespace {

const QLatin1String kCopySeparator(", ");

bool readCount(const QString& countText, uint& count)
{
    bool ok = false;
    count = countText.toUInt(&ok, 10);
    return ok;
}

// The length of count copies of a value of that length, joined.
qint64 copiesSize(uint count, int valueLength)
{
    return static_cast<qint64>(count) * (valueLength + kCopySeparator.size());
}

// Whether those copies fit in one text.
bool copiesFit(uint count, int valueLength)
{
    return copiesSize(count, valueLength) <= std::numeric_limits<int>::max() / 4;
}

} // namespace

MultValidator::MultValidator(const QValidator& itemValidator, QObject* parent, const char* name)
    : QValidator(parent)
    , m_itemValidator(&itemValidator)
{
    setObjectName(QString::fromLatin1(name));
}

std::pair<QString, QString> MultValidator::split(const QString& text)
{
    const int star = text.lastIndexOf(QLatin1Char('*'));
    if (star < 0)
        return {QString(), text.trimmed()};
    return {text.left(star).trimmed(), text.mid(star + 1).trimmed()};
}

QValidator::State MultValidator::validate(QString& text, int& pos) const
{
    auto parts = split(text);
    // A count that is not yet one or more waits for the end of the edit like
    // any other text that is not yet a number: no key is refused.
    State countState = Intermediate;
    uint count = 0;
    if (text.contains(QLatin1Char('*')) && readCount(parts.first, count) && count > 0)
        countState = Acceptable;
    int valuePosition = std::min(pos, static_cast<int>(parts.second.size()));
    const State valueState = m_itemValidator->validate(parts.second, valuePosition);
    if (countState == Invalid || valueState == Invalid)
        return Invalid;
    if (countState == Acceptable && valueState == Acceptable)
        return Acceptable;
    return Intermediate;
}

void MultValidator::fixup(QString& text) const
{
    auto parts = split(text);
    m_itemValidator->fixup(parts.second);
    text = parts.first.isEmpty() ? parts.second : parts.first + QLatin1Char('*') + parts.second;
}

bool MultValidator::isRepeatCount(const QString& count, int valueLength)
{
    const bool digits = !count.isEmpty() && std::all_of(count.begin(), count.end(), [](QChar c) {
        return c >= QLatin1Char('0') && c <= QLatin1Char('9');
    });
    uint copies = 0;
    return digits && readCount(count, copies) && copies > 0 && copiesFit(copies, valueLength);
}

bool MultValidator::expand(QString& text)
{
    const auto parts = split(text);
    if (parts.first.isEmpty()) {
        text = parts.second;
        return true;
    }
    uint count = 0;
    if (!readCount(parts.first, count))
        return false;
    if (count == 0)
        return true;
    // A count so large that the copies would not fit in one text is no list.
    if (!copiesFit(count, parts.second.size()))
        return false;
    QString copies;
    copies.reserve(static_cast<int>(copiesSize(count, parts.second.size())));
    for (uint i = 0; i < count; ++i) {
        if (i > 0)
            copies += kCopySeparator;
        copies += parts.second;
    }
    text = copies;
    return true;
}

} // namespace validators
} // namespace zel
