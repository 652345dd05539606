/*
 * Tracks, for each managed parameter path, whether it holds a plain value or is bound to a named
 * host parameter, and writes the KSL that brings the engine's input fields in line. Edits change
 * only the current mode and name; getParameterizationKSL compares them with the written ones,
 * unbinds and binds where they differ, and then takes the current ones as written. Since the
 * engine may show that text's effect later, m_writtenPaths remembers each field's list until the
 * engine agrees, and lookups prefer it to the engine's answer.
 */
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
const char* const s_root = "/PARAMETERIZATION";
const char* const s_inputField = "INPUT FIELD";
const char* const s_parameterPath = "Parameter Path";
const char* const s_value = "QX Parameter Value";

std::string inputFieldPath(const std::string& name)
{
    // The full path is also the key of m_writtenPaths, working and emptied, and is passed to the
    // engine as an object path, so all of them have to use this one form.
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
    // Adding a path again keeps the first entry, with its type and any edits made since.
    if (m_parameterMap.count(parameterPath))
        return;
    QString name;
    // The name alone decides: left empty, the parameter counts as unbound, starts in value mode
    // and has an empty value.
    m_objectDB->isKSLParamParameterized(q(parameterPath), name);
    ManagedParameter parameter;
    // Written and current start equal, so a parameter just added causes no KSL until it is edited.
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
    // For callers that need a managed path; an unknown one is an assertion failure here, while
    // getParameterMode answers it with value mode.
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
    // Only records the choice; the written mode and name stay as they are, and that difference is
    // what getParameterizationKSL looks for.
    ManagedParameter& parameter = find(parameterPath)->second;
    parameter.currentMode = mode;
    parameter.currentName = name;
}

std::string DirectQXParameterizationManager::getDisplayText(const std::string& parameterPath) const
{
    const ManagedParameter& parameter = find(parameterPath)->second;
    // Name "P1" with value "5" gives "P1=5"; an unbound parameter without a value gives just "=".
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
        // A field the engine does not have, such as one chosen but not yet created, keeps the
        // value set here; otherwise the engine's value replaces it.
        if (m_objectDB->doesObjectExist(field))
            parameter.value = zel::MakeStdString(m_objectDB->getObjectParamValueByPath(field, q(s_value)));
    }
}

// --- writing the bindings ----------------------------------------------------

void DirectQXParameterizationManager::forgetWrittenFieldsTheEngineShows()
{
    for (auto it = m_writtenPaths.begin(); it != m_writtenPaths.end();) {
        const QString field = q(it->first);
        // An empty text stands for a field deleted by us, which is settled once the engine no
        // longer has it. Any other text is settled when the engine shows exactly the same list;
        // until then the entry stays and overrides the engine.
        const bool shown = it->second.empty()
                               ? !m_objectDB->doesObjectExist(field)
                               : m_objectDB->doesObjectExist(field)
                                     && zel::MakeStdString(m_objectDB->getObjectParamValueByPath(
                                            field, q(s_parameterPath)))
                                            == it->second;
        // erase returns the following entry, so the loop header must not advance by itself.
        it = shown ? m_writtenPaths.erase(it) : std::next(it);
    }
}

bool DirectQXParameterizationManager::inputFieldExists(const std::string& objectPath) const
{
    // What was written last wins over the engine: a new field counts as existing before the engine
    // shows it, and a deleted one as gone while the engine still does. The working texts of the
    // present pass are left out on purpose: a field emptied in this pass is not deleted yet, so
    // binding to it again needs only a new list.
    const auto written = m_writtenPaths.find(objectPath);
    if (written != m_writtenPaths.end())
        return !written->second.empty();
    return m_objectDB->doesObjectExist(q(objectPath));
}

std::string DirectQXParameterizationManager::getParameterPath(const std::string& objectPath,
                                                              const PathTexts& working) const
{
    // Newest knowledge first: this pass, then earlier passes, then the engine. If A and B both
    // leave field P in one pass, B has to start from the list already without A, or its list would
    // bring A back.
    if (const auto it = working.find(objectPath); it != working.end())
        return it->second;
    if (const auto it = m_writtenPaths.find(objectPath); it != m_writtenPaths.end())
        return it->second;
    if (m_objectDB->doesObjectExist(q(objectPath)))
        return zel::MakeStdString(m_objectDB->getObjectParamValueByPath(q(objectPath), q(s_parameterPath)));
    return std::string();
}

// The field's list of parameter paths without the parameter's own, written
// when any remains; a field left empty goes into emptied, for the caller to
// delete unless a binding fills it again.
void DirectQXParameterizationManager::writeUnbinding(zel::KSLBuilder& builder, const std::string& path,
                                                     const zel::KSLValue& field, PathTexts& working,
                                                     FieldNames& emptied) const
{
    const std::string fieldPath = inputFieldPath(field.text());
    if (!inputFieldExists(fieldPath))
        return;
    std::vector<std::string> paths = zel::StringUtilities::stringToVector(getParameterPath(fieldPath, working));
    const auto own = std::find(paths.begin(), paths.end(), path);
    // A path not in the list leaves the list as it was.
    if (own != paths.end())
        paths.erase(own);
    // The paths were read as the items of the field's list: the list carries them.
    const auto list = zel::KSLList::make(std::move(paths), "parameter path");
    if (!list)
        return;
    if (list->empty()) {
        // The name is kept with the path because the delete action needs the name, while the
        // lookup in working needs the path.
        emptied.emplace(fieldPath, field);
    } else {
        builder.pushObject(zel::KSLValue::literal(s_inputField), field);
        builder.addParam(zel::KSLValue::literal(s_parameterPath), *list);
        builder.popObject();
    }
    // Recorded for an emptied field too: the next parameter of this pass reads it, and the empty
    // text is what marks the field for deletion at the end.
    working[fieldPath] = list->text();
}

// The field's list of parameter paths with the parameter's own; a field the
// engine does not have yet is created with the parameter's value.
bool DirectQXParameterizationManager::writeBinding(zel::KSLBuilder& builder, const std::string& path,
                                                   const ManagedParameter& parameter, const zel::KSLValue& field,
                                                   PathTexts& working) const
{
    const std::string fieldPath = inputFieldPath(field.text());
    std::vector<std::string> items = zel::StringUtilities::stringToVector(getParameterPath(fieldPath, working));
    items.push_back(path);
    const auto list = zel::KSLList::make(std::move(items), "parameter path");
    const auto value = zel::KSLValue::make(parameter.value, "value of " + field.text());
    // Both are checked before the first push, so a refusal leaves no half-written object in the
    // builder.
    if (!list || !value) {
        zel::reportUncheckedKSL(QStringLiteral("DirectQXParameterizationManager"),
                                QString::fromStdString(!list ? list.refusal() : value.refusal()));
        return false;
    }
    builder.pushObject(zel::KSLValue::literal(s_inputField), field);
    // A field deleted in an earlier pass counts as missing here and is created again in full. An
    // existing field gets only the list, so its type and value stay untouched.
    if (!inputFieldExists(fieldPath)) {
        builder.addParam(zel::KSLValue::literal("Method"), zel::KSLValue::literal("Parameter"));
        const char* const type = parameter.type == ManagedParameter::Integer ? "IntegerVar" : "FloatVar";
        builder.addParam(zel::KSLValue::literal("QX Parameter Variable Type"), zel::KSLValue::literal(type));
        builder.addParam(zel::KSLValue::literal(s_value), *value);
    }
    builder.addParam(zel::KSLValue::literal(s_parameterPath), *list);
    builder.popObject();
    working[fieldPath] = list->text();
    return true;
}

// Reading the KSL also marks the changes as written: a second call without edits in between writes
// no bindings, so the text returned has to reach the engine.
std::string DirectQXParameterizationManager::getParameterizationKSL()
{
    // Comes first because the lookups below prefer m_writtenPaths: an entry the engine has already
    // caught up with would hide later changes made there.
    forgetWrittenFieldsTheEngineShows();
    zel::KSLBuilder builder;
    builder.pushRoot(zel::KSLValue::literal(s_root));
    PathTexts working;
    FieldNames emptied;
    for (auto& [path, parameter] : m_parameterMap) {
        if (parameter.currentMode == parameter.writtenMode && parameter.currentName == parameter.writtenName)
            continue;
        const bool binds = parameter.currentMode == QXParameterizationUtils::ParameterMode;
        // The names were refused where the user chose them: one that still cannot be carried is a fault.
        const auto written = zel::KSLValue::make(parameter.writtenName, "host parameter name");
        // In value mode no name is written, so the current one is replaced by an empty text and
        // cannot cause a refusal.
        const auto current = zel::KSLValue::make(binds ? parameter.currentName : std::string(), "host parameter name");
        if (!written || !current) {
            zel::reportUncheckedKSL(QStringLiteral("DirectQXParameterizationManager"),
                                    QString::fromStdString(!written ? written.refusal() : current.refusal()));
            continue;
        }
        // Unbind from the host parameter written last, then bind to the chosen one.
        if (!parameter.writtenName.empty())
            writeUnbinding(builder, path, *written, working, emptied);
        // After a refused binding the written state is not updated, so the parameter still counts
        // as changed and is tried again at the next call.
        if (binds && !writeBinding(builder, path, parameter, *current, working))
            continue;
        parameter.writtenMode = parameter.currentMode;
        parameter.writtenName = parameter.currentName;
    }
    builder.popAll();
    for (const auto& [field, name] : emptied) {
        // Deleting waits until all parameters are done. If A alone was on P and leaves it, P is
        // emptied; if B then binds to P in the same pass, working holds B's path and P must stay.
        if (working[field].empty())
            builder.addAction(zel::KSLValue::literal("deleteQXParam"), name);
    }
    // Copied only now, so that during the loop inputFieldExists answers from the state before this
    // pass. An emptied field is stored with its empty text and counts as gone from the next call
    // on.
    for (const auto& [field, paths] : working)
        m_writtenPaths[field] = paths;
    return builder.getKSL();
}
