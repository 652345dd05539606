/*
 * Makes the input row that fits a parameter's type and sets it up from a map of text attributes.
 * createWidget puts the type in lower case, lets doCreateWidget pick the matching create method,
 * and gives the finished row its default value last. The create methods pass each new row through
 * named, so that it holds its full name, and then apply the range, quantity type or choices.
 * Without a name, or with a type that is not known, the result is null and callers have to check
 * for it.
 */
#include <zel/WidgetFactory.h>

#include <zel/ComboParamWgt.h>
#include <zel/FileParamWgt.h>
#include <zel/Float3ParamWgt.h>
#include <zel/FloatParamWgt.h>
#include <zel/FullParamWgt.h>
#include <zel/IntParamWgt.h>
#include <zel/QStringUtils.h>
#include <zel/StringParamWgt.h>

namespace {

// The attribute's text; empty when the map does not hold it.
QString attribute(const WidgetFactory::Attributes& attributes, const QString& key)
{
    const auto found = attributes.find(key);
    return found == attributes.end() ? QString() : found->second;
}

// A range "minimum,maximum" as its two texts; false for any other count of items.
bool splitRange(const QString& range, QString& minimum, QString& maximum)
{
    // No range is the usual case of a parameter without limits and is told apart before the text
    // is split.
    if (range.isEmpty())
        return false;
    const QStringList items = QStringUtils::qStringToQStringList(range);
    // "0,10" gives "0" and "10"; "5" or "1,2,3" leaves both outputs untouched, and the row then
    // gets no range from its create method.
    if (items.size() != 2)
        return false;
    minimum = items.at(0);
    maximum = items.at(1);
    return true;
}

// The rows take their name as single-byte text: a name beyond it (umlauts
// are within, CJK characters are not) is given to the row once it is made,
// so that its state, object name and label all hold the name as written.
template<class Row>
Row* named(Row* row, const QString& name)
{
    row->setName(name);
    row->setObjectName(name);
    if (auto* full = qobject_cast<FullParamWgt*>(row))
        full->setLabel(name);
    return row;
}

} // namespace

WidgetFactory::WidgetFactory() = default;

WidgetFactory::~WidgetFactory() = default;

ParamWgt* WidgetFactory::createWidget(QWidget* parent, const QString& name, const QString& type,
                                      Attributes attributes) const
{
    // The comparisons in doCreateWidget are case-sensitive, so "Combo" finds its row only because
    // it becomes "combo" here.
    const QString keyword = type.toLower();
    if (name.isEmpty() || keyword.isEmpty())
        return nullptr;
    // The default has to be read before the attributes are moved into the next call.
    const QString value = attribute(attributes, QStringLiteral("default"));
    ParamWgt* widget = doCreateWidget(parent, name, keyword, std::move(attributes));
    if (widget)
        widget->setValue(value);
    return widget;
}

ParamWgt* WidgetFactory::doCreateWidget(QWidget* parent, const QString& name, const QString& type,
                                        Attributes attributes) const
{
    // Both texts are empty when the attribute is absent, and the create methods take an empty text
    // as "not given" where they test for it.
    const QString range = attribute(attributes, QStringLiteral("range"));
    const QString quantityType = attribute(attributes, QStringLiteral("quantity type"));
    if (type == QLatin1String("string"))
        return createStringParam(parent, name);
    if (type == QLatin1String("integer") || type == QLatin1String("int"))
        return createIntParam(parent, name, range);
    if (type == QLatin1String("float") || type == QLatin1String("real"))
        return createFloatParam(parent, name, quantityType, range);
    if (type == QLatin1String("triplet") || type == QLatin1String("float3"))
        return createFloat3Param(parent, name, quantityType, range);
    if (type == QLatin1String("combo") || type == QLatin1String("list"))
        return createComboParam(parent, name, attribute(attributes, QStringLiteral("list")));
    if (type == QLatin1String("file"))
        return createFileParam(parent, name, attribute(attributes, QStringLiteral("file type")));
    // An unknown type is not reported here; the null result goes through createWidget to the
    // caller.
    return nullptr;
}

ParamWgt* WidgetFactory::createStringParam(QWidget* parent, const QString& name) const
{
    // The Latin-1 copy of the name lives until the end of this statement, so the pointer is valid
    // during construction. Keeping the pointer in a variable for a later statement would leave it
    // dangling.
    return named(new StringParamWgt(parent, name.toLatin1().constData(), QString(), QString(), true, false), name);
}

ParamWgt* WidgetFactory::createIntParam(QWidget* parent, const QString& name, const QString& range) const
{
    auto* widget = named(new IntParamWgt(false, parent, name.toLatin1().constData(), QString(), true), name);
    QString minimum;
    QString maximum;
    // The limits are read as decimal numbers: "1,10" becomes the range 1 to 10.
    if (splitRange(range, minimum, maximum))
        widget->setRange(minimum.toInt(nullptr, 10), maximum.toInt(nullptr, 10));
    return widget;
}

ParamWgt* WidgetFactory::createFloatParam(QWidget* parent, const QString& name, const QString& quantityType,
                                          const QString& range) const
{
    // Whether the row has units is settled at construction, so the quantity type is tested before
    // the row is made and named only afterwards.
    const bool withUnits = !quantityType.isEmpty();
    auto* widget = named(new FloatParamWgt(false, parent, name.toLatin1().constData(), QString(), withUnits, true,
                                           false, QString(), false, false, nullptr),
                         name);
    if (withUnits)
        widget->setQuantityType(QStringUtils::toTitleCase(quantityType));
    QString minimum;
    QString maximum;
    // The limits are handed on as texts, unlike those of an integer row, which are converted
    // first.
    if (splitRange(range, minimum, maximum))
        widget->setRange(minimum, maximum);
    return widget;
}

ParamWgt* WidgetFactory::createFloat3Param(QWidget* parent, const QString& name, const QString& quantityType,
                                           const QString& range) const
{
    auto* widget =
        named(new Float3ParamWgt(false, parent, name.toLatin1().constData(), QString(), QString(), true, false), name);
    widget->setQuantityType(QStringUtils::toTitleCase(quantityType), -1); // all three components
    QString minimum;
    QString maximum;
    if (splitRange(range, minimum, maximum)) {
        // The description holds one range for the whole triplet: "0,1" limits x, y and z to 0 to 1
        // each.
        widget->setXRange(minimum, maximum);
        widget->setYRange(minimum, maximum);
        widget->setZRange(minimum, maximum);
    }
    return widget;
}

ParamWgt* WidgetFactory::createComboParam(QWidget* parent, const QString& name, const QString& list) const
{
    auto* widget = named(new ComboParamWgt(false, parent, name.toLatin1().constData(), QString(), false), name);
    // An empty list is allowed, since a caller can fill the choices later, as MacroTable does with
    // the subroutine names.
    widget->setValueList(QStringUtils::qStringToQStringList(list));
    return widget;
}

ParamWgt* WidgetFactory::createFileParam(QWidget* parent, const QString& name, const QString& fileType) const
{
    // The file type goes in through the constructor, so nothing is left to set once the row is
    // named.
    return named(new FileParamWgt(fileType, QString(), parent, name.toLatin1().constData(), QString(), true, true),
                 name);
}
