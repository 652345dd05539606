#include <zel/FloatListEditor.h>

#include <zel/DoubleValidator.h>
#include <zel/ListValidator.h>
#include <zel/MultValidator.h>
#include <zel/QStringUtils.h>

#include "numeric/NumberText.h"

#include <QLocale>
#include <QStringList>

#include <cmath>
#include <limits>
#include <optional>

using zel::validators::DoubleValidator;
using zel::validators::ListValidator;
using zel::validators::MultValidator;

namespace {

const QChar kSeparator = QLatin1Char(',');
const QLatin1String kJoin(", ");

// A number as NumberText writes it that a float cannot hold. Fewer than 39
// digits without an exponent stay far below the largest float.
bool isBeyondFloat(const QString& number)
{
    constexpr int kDigitsBelowFloatMax = 38;
    if (number.size() <= kDigitsBelowFloatMax && !number.contains(QLatin1Char('e'), Qt::CaseInsensitive))
        return false;
    return std::abs(QLocale::c().toDouble(number)) > std::numeric_limits<float>::max();
}

// One item of the list, trimmed and not blank, judged whole: a number a float
// holds, or a count, "*" and such a number ("3*1.5"). "2*", "0*7", "2*3*4",
// "1 m" are none.
bool isListItem(const QString& item)
{
    const auto [count, number] = MultValidator::split(item);
    if (item.contains(QLatin1Char('*')) && !MultValidator::isRepeatCount(count, number.size()))
        return false;
    const std::optional<QString> read = zel::NumberText::number(number, zel::NumberText::Kind::Float);
    return read && !isBeyondFloat(*read);
}

} // namespace

FloatListEditor::FloatListEditor(QWidget* parent, const char* name, bool defaultBlank, bool clipToRange)
    : FloatValueEditorBase(parent, name, defaultBlank, clipToRange)
{
    setSliderEnabled(false);
    setLeaveEventSignificant(false);
    auto* number = new DoubleValidator(this, "double validator");
    auto* counted = new MultValidator(*number, this, "multi validator");
    setValidator(new ListValidator(*counted, this, nullptr, kSeparator));
    showMinimumUnlessBlank();
    connectEditFinished();
}

QString FloatListEditor::getValue() const
{
    QStringList items;
    for (QString item : QStringUtils::qStringToQStringVector(typedText(), kSeparator)) {
        MultValidator::expand(item); // an item whose count does not convert stays as typed
        items << item;
    }
    return items.join(kJoin);
}

// A text that is not blank is refused unless every item is one, and one at
// least: the comma separates the items, so each holds at most one decimal
// point. Blank items are dropped when the edit ends.
bool FloatListEditor::refuses(const QString& text) const
{
    bool anyItem = false;
    for (const QString& item : QStringUtils::qStringToQStringVector(text, kSeparator)) {
        if (item.isEmpty())
            continue;
        if (!isListItem(item))
            return true;
        anyItem = true;
    }
    return !anyItem && !text.trimmed().isEmpty();
}

void FloatListEditor::setValue(const QString& p_value)
{
    QString compact;
    QString previous;
    int count = 0;
    for (const QString& item : QStringUtils::qStringToQStringVector(p_value, kSeparator)) {
        if (item == previous) {
            ++count;
            continue;
        }
        QStringUtils::concatValues(compact, previous, count);
        previous = item;
    }
    QStringUtils::concatValues(compact, previous, count);
    setText(compact);
    keepShownText();
    selectAll();
    emit valueChanged(compact);
}
