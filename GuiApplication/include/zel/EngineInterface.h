#pragma once

#include <zel/KSLCommandState.h>
#include <zel/NonCopyable.h>
#include <zel/ParamMap.h>
#include <zel/ZELGuiApplicationExport.h>

#include <QObject>
#include <QString>
#include <QStringList>

#include <set>
#include <utility>
#include <vector>

// The process-wide face of the computation engine. Everything in the library
// reaches the engine through instance(); this base answers "nothing" and a
// subclass (the socket implementation) does the real work. There is exactly
// one at a time: it registers itself when constructed and stays registered
// until it is destroyed.
class ZELGUIAPPLICATION_EXPORT EngineInterface : public QObject, private zel::NonCopyable
{
    Q_OBJECT

public:
    // How parameter values are asked for.
    enum UnitsType {
        Preferred = 0, // asked of the engine in the user's preferred units
        Cache = 1,     // answered from the object cache without asking the engine
        Base = 2       // asked of the engine in base units
    };

    ~EngineInterface() override;

    static EngineInterface* instance(); // never null; a fatal assertion while none is registered
    static void registerInstance(EngineInterface* engine); // a fatal assertion when one is registered

    void setKSLSentToEngineFlag(bool sent);
    bool getKSLSentToEngineFlag() const;

    virtual void initialize();
    virtual void sendKSL(const QString& text) = 0;
    virtual QString sendQuery(const QString& query, bool showDialog);
    virtual const std::set<QString>& getCategories();
    virtual const std::set<QString>& getTypesByCategory(const QString& category);
    virtual bool doesObjectExist(const QString& path);
    virtual bool categoriesEnabled() const;
    virtual bool isParameterKnown(const QString& path, const QString& parameter);
    virtual std::vector<QString> getObjectsByParent(const QString& parentPath);
    virtual std::vector<QString> getChildObjectPaths(const QString& parentPath); // direct children only
    virtual bool hasChildObjects(const QString& parentPath);
    virtual std::vector<QString> getObjectsByType(const QString& type);
    virtual std::vector<QString> getObjectPathsByType(const QString& type);
    virtual int countObjectsByType(const QString& type);
    virtual std::vector<QString> getObjectsByTypeAndPath(const QString& type, const QString& parentPath);
    virtual int countObjectsByTypeAndPath(const QString& type, const QString& parentPath);
    virtual std::set<std::pair<QString, QString>> getObjectsByCategory(const QString& category); // (type, name)
    virtual std::vector<QString> getObjectPathsByCategory(const QString& category);
    virtual ParamMap getParamForAllObjects(const QString& parameter); // object path -> value
    virtual ParamMap getObjectInternalParams(const QString& object, UnitsType units);
    virtual ParamMap getObjectInternalParamsByPath(const QString& path, UnitsType units);
    virtual ParamMap getObjectParams(const QString& object, UnitsType units);
    virtual ParamMap getObjectParamsByPath(const QString& path, UnitsType units);
    virtual ParamCollection getParameters(const QString& path, UnitsType units, bool withChildren);
    virtual QString getObjectParamValue(const QString& object, const QString& parameter);
    virtual QString getObjectParamValueByPath(const QString& path, const QString& parameter);
    virtual bool isObjectInCategory(const QString& path, const QString& category) const;
    virtual std::vector<QString> getAllObjectNames();
    virtual std::set<QString> getAllowedChildTypes(const QString& type);
    virtual std::set<QString> getChildList(const QString& path);
    virtual ParamMap getParamsForObjectType(const QString& type);
    virtual bool checkUpdate(const QString& path); // true: an editor of the path re-reads on notify()
    // Writes the made state, its deleted parameter paths and its action as
    // KSL command text and hands it to the registered instance's sendKSL.
    virtual void setParameters(const zel::KSLCommandState& command);
    // Makes the command from the state, the deleted paths and the action, and
    // sends it as above. The caller has refused what the command cannot carry
    // before its action changed anything (zel::KSLCommandState::make); a value
    // that still cannot be carried is reported as the caller's fault, and
    // nothing is sent.
    void setParameters(const ParamCollection& state, const QStringList& deleted, const QString& action);
    virtual QString getObjectExternalKSL(const QString& path);
    virtual QString requestRefreshRequiredStatusString();
    virtual QString getEngineWorkingDirectory();
    virtual bool isKSLParamParameterized(const QString& parameterPath, QString& hostParameterName) const;

Q_SIGNALS:
    // Emitted by applications when editors must re-read the engine's objects.
    void notify();

protected:
    EngineInterface();

private:
    static EngineInterface* s_instance;

    std::set<QString> m_emptyTypes; // always empty
    bool m_kslSentToEngine = false;
};
