#pragma once

#include <zel/EngineInterface.h>
#include <zel/REICallbackInterface.h>
#include <zel/ZELGuiApplicationExport.h>

#include <QString>
#include <QStringList>

#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

class EngineProtocolInterface;
class KSLCache;
class MessageValidatorIF;
class QTimer;

namespace zel {
class DirectQXParameterCache;
class ProcessingModeObserver;
class ZELProtocol_Tracer;
} // namespace zel

// The engine API over the engine's socket protocol. Commands are sent one at
// a time and queued while the engine works; after each the object cache is
// refreshed, and after a series of them updateObjectLists() is emitted once.
// Queries are answered from the cache where it can, otherwise by the engine.
class ZELGUIAPPLICATION_EXPORT RemoteEngineInterface : public EngineInterface, public REICallbackInterface
{
    Q_OBJECT

public:
    enum GUIInterrupts { AnimationStop = 0, OperationStop = 1, QuickAnimationStop = 2, ChartOperationStop = 3 };
    using SecondsClock = std::function<std::int64_t()>;

    explicit RemoteEngineInterface(zel::ProcessingModeObserver* observer); // not owned
    ~RemoteEngineInterface() override;

    // The registered engine API as this class; fatal when it is of another class.
    static RemoteEngineInterface* derivedInstance();

    using EngineInterface::initialize;
    virtual void initialize(EngineProtocolInterface* protocol); // owned from here on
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

    // Queries (the exchange and the answers from the cache).
    QString sendQuery(const QString& query, bool showError) override;
    bool categoriesEnabled() const override { return true; }
    std::vector<QString> getObjectsByTypeAndPath(const QString& type, const QString& parentPath) override;
    QString getObjectParamValueByPath(const QString& path, const QString& parameter) override;
    std::vector<QString> getObjectsByParent(const QString& parentPath) override; // all descendants, depth first
    ParamMap getObjectParamsByPath(const QString& path, UnitsType units) override;
    QString getObjectExternalKSL(const QString& path) override;

    // The clock of the progress prediction, in whole seconds (tests replace it).
    void setSecondsClock(SecondsClock clock);

signals:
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

private slots:
    void timerTickENB();

private:
    struct QueuedCommand
    {
        std::string text; // UTF-8
        bool update;
    };

    void sendKSLInternal(const QString& text, bool update);
    bool sendKSLFromQueue();
    QString getKSLToPrepend();
    bool commandPending() const;
    void endProcessing();
    void updateCache();
    void refreshHostParameters();
    std::map<QString, std::set<QString>> getTypesByCategoryInternal();
    const KSLCache* getKSLQuery(); // the cache, refreshed first when there is none
    void waitWhileBusy(float maxSeconds);
    void setProgressPrediction(float startFraction, float increment, float duration, const std::string& text);
    void cancelProgressPrediction();
    std::int64_t nowSeconds() const;

    std::map<QString, QStringList> m_transientInfo;
    std::deque<QueuedCommand> m_commandQueue;
    bool m_updateWanted = true;
    bool m_emittingUpdate = false;
    KSLCache* m_cache = nullptr;
    bool m_showSentKSL = false;
    EngineProtocolInterface* m_protocol = nullptr;
    zel::ProcessingModeObserver* m_observer;
    std::map<QString, QString> m_textsToPrepend;
    std::string m_predictionText;
    float m_predictionStartFraction = 0.0f;
    float m_predictionIncrement = 0.0f;
    float m_predictionDuration = 0.0f;
    std::int64_t m_predictionStartTime = 0;
    bool m_predictionActive = false;
    QTimer* m_lockTimer = nullptr;
    zel::DirectQXParameterCache* m_hostParameters;

    // A command (or lock hand-over) has gone to the engine and its engineReady
    // has not run yet: also covers an engine that finished it at once.
    bool m_commandRunning = false;
    SecondsClock m_clock;
};
