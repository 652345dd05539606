#include <zel/DirectQXParameterizationManager.h>

#include <zel/EngineInterface.h>
#include <zel/KSLBuilder.h>
#include <zel/KSLPath.h>
#include <zel/KSLValue.h>
#include <zel/KSLValueRefusal.h>
#include <zel/MainWindowServices.h>
#include <zel/StringConversions.h>
#include <zel/StringUtilities.h>
#include <zel/ZELAssert.h>

#include <algorithm>
#include <vector>

namespace {

const char* const s_sourceFile = "GuiApplication/src/DirectQXParameterizationManager";
const std::string s_root = "/PARAMETERIZATION";
const std::string s_inputField = "INPUT FIELD";
const std::string s_parameterPath = "Parameter Path";
const std::string s_value = "QX Parameter Value";

std::string inputFieldPath(const std::string& name)
{
    zel::KSLPath path(s_root);
    path.push_back(s_inputField, name);
    return path.getFullPath();
}

QString q(const std::string& text)
{
    return zel::MakeQString(text);
}

} // namespace

DirectQXParameterizationManager::DirectQXParameterizationManager(MainWindowServices* mainWindow, EngineInterface* engine)
    : m_qxInterface(mainWindow)
    , m_objectDB(engine)
{
    if (!m_qxInterface)
        zel::ZELAssertImpl::assertFail("m_qxInterface", s_sourceFile, __LINE__);
    if (!m_objectDB)
        zel::ZELAssertImpl::assertFail("m_objectDB", s_sourceFile, __LINE__);
}

DirectQXParameterizationManager::~DirectQXParameterizationManager() = default;

bool DirectQXParameterizationManager::isParameterizationEnabled() const
{
    return m_qxInterface->hasExternalComms();
}

void DirectQXParameterizationManager::addManagedIntegerParameter(const std::string& parameterPath)
{
    addManagedParameter(parameterPath, ManagedParameter::Integer);
}

void DirectQXParameterizationManager::addManagedFloatParameter(const std::string& parameterPath)
{
    addManagedParameter(parameterPath, ManagedParameter::Float);
}

void DirectQXParameterizationManager::addManagedParameter(const std::string& parameterPath,
                                                          ManagedParameter::ParameterType type)
{
    if (m_parameterMap.count(parameterPath))
        return;
    QString name;
    m_objectDB->isKSLParamParameterized(q(parameterPath), name);
    ManagedParameter parameter;
    parameter.writtenName = parameter.currentName = zel::MakeStdString(name);
    if (!name.isEmpty())
        parameter.value = zel::MakeStdString(
            m_objectDB->getObjectParamValueByPath(q(inputFieldPath(parameter.currentName)), q(s_value)));
    parameter.writtenMode = parameter.currentMode =
        name.isEmpty() ? QXParameterizationUtils::ValueMode : QXParameterizationUtils::ParameterMode;
    parameter.type = type;
    m_parameterMap.emplace(parameterPath, parameter);
}

DirectQXParameterizationManager::Map::iterator DirectQXParameterizationManager::find(const std::string& parameterPath)
{
    const auto it = m_parameterMap.find(parameterPath);
    if (it == m_parameterMap.end())
        zel::ZELAssertImpl::assertFail("it != m_parameterMap.end()", s_sourceFile, __LINE__);
    return it;
}

DirectQXParameterizationManager::Map::const_iterator
DirectQXParameterizationManager::find(const std::string& parameterPath) const
{
    const auto it = m_parameterMap.find(parameterPath);
    if (it == m_parameterMap.end())
        zel::ZELAssertImpl::assertFail("it != m_parameterMap.end()", s_sourceFile, __LINE__);
    return it;
}

QXParameterizationUtils::SelectorMode
DirectQXParameterizationManager::getParameterMode(const std::string& parameterPath) const
{
    const auto it = m_parameterMap.find(parameterPath);
    return it == m_parameterMap.end() ? QXParameterizationUtils::ValueMode : it->second.currentMode;
}

void DirectQXParameterizationManager::setParameterData(const std::string& parameterPath,
                                                       QXParameterizationUtils::SelectorMode mode,
                                                       const std::string& name)
{
    ManagedParameter& parameter = find(parameterPath)->second;
    parameter.currentMode = mode;
    parameter.currentName = name;
}

std::string DirectQXParameterizationManager::getDisplayText(const std::string& parameterPath) const
{
    const ManagedParameter& parameter = find(parameterPath)->second;
    return parameter.currentName + "=" + parameter.value;
}

void DirectQXParameterizationManager::setParameterValue(const std::string& parameterPath, const std::string& value)
{
    find(parameterPath)->second.value = value;
}

std::string DirectQXParameterizationManager::getParameterValue(const std::string& parameterPath) const
{
    return find(parameterPath)->second.value;
}

void DirectQXParameterizationManager::refreshParameterValues()
{
    for (auto& [path, parameter] : m_parameterMap) {
        if (parameter.currentName.empty())
            continue;
        const QString field = q(inputFieldPath(parameter.currentName));
        if (m_objectDB->doesObjectExist(field))
            parameter.value = zel::MakeStdString(m_objectDB->getObjectParamValueByPath(field, q(s_value)));
    }
}

// --- writing the bindings ----------------------------------------------------

void DirectQXParameterizationManager::forgetWrittenFieldsTheEngineShows()
{
    for (auto it = m_writtenPaths.begin(); it != m_writtenPaths.end();) {
        const QString field = q(it->first);
        const bool shown = it->second.empty()
                               ? !m_objectDB->doesObjectExist(field)
                               : m_objectDB->doesObjectExist(field)
                                     && zel::MakeStdString(m_objectDB->getObjectParamValueByPath(
                                            field, q(s_parameterPath)))
                                            == it->second;
        it = shown ? m_writtenPaths.erase(it) : std::next(it);
    }
}

bool DirectQXParameterizationManager::inputFieldExists(const std::string& objectPath) const
{
    const auto written = m_writtenPaths.find(objectPath);
    if (written != m_writtenPaths.end())
        return !written->second.empty();
    return m_objectDB->doesObjectExist(q(objectPath));
}

std::string DirectQXParameterizationManager::getParameterPath(const std::string& objectPath,
                                                              const PathTexts& working) const
{
    if (const auto it = working.find(objectPath); it != working.end())
        return it->second;
    if (const auto it = m_writtenPaths.find(objectPath); it != m_writtenPaths.end())
        return it->second;
    if (m_objectDB->doesObjectExist(q(objectPath)))
        return zel::MakeStdString(m_objectDB->getObjectParamValueByPath(q(objectPath), q(s_parameterPath)));
    return std::string();
}

std::string DirectQXParameterizationManager::getParameterizationKSL()
{
    forgetWrittenFieldsTheEngineShows();
    zel::KSLBuilder builder;
    builder.pushRoot(s_root);
    PathTexts working;
    for (auto& [path, parameter] : m_parameterMap) {
        if (parameter.currentMode == parameter.writtenMode && parameter.currentName == parameter.writtenName)
            continue;
        // Unbind from the host parameter written last.
        if (!parameter.writtenName.empty()) {
            const std::string field = inputFieldPath(parameter.writtenName);
            if (inputFieldExists(field)) {
                std::vector<std::string> paths =
                    zel::StringUtilities::stringToVector(getParameterPath(field, working));
                const auto own = std::find(paths.begin(), paths.end(), path);
                if (own != paths.end())
                    paths.erase(own);
                // The paths were read as the items of the field's list: the list carries them.
                if (const auto list = zel::KSLList::make(std::move(paths), "parameter path")) {
                    const std::string remaining = list->compactText();
                    if (!remaining.empty()) {
                        builder.pushObject(s_inputField, parameter.writtenName);
                        builder.addParam(s_parameterPath, remaining);
                        builder.popObject();
                    }
                    working[field] = remaining;
                }
            }
        }
        // Bind to the chosen one. The field's parameter paths are one list, joined by it alone.
        if (parameter.currentMode == QXParameterizationUtils::ParameterMode) {
            const std::string field = inputFieldPath(parameter.currentName);
            std::vector<std::string> items = zel::StringUtilities::stringToVector(getParameterPath(field, working));
            items.push_back(path);
            const auto list = zel::KSLList::make(std::move(items), "parameter path");
            if (!list) {
                zel::reportUncheckedKSL(QStringLiteral("DirectQXParameterizationManager"),
                                        QString::fromStdString(list.refusal()));
                continue;
            }
            builder.pushObject(s_inputField, parameter.currentName);
            if (!inputFieldExists(field)) {
                builder.addParam("Method", "Parameter");
                builder.addParam("QX Parameter Variable Type",
                                 parameter.type == ManagedParameter::Integer ? "IntegerVar" : "FloatVar");
                builder.addParam(s_value, parameter.value);
            }
            const std::string paths = list->text();
            builder.addParam(s_parameterPath, paths);
            builder.popObject();
            working[field] = paths;
        }
        parameter.writtenMode = parameter.currentMode;
        parameter.writtenName = parameter.currentName;
    }
    builder.popAll();
    for (const auto& [field, paths] : working) {
        if (paths.empty())
            builder.addAction("deleteQXParam", zel::KSLPath(field).getLastName());
    }
    for (const auto& [field, paths] : working)
        m_writtenPaths[field] = paths;
    return builder.getKSL();
}
