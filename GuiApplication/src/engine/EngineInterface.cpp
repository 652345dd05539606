/*
 * Holds the single registered engine object and gives default answers for an engine without any
 * model: queries return empty texts, lists and maps, zero or false. The constructor registers the
 * object and the destructor takes it out again, so one has to exist before instance() is called.
 * Changes go the other way: setParameters checks the state, has KSLCommandWriter turn it into text
 * and passes that to sendKSL.
 */
#include <zel/EngineInterface.h>

#include "engine/KSLCommandWriter.h"

#include <zel/KSLCommandState.h>
#include <zel/KSLValueRefusal.h>

#include <zel/ZELAssert.h>

EngineInterface* EngineInterface::s_instance = nullptr;

EngineInterface::EngineInterface()
    : QObject(nullptr)
{
    setObjectName(QStringLiteral("EngineInterface"));
    // From here on instance() returns this object, although its construction has not finished. A
    // second engine built while one is registered fails the assertion.
    registerInstance(this);
}

// A late instance() meets the assertion, not a destroyed engine API.
EngineInterface::~EngineInterface()
{
    // Clears only its own registration, never that of another object.
    if (s_instance == this)
        s_instance = nullptr;
}

EngineInterface* EngineInterface::instance()
{
    // Never creates an engine; one must have been constructed before.
    ZEL_ASSERT(s_instance);
    return s_instance;
}

void EngineInterface::registerInstance(EngineInterface* engine)
{
    ZEL_ASSERT(! s_instance);
    s_instance = engine;
}

void EngineInterface::setKSLSentToEngineFlag(bool sent)
{
    // Just a stored mark: setParameters does not set it itself.
    m_kslSentToEngine = sent;
}

bool EngineInterface::getKSLSentToEngineFlag() const
{
    return m_kslSentToEngine;
}

void EngineInterface::initialize() {}

QString EngineInterface::sendQuery(const QString&, bool)
{
    return QString();
}

const std::set<QString>& EngineInterface::getCategories()
{
    // The result is a reference, so it needs a member that outlives the call; a local set would
    // leave it dangling. getTypesByCategory shares this set, which therefore has to stay empty.
    return m_emptyTypes;
}

const std::set<QString>& EngineInterface::getTypesByCategory(const QString&)
{
    return m_emptyTypes;
}

bool EngineInterface::doesObjectExist(const QString&)
{
    // With this answer DirectQXParameterizationManager takes a field it has not written itself as
    // missing, and writes it with type and value.
    return false;
}

bool EngineInterface::categoriesEnabled() const
{
    return false;
}

bool EngineInterface::isParameterKnown(const QString&, const QString&)
{
    return false;
}

std::vector<QString> EngineInterface::getObjectsByParent(const QString&)
{
    return {};
}

std::vector<QString> EngineInterface::getChildObjectPaths(const QString&)
{
    return {};
}

bool EngineInterface::hasChildObjects(const QString&)
{
    return false;
}

std::vector<QString> EngineInterface::getObjectsByType(const QString&)
{
    return {};
}

std::vector<QString> EngineInterface::getObjectPathsByType(const QString&)
{
    return {};
}

int EngineInterface::countObjectsByType(const QString&)
{
    // Zero matches the empty list of getObjectsByType; the two have to agree.
    return 0;
}

std::vector<QString> EngineInterface::getObjectsByTypeAndPath(const QString&, const QString&)
{
    return {};
}

int EngineInterface::countObjectsByTypeAndPath(const QString&, const QString&)
{
    return 0;
}

std::set<std::pair<QString, QString>> EngineInterface::getObjectsByCategory(const QString&)
{
    return {};
}

std::vector<QString> EngineInterface::getObjectPathsByCategory(const QString&)
{
    return {};
}

ParamMap EngineInterface::getParamForAllObjects(const QString&)
{
    return {};
}

ParamMap EngineInterface::getObjectInternalParams(const QString&, UnitsType)
{
    return {};
}

ParamMap EngineInterface::getObjectInternalParamsByPath(const QString&, UnitsType)
{
    return {};
}

ParamMap EngineInterface::getObjectParams(const QString&, UnitsType)
{
    return {};
}

ParamMap EngineInterface::getObjectParamsByPath(const QString&, UnitsType)
{
    return {};
}

ParamCollection EngineInterface::getParameters(const QString&, UnitsType, bool)
{
    return {};
}

QString EngineInterface::getObjectParamValue(const QString&, const QString&)
{
    return QString();
}

QString EngineInterface::getObjectParamValueByPath(const QString&, const QString&)
{
    // An empty text can also be a real value, so callers that need the difference ask
    // doesObjectExist first.
    return QString();
}

bool EngineInterface::isObjectInCategory(const QString&, const QString&) const
{
    return false;
}

std::vector<QString> EngineInterface::getAllObjectNames()
{
    return {};
}

std::set<QString> EngineInterface::getAllowedChildTypes(const QString&)
{
    return {};
}

std::set<QString> EngineInterface::getChildList(const QString&)
{
    return {};
}

ParamMap EngineInterface::getParamsForObjectType(const QString&)
{
    return {};
}

bool EngineInterface::checkUpdate(const QString&)
{
    // Unlike the yes/no queries about the model, the default here is true.
    return true;
}

void EngineInterface::setParameters(const zel::KSLCommandState& command)
{
    // Always the registered instance: with one engine per process it is this one.
    instance()->sendKSL(KSLCommandWriter::commandText(command));
}

void EngineInterface::setParameters(const ParamCollection& state, const QStringList& deleted,
                                    const QString& action)
{
    // The whole state is checked before anything is sent: after a refusal the engine gets no part
    // of it, and the caller learns of it only through the report.
    const auto command = zel::KSLCommandState::make(state, deleted, action);
    if (!command) {
        zel::reportUncheckedKSL(QStringLiteral("EngineInterface::setParameters"),
                                QString::fromStdString(command.refusal()));
        return;
    }
    setParameters(*command);
}

QString EngineInterface::getObjectExternalKSL(const QString&)
{
    return QString();
}

QString EngineInterface::requestRefreshRequiredStatusString()
{
    return QString();
}

QString EngineInterface::getEngineWorkingDirectory()
{
    return QString();
}

bool EngineInterface::isKSLParamParameterized(const QString&, QString&) const
{
    // The name is left untouched, so a caller that judges by the name, as addManagedParameter
    // does, has to pass in an empty one.
    return false;
}
