/*
 * Checks and tidies a comma-separated list by handing each item to another validator, which judges
 * and repairs it alone. The worst item state becomes the state of the list. Tidying rebuilds the
 * text from the repaired items, joined by the separator given at construction and a blank.
 */
#include <zel/ListValidator.h>

#include <zel/QStringUtils.h>

#include <QStringList>
#include <QWidget>

namespace zel {
namespace validators {

namespace {

const QChar kItemSeparator = QLatin1Char(',');

} // namespace

// Only the address of itemValidator is kept, so it must outlive this object.
ListValidator::ListValidator(const QValidator& itemValidator, QWidget* parent, const char* name,
                             const QChar& separator)
    : QValidator(parent)
    , m_itemValidator(&itemValidator)
    , m_separator(separator)
{
    setObjectName(QString::fromLatin1(name));
}

QValidator::State ListValidator::validate(QString& text, int&) const
{
    State result = Acceptable;
    for (QString& item : QStringUtils::qStringToQStringVector(text, kItemSeparator)) {
        if (item.isEmpty()) {
            result = Intermediate;
            continue;
        }
        int position = 0;
        const State state = m_itemValidator->validate(item, position);
        if (state == Invalid)
            return Invalid;
        if (state == Intermediate)
            result = Intermediate;
    }
    return result;
}

void ListValidator::fixup(QString& text) const
{
    QStringList items;
    for (QString& item : QStringUtils::qStringToQStringVector(text, kItemSeparator)) {
        m_itemValidator->fixup(item);
        // Items still empty after the repair are dropped, so a stray comma does not survive.
        if (!item.isEmpty())
            items << item;
    }
    text = items.join(QString(m_separator) + QLatin1Char(' '));
}

} // namespace validators
} // namespace zel
