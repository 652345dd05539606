#pragma once

#include <zel/EngineInterface.h>
#include <zel/REICallbackInterface.h>
#include <zel/ZELGuiApplicationExport.h>

#include <QString>
#include <QStringList>

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

class EngineProtocolInterface;
class KSLCache;
class MessageValidatorIF;
class QTimer;

namespace zel {
class DirectQXParameterCache;
class KSLPath;
class KSLCommandQueue;
class ProcessingModeObserver;
class ProgressPrediction;
class ZELProtocol_Tracer;
} // namespace zel

// The engine API over the engine's socket protocol. Commands are sent one at
// a time and queued while the engine works; after each the object cache is
// refreshed, and after a series of them updateObjectLists() is emitted once.
// Queries are answered from the cache where it can, otherwise by the engine.
//
// initialize(protocol) must come first: a command, a query or anything else
// that needs the engine before it (a tree over the engine's objects too) ends
// in a fatal assertion naming the call.
class ZELGUIAPPLICATION_EXPORT RemoteEngineInterface : public EngineInterface, public REICallbackInterface
{
    Q_OBJECT

public:
    enum GUIInterrupts : int { AnimationStop = 0, OperationStop = 1, QuickAnimationStop = 2, ChartOperationStop = 3 };
    using SecondsClock = std::function<std::int64_t()>;

    explicit RemoteEngineInterface(zel::ProcessingModeObserver* observer); // not owned
    ~RemoteEngineInterface() override;

    // The registered engine API as this class; fatal when it is of another class.
    static RemoteEngineInterface* derivedInstance();

    using EngineInterface::initialize;
    // Connects the engine API to its engine; before anything else. The
    // protocol (never null) is owned from here on; a new one replaces the old.
    virtual void initialize(EngineProtocolInterface* protocol);
    void registerZELProtocolTracer(zel::ZELProtocol_Tracer* tracer);
    void registerHolvaneIF(MessageValidatorIF* hostLink);
    void startENBTimer(); // the idle lock timer: hands the engine's lock to the host when asked

    // Commands.
    void sendKSL(const QString& text) override;
    virtual void close();
    virtual void sendKSLWithoutUpdate(const QString& text);
    virtual void prependToNextKSLSent(const QString& key, const QString& text);
    virtual bool isIdle() const;
    virtual bool isProcessing() const;
    virtual void sendInterrupt(GUIInterrupts kind);
    virtual void sendQuit();
    void waitUntilNotBusy(float maxSeconds); // negative: no limit

    // Queries: the exchange with the engine.
    QString sendQuery(const QString& query, bool showError) override;
    QString requestRefreshRequiredStatusString() override;
    bool categoriesEnabled() const override { return true; }

    // Queries answered from the object cache (built on first use).
    const std::set<QString>& getCategories() override;
    const std::set<QString>& getTypesByCategory(const QString& category) override;
    bool doesObjectExist(const QString& path) override;
    bool isParameterKnown(const QString& path, const QString& parameter) override;
    virtual bool doesParamExist(const QString& path, const QString& parameter);
    virtual bool doesObjectExistByName(const QString& name); // a top-level object of that name
    std::vector<QString> getObjectsByParent(const QString& parentPath) override; // every descendant
    std::vector<QString> getChildObjectPaths(const QString& parentPath) override; // in getObjectsByParent's order
    bool hasChildObjects(const QString& parentPath) override;
    // Each direct child's path, in getChildObjectPaths' order, and whether it
    // has children itself; the path is valid during the call only.
    void forEachChildObject(const QString& parentPath, const std::function<void(QStringView, bool)>& visit);
    // While updateObjectLists() is emitted: the paths of the objects whose
    // children changed since it was emitted before (the root's is the empty
    // text), with true. false when they are not known, and at other times.
    bool getObjectsWithNewChildren(std::vector<QString>& out) const;
    std::vector<QString> getAllObjectNames() override;
    std::vector<QString> getObjectsByType(const QString& type) override; // top-level objects' names
    int countObjectsByType(const QString& type) override;
    std::vector<QString> getObjectPathsByType(const QString& type) override; // at any depth
    std::vector<QString> getObjectsByTypeAndPath(const QString& type, const QString& parentPath) override;
    int countObjectsByTypeAndPath(const QString& type, const QString& parentPath) override;
    std::vector<QString> getObjectPathsByCategory(const QString& category) override;
    std::set<std::pair<QString, QString>> getObjectsByCategory(const QString& category) override;
    bool isObjectInCategory(const QString& path, const QString& category) const override;
    ParamMap getParamForAllObjects(const QString& parameter) override;
    QString getObjectParamValueByPath(const QString& path, const QString& parameter) override;
    // Empty, without building the cache, while there is none and the engine works.
    virtual QString safeGetObjectParamValueByPath(const QString& path, const QString& parameter);
    QString getObjectExternalKSL(const QString& path) override;
    std::vector<QString> getAllObjectPathsByName(const QString& name);
    QString getObjectPathByName(const QString& name, const QString& parentPath);
    bool isKSLParamParameterized(const QString& parameterPath, QString& hostParameterName) const override;

    // Parameter maps: Cache units from the cache, Preferred and Base units from the engine.
    ParamMap getObjectParams(const QString& object, UnitsType units) override;
    ParamMap getObjectParamsByPath(const QString& path, UnitsType units) override;
    ParamMap getObjectInternalParams(const QString& object, UnitsType units) override;
    ParamMap getObjectInternalParamsByPath(const QString& path, UnitsType units) override;
    ParamCollection getParameters(const QString& path, UnitsType units, bool withChildren) override;
    QString getObjectParamValue(const QString& object, const QString& parameter) override;
    virtual std::pair<QString, QString> getVariableRange(const QString& variable, QString rangeKind); // min, max

    // Queries answered by the engine.
    ParamMap getParamsForObjectType(const QString& type) override;
    QString getEngineWorkingDirectory() override;
    virtual const std::map<QString, QStringList>& getResFileTransInfo(const QString& file);
    virtual QStringList getColourMapNames();
    virtual QString getDefaultColourMapName();
    virtual int getResFileCount();
    virtual QString getResFileType(const QString& file);
    virtual QString getResFileDomainList(const QString& first, const QString& second);
    virtual QString getResFileConfigFileList(const QString& first, const QString& second);
    virtual QStringList getFluids();
    virtual QStringList getParticles();
    virtual QStringList getSolids();
    virtual bool doesFileHaveUnits(const QString& first, const QString& second);
    virtual QString evaluateExpression(const QString& expression);
    virtual bool pregenerateHighlight(const QString& first, const QString& second);
    virtual QString convertMTSToXYZ(const QString& first, const QString& second);
    virtual QString convertXYZToMTS(const QString& first, const QString& second);
    virtual QString convertATRToXYZ(const QString& first, const QString& second);
    virtual QString convertXYZToATR(const QString& first, const QString& second);
    virtual QString convertXYZToNMTS(const QString& first, const QString& second);
    virtual QString convertNMTSToXYZ(const QString& first, const QString& second);
    virtual bool isTurboInitialized(bool cylindrical);
    virtual QString getLongVariablesNames();
    virtual QString getShortVariablesNames();
    virtual QString getGtmNearestNode(const QString& location, const std::vector<float>& coordinates);
    virtual QStringList getExpressionInfo(const QString& expression);
    virtual std::vector<zel::KSLPath> getKSLObjectsForPrimitive(const zel::KSLPath& primitive, bool minimal);
    std::map<QString, QString> getExpressionConstants();
    std::vector<std::pair<QString, int>> getExpressionBuiltInFunctions();
    bool doesDBNeedSave();
    bool doesSimHaveName();
    bool doesSimNeedBackup();

    // Object operations. New objects get names no other object of the parent
    // (or, without a parent, of the whole tree) has, nor any object whose
    // creation is still on its way to the engine.
    QString getUniqueObjectName(const QString& type, const QString& parentPath);
    QString createNewObjectWithValues(const QString& type, const QStringList& names, const QStringList& values,
                                      const QString& parentPath);
    QString createNewNamedObjectWithValues(const QString& path, const QStringList& names, const QStringList& values);
    void modifyObjectWithValues(const QString& path, const QStringList& names, const QStringList& values);
    bool getLocalRangeForVariable(const QString& object, const QString& variable, const QString& location,
                                  QString& min, QString& max, QString& units);

    // The clock of the progress prediction, in whole seconds (tests replace it).
    void setSecondsClock(SecondsClock clock);

Q_SIGNALS:
    void updateObjectLists();
    void checkViewer();
    void error(QString text);
    void warning(QString text);
    void animationProgress(QString text);
    void kslSent(QString text);
    void tick();

protected:
    void customEvent(QEvent* event) override;

    // The protocol's reports.
    void idle() override;
    void error(const std::string& text) override;
    void engineReady() override;
    void updateProgress(const std::string& payload) override;
    void updateProgressPredicted() override;
    void quit() override;
    void timerTick() override;
    void connectionLost() override; // the main window's quit hook; the link then reports its failure
    bool takesUnaskedMessages() const override; // while the idle lock timer runs

private Q_SLOTS:
    void timerTickENB();

private:
    void sendKSLInternal(const QString& text, bool update);
    bool sendKSLFromQueue();
    bool commandPending() const;
    bool completionPending() const;
    void endProcessing();
    void updateCache();
    void refreshHostParameters();
    std::map<QString, std::set<QString>> getTypesByCategoryInternal();
    // A fatal assertion naming the public call when initialize() has not
    // given the engine API its protocol yet.
    void checkInitialized(const char* call) const;
    // The cache, refreshed first when there is none; call names the public
    // call that needs it.
    const KSLCache* getKSLQuery(const char* call);
    void waitWhileBusy(float maxSeconds);
    QString query(const char* call, const QString& phrase);
    ParamMap queryParameters(const char* call, const QString& phrase, const QString& object, UnitsType units);
    void appendDescendants(const KSLCache* cache, const QString& path, std::vector<QString>& out);
    std::set<QString> namesInUse(const QString& parentPath);
    ParamMap paramsWithValues(const QString& type, const QStringList& names, const QStringList& values);

    std::map<QString, QStringList> m_transientInfo;
    std::unique_ptr<zel::KSLCommandQueue> m_commands;
    bool m_updateWanted = true;
    bool m_emittingUpdate = false;
    std::optional<std::vector<QString>> m_objectsWithNewChildren; // of the update being emitted, when known
    KSLCache* m_cache = nullptr;
    bool m_showSentKSL = false;
    EngineProtocolInterface* m_protocol = nullptr;
    zel::ProcessingModeObserver* m_observer;
    std::unique_ptr<zel::ProgressPrediction> m_prediction;
    QTimer* m_lockTimer = nullptr;
    zel::DirectQXParameterCache* m_hostParameters;

    // A command has gone to the engine and its engineReady has not run yet:
    // also covers an engine that finished it at once.
    bool m_commandRunning = false;
    // The lock went to the host and the engineReady after its release has not
    // run yet. Commands still go out meanwhile (the host may wait for them).
    bool m_lockGranted = false;
    std::set<QString> m_emptySet;
    // Paths of objects created under names handed out here that the cache does not show yet.
    std::set<QString> m_pendingPaths;
};
