#include <zel/ValueListParamWgt.h>

#include <zel/GuiUnitSystemHandler.h>
#include <zel/KSLValueRefusal.h>
#include <zel/QStringUtils.h>

#include <QLineEdit>

namespace {

const QLatin1String c_dynamicPrefix("__DYNAMIC__");

bool isNumber(const QString& text)
{
    bool ok = false;
    text.toDouble(&ok); // independent of the user's locale
    return ok;
}

// The shortest text (6 to 9 significant digits) that reads back as the same
// number, so that writing the shown value again loses nothing.
QString roundTripText(float value)
{
    for (int digits = 6; digits < 9; ++digits) {
        const QString text = QString::number(double(value), 'g', digits);
        if (text.toFloat() == value)
            return text;
    }
    return QString::number(double(value), 'g', 9);
}

// The number of "2.5 [m]" as it was written: "2.5".
QString numberText(const QString& part)
{
    const int bracket = part.indexOf(QLatin1Char('['));
    return (bracket < 0 ? part : part.left(bracket)).trimmed();
}

} // namespace

ValueListParamWgt::ValueListParamWgt(QWidget* parent, const char* name, QString objectPath, bool convert)
    : FullParamWgt(parent, name, std::move(objectPath))
    , m_editor(new QLineEdit(this))
    , m_convert(convert)
{
    m_editor->setObjectName(QStringLiteral("Value list editor"));
    connect(m_editor, &QLineEdit::textChanged, this, qOverload<const QString&>(&ParamWgt::valueChanged));
    connect(m_editor, &QLineEdit::textChanged, this, qOverload<const QString&>(&ValueListParamWgt::valueChange));
    setEditor(m_editor);
}

ValueListParamWgt::~ValueListParamWgt() = default;

void ValueListParamWgt::setQuantityType(const QString& quantityType)
{
    m_quantityType = quantityType;
}

QString ValueListParamWgt::getValue() const
{
    const QString units = zel::GuiUnitSystemHandler::instance().getPreferredUnitFor(m_quantityType);
    const QString suffix = units.isEmpty() ? QString() : QLatin1String(" [") + units + QLatin1Char(']');
    QStringList items;
    for (const QString& part : QStringUtils::splitValue(m_editor->text(), QLatin1Char(','))) {
        const QString item = part.simplified();
        if (item.isEmpty())
            continue;
        const bool hasUnits = item.contains(QLatin1Char('[')) && item.contains(QLatin1Char(']'));
        if (hasUnits)
            items << item;
        else if (isNumber(item))
            items << item + suffix;
        else
            items << part.trimmed(); // an expression carries no units
    }
    // The items were split at the list's separator; one holding a control
    // character leaves the typed text as it is, for Apply to refuse whole.
    const auto list = zel::makeKSLList(items, QStringLiteral("item of ") + getName());
    if (!list)
        return m_editor->text();
    return list->empty() ? QString() : zel::qCompactText(*list);
}

bool ValueListParamWgt::doSetValue(const QString& value)
{
    if (!m_convert) {
        m_editor->setText(value);
        return true;
    }
    const QString preferred = zel::GuiUnitSystemHandler::instance().getPreferredUnitFor(m_quantityType);
    QStringList shown;
    for (const QString& part : QStringUtils::splitValue(value, QLatin1Char(',')))
        shown << shownPart(part, preferred);
    m_editor->setText(QStringUtils::qStringListToQString(shown, QLatin1Char(',')));
    return true;
}

// A number in the preferred units, written without them. A part that does not
// read as a number with units, or whose units cannot be converted, is shown
// as it came, so that its value stays what it was.
QString ValueListParamWgt::shownPart(const QString& part, const QString& preferredUnits) const
{
    float number = 0.0f;
    QString units;
    if (!zel::GuiUnitSystemHandler::convertToValueAndUnits(part.trimmed(), number, units))
        return part;
    if (units == preferredUnits || units.isEmpty())
        return numberText(part); // nothing to convert: the text stays as written
    if (preferredUnits.isEmpty() || m_quantityType.startsWith(c_dynamicPrefix))
        return part; // nothing to convert to, or units the units library has no quantity for
    zel::GuiUnitSystemHandler::instance().convertValueToPreferredUnits(m_quantityType, part.trimmed(), number, units,
                                                                       false);
    if (units != preferredUnits)
        return part;
    return roundTripText(number);
}
