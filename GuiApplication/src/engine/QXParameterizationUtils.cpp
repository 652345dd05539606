#include <zel/QXParameterizationUtils.h>

#include <zel/EngineInterface.h>
#include <zel/KSLBuilder.h>
#include <zel/RemoteEngineInterface.h>
#include <zel/StringConversions.h>

namespace {

const QString c_parameterization = QStringLiteral("/PARAMETERIZATION");
const QString c_expressions = QStringLiteral("/LIBRARY/HXL/EXPRESSIONS");

QString inputFieldPath(const QString& name)
{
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

} // namespace

QString QXParameterizationUtils::getQXParameterValue(const QString& name, bool& found)
{
    EngineInterface* engine = EngineInterface::instance();
    const QString path = inputFieldPath(name);
    found = engine->doesObjectExist(path);
    return found ? engine->getObjectParamValueByPath(path, QStringLiteral("QX Parameter Value")) : QString();
}

QString QXParameterizationUtils::parameterizeKSLParameter(const QString& name, const QString& value)
{
    RemoteEngineInterface& engine = *RemoteEngineInterface::derivedInstance();
    zel::KSLBuilder builder;
    QString parameterValue;
    if (engine.doesObjectExist(inputFieldPath(name))) {
        parameterValue = engine.evaluateExpression(name);
    } else {
        parameterValue = evaluatedOrZero(engine, value);
        const std::string stdName = zel::MakeStdString(name);
        const std::string stdValue = zel::MakeStdString(parameterValue);
        builder.pushRoot(zel::MakeStdString(c_expressions));
        builder.addParam(stdName, stdValue);
        builder.popAll();
        builder.pushRoot(zel::MakeStdString(c_parameterization));
        builder.pushObject("INPUT FIELD", stdName);
        builder.addParam("Method", "Expression");
        builder.addParam("Expression Name", stdName);
        builder.addParam("QX Parameter Value", stdValue);
        builder.popAll();
    }
    engine.sendKSL(zel::MakeQString(builder.getKSL()));
    return name + QStringLiteral(" = ") + parameterValue;
}

QString QXParameterizationUtils::unparameterizeKSLParameter(const QString&, const QString&, const QString& value)
{
    return RemoteEngineInterface::derivedInstance()->evaluateExpression(value);
}
