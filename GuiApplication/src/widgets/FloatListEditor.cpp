#include <zel/FloatListEditor.h>

#include <zel/DoubleValidator.h>
#include <zel/ListValidator.h>
#include <zel/MultValidator.h>
#include <zel/QStringUtils.h>

#include "numeric/NumberText.h"

#include <QStringList>

#include <algorithm>

using zel::validators::DoubleValidator;
using zel::validators::ListValidator;
using zel::validators::MultValidator;

namespace {

const QChar kSeparator = QLatin1Char(',');
const QLatin1String kJoin(", ");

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

// An item whose number, after its count, is not blank and no number ("1.2.3",
// "--5", "-") is refused: the comma separates the items, so each holds at most
// one decimal point.
bool FloatListEditor::refuses(const QString& text) const
{
    const std::vector<QString> items = QStringUtils::qStringToQStringVector(text, kSeparator);
    return std::any_of(items.begin(), items.end(), [](const QString& item) {
        const QString number = MultValidator::split(item).second;
        return !number.isEmpty() && !zel::NumberText::number(number, zel::NumberText::Kind::Float);
    });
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
