/*
 * Builds the parameter form of a macro and turns what the user enters into a subroutine call.
 * Parameter descriptions pass through addParameter, which has the factory make a row and remembers
 * the row's name as an argument. setSubroutineChoice adds two rows through the same path, for
 * macros where the user picks the subroutine. makeCall then reads the state of the rows and
 * returns either the finished call or the first refusal it meets.
 */
#include <zel/MacroTable.h>

#include <zel/ComboParamWgt.h>
#include <zel/FullParamWgt.h>
#include <zel/KSLValueRefusal.h>
#include <zel/QStringUtils.h>
#include <zel/WidgetFactory.h>

namespace {

constexpr int c_labelChars = 10;

const QString c_function = QStringLiteral("Function");
const QString c_arguments = QStringLiteral("Arguments");

QString entry(const ParamMap& map, const QString& key)
{
    const auto found = map.find(key);
    return found == map.end() ? QString() : found->second;
}

QString quoted(const QString& value)
{
    return QLatin1Char('"') + value + QLatin1Char('"');
}

QString call(const QString& subroutine, const QString& arguments)
{
    return QLatin1Char('!') + subroutine + QStringLiteral("( ") + arguments + QStringLiteral(" );");
}

} // namespace

MacroTable::MacroTable(WidgetFactory* factory, QWidget* parent, const char* /*name*/)
    : ParamWgtGroup(false, parent, nullptr, QString())
    , m_factory(factory)
{
}

MacroTable::~MacroTable() = default;

void MacroTable::addParameter(ParamMap descriptor)
{
    const QString name = entry(descriptor, QStringLiteral("name"));
    const QString type = entry(descriptor, QStringLiteral("type")).toLower();
    if (name.isEmpty() || type.isEmpty())
        return;
    // A comment makes no row and no argument; its default text is kept, and a later comment
    // replaces an earlier one.
    if (type == QLatin1String("comment")) {
        m_comment = entry(descriptor, QStringLiteral("default"));
        return;
    }
    if (type == QLatin1String("separator") || !m_factory)
        return;
    // The descriptor is moved away here, so name and type have to be read from it before.
    ParamWgt* widget = m_factory->createWidget(this, name, type, std::move(descriptor));
    if (!widget)
        return;
    widget->setFilterEmptyValues(false); // an empty argument is still an argument of the call
    if (auto* row = qobject_cast<FullParamWgt*>(widget))
        row->setLabelWidth(c_labelChars);
    addParamWgt(widget, true);
    // The names keep the order in which rows were added, which is the order of the arguments in
    // the call. A descriptor that made no row never gets here and so adds no argument.
    m_argumentNames << name;
}

void MacroTable::setSubroutineChoice(const QStringList& names)
{
    if (names.isEmpty())
        return;
    m_subroutineChoice = true;
    addParameter({{QStringLiteral("name"), c_function}, {QStringLiteral("type"), QStringLiteral("combo")}});
    // The names are the combo's choices as they are, never a joined text read back.
    if (auto* function = findChild<ComboParamWgt*>(c_function)) {
        function->setValueList(names);
        // The combo was made without a list or a default, so the first name becomes its starting
        // value.
        function->setValue(names.first());
    }
    addParameter({{QStringLiteral("name"), c_arguments}, {QStringLiteral("type"), QStringLiteral("string")}});
}

// With a subroutine "plot" and the values 1 and 2 the result is !plot( "1", "2" ); while a chosen
// "draw" with "1, 2" typed as arguments gives !draw( 1, 2 );
zel::KSLMade<zel::KSLValue> MacroTable::makeCall()
{
    ParamMap state;
    getState(state);
    if (m_subroutineChoice && state.size() > 1) {
        // The fallback form's values go bare, as typed: each is refused by its own name.
        for (const QString& name : {c_function, c_arguments}) {
            const auto value = zel::makeKSLValue(entry(state, name), QStringLiteral("value of ") + name);
            if (!value)
                return value;
        }
        return zel::makeKSLValue(call(entry(state, c_function), entry(state, c_arguments)),
                                 QStringLiteral("macro call"));
    }
    QString arguments;
    for (const QString& name : qAsConst(m_argumentNames)) {
        const auto value = zel::makeQuotedKSLValue(entry(state, name), QStringLiteral("value of ") + name);
        if (!value)
            return value;
        // A value adds at least its two quotes, so the text is empty only before the first
        // argument, even if that argument is blank.
        if (!arguments.isEmpty())
            arguments += QStringLiteral(", ");
        arguments += quoted(zel::qText(*value));
    }
    // The subroutine's name has not been checked up to here; the check of the whole call covers
    // it.
    return zel::makeKSLValue(call(m_subroutine, arguments), QStringLiteral("macro call"));
}
