/*
 * Keeps state in memory as string lists, by object key and then value key. The typed setters
 * convert to text and end in the list form, and the typed getters read back through it, so a value
 * may be read as another type than it was stored as. A getter returns false when either key is
 * missing and then leaves the caller's value alone.
 */
#include <zel/ExternalisedState.h>
#include <zel/StringConversions.h>
#include <zel/StringUtilities.h>

#include <locale>
#include <sstream>

namespace zel {

ExternalisedState::ExternalisedState() = default;

ExternalisedState::ExternalisedState(const ExternalisedState& other) = default;

ExternalisedState& ExternalisedState::operator=(const ExternalisedState& other) = default;

ExternalisedState::~ExternalisedState() = default;

bool ExternalisedState::isStateAvailable(const QString& objectKey) const
{
    return m_state.count(objectKey) > 0;
}

bool ExternalisedState::value(const QString& objectKey, const QString& valueKey, QStringList& value) const
{
    const auto object = m_state.find(objectKey);
    if (object == m_state.end())
        return false;
    const auto entry = object->second.find(valueKey);
    if (entry == object->second.end())
        return false;
    value = entry->second;
    return true;
}

bool ExternalisedState::value(const QString& objectKey, const QString& valueKey, QString& value) const
{
    QStringList list;
    // The parameter hides the method of the same name, hence this->.
    if (!this->value(objectKey, valueKey, list))
        return false;
    // An empty list counts as found but leaves value as it was; the int and bool forms treat an
    // empty text likewise.
    if (!list.isEmpty())
        value = list.first();
    return true;
}

bool ExternalisedState::value(const QString& objectKey, const QString& valueKey, int& value) const
{
    QString text;
    if (!this->value(objectKey, valueKey, text))
        return false;
    if (text.isEmpty())
        return true;
    value = 0;
    std::istringstream stream(MakeStdString(text));
    stream.imbue(std::locale::classic()); // no digit grouping of the user's locale
    stream >> value;
    // The whole text has to be a number: "12" reaches the end of the stream, while "12x" or "12 "
    // returns false with 12 already in value.
    return !stream.fail() && stream.eof();
}

bool ExternalisedState::value(const QString& objectKey, const QString& valueKey, bool& value) const
{
    QString text;
    if (!this->value(objectKey, valueKey, text))
        return false;
    if (!text.isEmpty())
        value = StringUtilities::stringToBool(MakeStdString(text));
    return true;
}

void ExternalisedState::setValue(const QString& objectKey, const QString& valueKey, const QStringList& value)
{
    // Creates the object's map when it is missing and replaces an earlier value under the same
    // keys.
    m_state[objectKey][valueKey] = value;
}

void ExternalisedState::setValue(const QString& objectKey, const QString& valueKey, const QString& value)
{
    setValue(objectKey, valueKey, QStringList{value});
}

void ExternalisedState::setValue(const QString& objectKey, const QString& valueKey, int value)
{
    setValue(objectKey, valueKey, MakeQString(StringUtilities::toString(value)));
}

void ExternalisedState::setValue(const QString& objectKey, const QString& valueKey, bool value)
{
    setValue(objectKey, valueKey, MakeQString(StringUtilities::boolToString(value)));
}

void ExternalisedState::clear()
{
    m_state.clear();
}

bool ExternalisedState::isEmpty() const
{
    return m_state.empty();
}

} // namespace zel
