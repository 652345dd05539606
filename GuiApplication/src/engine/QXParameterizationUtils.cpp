/*
 * Binds KSL parameters to host parameters and reads such bindings back. To create a binding it
 * first looks for an input field of that name; if there is none, the engine evaluates the value,
 * and text defining an expression and an input field is built from the answer and sent. Undoing a
 * binding only evaluates the given value. The work goes through the engine interface, which must
 * be initialized first.
 */
#include <zel/QXParameterizationUtils.h>

#include <zel/EngineInterface.h>
#include <zel/KSLBuilder.h>
#include <zel/KSLValueRefusal.h>
#include <zel/RemoteEngineInterface.h>
#include <zel/StringConversions.h>

namespace {

const QString c_parameterization = QStringLiteral("/PARAMETERIZATION");

QString inputFieldPath(const QString& name)
{
    // For the name P1 this gives /PARAMETERIZATION/INPUT FIELD:P1.
    return c_parameterization + QStringLiteral("/INPUT FIELD:") + name;
}

// The engine's value of an expression; "0" when it cannot evaluate it (an
// empty answer included, which would otherwise bind an empty value).
QString evaluatedOrZero(RemoteEngineInterface& engine, const QString& expression)
{
    const QString value = engine.evaluateExpression(expression);
    if (value.contains(QLatin1String("ERROR")) || value.trimmed().isEmpty())
        return QStringLiteral("0");
    return value;
}

// The expression and the input field binding a new host parameter to it.
// The caller refuses the name before; the value is the engine's own answer.
QString bindingText(const QString& name, const QString& value)
{
    const auto madeName = zel::makeKSLValue(name, QStringLiteral("host parameter name"));
    const auto madeValue = zel::makeKSLValue(value, QStringLiteral("value of ") + name);
    // Both values are checked before any text is built, so a refusal yields an empty string and
    // not half a binding.
    if (!madeName || !madeValue) {
        zel::reportUncheckedKSL(QStringLiteral("QXParameterizationUtils::parameterizeKSLParameter"),
                                QString::fromStdString(!madeName ? madeName.refusal() : madeValue.refusal()));
        return QString();
    }
    zel::KSLBuilder builder;
    builder.pushRoot(zel::KSLValue::literal("/LIBRARY/HXL/EXPRESSIONS"));
    builder.addParam(*madeName, *madeValue);
    // Closes the expressions section before the second root is opened.
    builder.popAll();
    builder.pushRoot(zel::KSLValue::literal("/PARAMETERIZATION"));
    builder.pushObject(zel::KSLValue::literal("INPUT FIELD"), *madeName);
    builder.addParam(zel::KSLValue::literal("Method"), zel::KSLValue::literal("Expression"));
    builder.addParam(zel::KSLValue::literal("Expression Name"), *madeName);
    builder.addParam(zel::KSLValue::literal("QX Parameter Value"), *madeValue);
    builder.popAll();
    return zel::MakeQString(builder.getKSL());
}

} // namespace

QString QXParameterizationUtils::getQXParameterValue(const QString& name, bool& found)
{
    EngineInterface* engine = EngineInterface::instance();
    const QString path = inputFieldPath(name);
    // found tells a missing field from one whose value is empty; the returned string is empty in
    // both cases.
    found = engine->doesObjectExist(path);
    return found ? engine->getObjectParamValueByPath(path, QStringLiteral("QX Parameter Value")) : QString();
}

QString QXParameterizationUtils::parameterizeKSLParameter(const QString& name, const QString& value)
{
    // derivedInstance exits the program rather than return null, so the dereference needs no
    // check.
    RemoteEngineInterface& engine = *RemoteEngineInterface::derivedInstance();
    QString parameterValue;
    QString text;
    if (engine.doesObjectExist(inputFieldPath(name))) {
        parameterValue = engine.evaluateExpression(name);
    } else {
        parameterValue = evaluatedOrZero(engine, value);
        text = bindingText(name, parameterValue);
    }
    // An existing field leaves text empty; sendKSL then sends only what was set to be prepended,
    // or nothing at all.
    engine.sendKSL(text);
    return name + QStringLiteral(" = ") + parameterValue;
}

QString QXParameterizationUtils::unparameterizeKSLParameter(const QString&, const QString&, const QString& value)
{
    // Sends no command, so an input field stays in place. The caller gets the bare value, not
    // "name = value".
    return RemoteEngineInterface::derivedInstance()->evaluateExpression(value);
}
