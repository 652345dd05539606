/*
 * Runs the conversation with the engine: it sends commands, queues those that come while one is
 * running, and keeps the object cache up to date. A command goes through sendKSLInternal to the
 * protocol; when engineReady arrives, the cache is updated and the next queued command sent. With
 * the queue empty, a posted event leads to the signal that announces changed objects. Flags for a
 * running command, a granted lock, a wanted update and a running announcement decide what may
 * start. initialize must come before commands and queries. While the engine is idle, a timer
 * serves lock requests.
 */
#include <zel/RemoteEngineInterface.h>

#include "engine/KSLCommandQueue.h"
#include "engine/KSLUpdateText.h"
#include "engine/ProgressPrediction.h"
#include "engine/ProgressReport.h"

#include <zel/DirectQXParameterCache.h>
#include <zel/EngineProtocolInterface.h>
#include <zel/ExpectImpl.h>
#include <zel/KSLCache.h>
#include <zel/MainWindowServices.h>
#include <zel/MessageHandler.h>
#include <zel/ProcessingModeObserver.h>
#include <zel/StringConversions.h>
#include <zel/ZELAssert.h>

#include <QCoreApplication>
#include <QDateTime>
#include <QEvent>
#include <QThread>
#include <QTimer>

#include <cstdlib>
#include <iostream>
#include <optional>

namespace {
const char* const s_sourceFile = "GuiApplication/src/RemoteEngineInterface";
const int s_lockTimerMs = 200;
// Indexed by the numeric value of GUIInterrupts in sendInterrupt, so the order here must follow
// that enum.
const char* const s_interruptPayloads[] = {"AnimationStop", "OperationStop", "QuickAnimationStop",
                                           "ChartOperationStop"};

// The main window, when the application has one (it is optional in tools and tests).
MainWindowServices* mainWindow()
{
    return MainWindowServices::instance();
}

void resetWindowProgress()
{
    if (MainWindowServices* window = mainWindow())
        window->resetProgress();
}
} // namespace

RemoteEngineInterface::RemoteEngineInterface(zel::ProcessingModeObserver* observer)
    : m_commands(std::make_unique<zel::KSLCommandQueue>())
    , m_showSentKSL(std::getenv("ZEL_DEBUG_SHOW_SEND_KSL") != nullptr)
    , m_observer(observer)
    , m_prediction(std::make_unique<zel::ProgressPrediction>(
          [] { return static_cast<std::int64_t>(QDateTime::currentSecsSinceEpoch()); }))
    , m_hostParameters(new zel::DirectQXParameterCache)
{
}

RemoteEngineInterface::~RemoteEngineInterface()
{
    delete m_cache;
    delete m_protocol;
    // Deleting the timer here also takes it off this object's list of children, so Qt does not
    // delete it a second time.
    delete m_lockTimer;
    delete m_hostParameters;
}

RemoteEngineInterface* RemoteEngineInterface::derivedInstance()
{
    auto* engine = qobject_cast<RemoteEngineInterface*>(EngineInterface::instance());
    if (!engine) {
        MessageHandler::instance()->displayMessage(
            QStringList{QStringLiteral("Could not get RemoteEngineInterface instance.")}, QStringLiteral("FATAL"),
            QStringLiteral("Internal Error"));
        // Ends the program, so callers may use the returned pointer without a null check.
        std::exit(-1);
    }
    return engine;
}

void RemoteEngineInterface::checkInitialized(const char* call) const
{
    if (Q_UNLIKELY(!m_protocol))
        zel::ZELAssertImpl::assertFail(std::string("RemoteEngineInterface::") + call
                                           + " called before initialize(): initialize() must come first",
                                       s_sourceFile, __LINE__);
}

void RemoteEngineInterface::initialize(EngineProtocolInterface* protocol)
{
    if (!protocol)
        zel::ZELAssertImpl::assertFail("RemoteEngineInterface::initialize without a protocol", s_sourceFile,
                                       __LINE__);
    EngineInterface::initialize();
    // The protocol is owned here. Passing the same one again must not delete it, as it is stored
    // and used below.
    if (m_protocol != protocol)
        delete m_protocol; // a new connection replaces the old one
    m_protocol = protocol;
    m_protocol->setCallback(this);
}

void RemoteEngineInterface::registerZELProtocolTracer(zel::ZELProtocol_Tracer* tracer)
{
    checkInitialized(__func__);
    m_protocol->registerZELProtocolTracer(tracer);
}

void RemoteEngineInterface::registerHolvaneIF(MessageValidatorIF* hostLink)
{
    // Unlike a tracer, a host link given before initialize is dropped without an assertion.
    if (m_protocol)
        m_protocol->registerHolvaneIF(hostLink);
}

void RemoteEngineInterface::startENBTimer()
{
    if (m_lockTimer)
        return; // one timer; commands stop and restart it
    m_lockTimer = new QTimer(this);
    m_lockTimer->setObjectName(QStringLiteral("engine socket time handler while ENB"));
    connect(m_lockTimer, &QTimer::timeout, this, &RemoteEngineInterface::timerTickENB);
    m_lockTimer->start(s_lockTimerMs);
}

void RemoteEngineInterface::setSecondsClock(SecondsClock clock)
{
    // Replaces the system clock set in the constructor, from which the prediction takes its time
    // in seconds.
    m_prediction->setClock(std::move(clock));
}

// --- commands --------------------------------------------------------------

void RemoteEngineInterface::sendKSL(const QString& text)
{
    checkInitialized(__func__);
    sendKSLInternal(text, true);
    // Set even when the text was blank or only queued.
    setKSLSentToEngineFlag(true);
}

void RemoteEngineInterface::sendKSLWithoutUpdate(const QString& text)
{
    checkInitialized(__func__);
    sendKSLInternal(text, false);
}

void RemoteEngineInterface::prependToNextKSLSent(const QString& key, const QString& text)
{
    m_commands->prependToNext(key, text);
}

// A command submitted now waits in the queue.
bool RemoteEngineInterface::commandPending() const
{
    return isProcessing() || m_emittingUpdate || m_commandRunning;
}

// An engineReady is still to come: processing does not end before it.
bool RemoteEngineInterface::completionPending() const
{
    return commandPending() || m_lockGranted;
}

void RemoteEngineInterface::sendKSLInternal(const QString& text, bool update)
{
    // Prepended text is joined first, so blank input still sends something when such text is
    // waiting. A blank result returns before any processing state changes.
    const QString full = m_commands->withPrepended(text);
    if (full.trimmed().isEmpty())
        return;
    std::string command = zel::MakeStdString(full);
    // A queued command keeps its own update flag; m_updateWanted is set only once the command is
    // really sent.
    if (commandPending()) {
        m_commands->push({std::move(command), update});
        if (update)
            emit kslSent(QStringLiteral("Submit"));
        return;
    }
    if (update)
        m_updateWanted = true;
    if (m_observer)
        m_observer->enterProcessingMode();
    m_protocol->enterProcessingMode();
    // Stopped so that timerTickENB does not read the socket during a command; engineReady starts
    // it again.
    if (m_lockTimer)
        m_lockTimer->stop();
    if (m_showSentKSL)
        std::cout << "Sending KSL to Engine:\n" << command << "\n" << std::endl;
    m_protocol->sendAndContinue("SKSL", command);
    m_commandRunning = true; // engineReady follows, also when the engine finished at once
    if (update)
        emit kslSent(QStringLiteral("Submit"));
}

bool RemoteEngineInterface::sendKSLFromQueue()
{
    const std::optional<zel::KSLCommandQueue::Command> next = m_commands->pop();
    if (!next)
        return false;
    sendKSLInternal(zel::MakeQString(next->text), next->update);
    return true;
}

void RemoteEngineInterface::sendInterrupt(GUIInterrupts kind)
{
    checkInitialized(__func__);
    const int index = static_cast<int>(kind);
    // Values outside the table are ignored, which keeps the index below in range.
    if (index < 0 || index > 3)
        return;
    m_protocol->sendInterrupt("INTR", s_interruptPayloads[index]);
}

void RemoteEngineInterface::sendQuit()
{
    checkInitialized(__func__);
    m_protocol->sendQuit("XNOW", std::string());
}

void RemoteEngineInterface::close()
{
    checkInitialized(__func__);
    m_protocol->sendQuit("TERM", std::string());
}

bool RemoteEngineInterface::isIdle() const
{
    checkInitialized(__func__);
    return m_protocol->isIdle();
}

bool RemoteEngineInterface::isProcessing() const
{
    checkInitialized(__func__);
    return m_protocol->isProcessing();
}

// Serves the protocol and the event loop until the engine is idle; a
// negative maxSeconds waits as long as that takes.
void RemoteEngineInterface::waitWhileBusy(float maxSeconds)
{
    // Counts sleep time alone, in steps of 0.1: with maxSeconds 0.25 the loop returns after the
    // third pass, with 0 after the first. Time spent handling events is not counted, so the real
    // wait can be longer.
    float waited = 0.0f;
    while (!isIdle()) {
        QCoreApplication::processEvents();
        m_protocol->processActivity();
        QThread::msleep(100);
        if (maxSeconds >= 0.0f) {
            waited += 0.1f;
            if (waited >= maxSeconds)
                return;
        }
    }
}

void RemoteEngineInterface::waitUntilNotBusy(float maxSeconds)
{
    checkInitialized(__func__);
    waitWhileBusy(maxSeconds);
}

// --- completion of a command -----------------------------------------------

void RemoteEngineInterface::engineReady()
{
    waitWhileBusy(-1.0f);
    updateCache();
    // Cleared only after the wait and the cache update, so that commands submitted by slots in the
    // meantime are queued and not sent in between.
    m_commandRunning = false;
    m_lockGranted = false; // the engine is idle again: the host has released the lock
    // The update event waits until the queue is empty: three commands queued together cause one
    // updateObjectLists, not three.
    if (sendKSLFromQueue())
        return;
    if (m_lockTimer)
        m_lockTimer->start(s_lockTimerMs);
    if (m_updateWanted) {
        QCoreApplication::postEvent(this, new QEvent(QEvent::User));
        return;
    }
    // Pending events may submit a command or grant the lock; the check after them keeps processing
    // from ending too early.
    QCoreApplication::processEvents();
    if (completionPending())
        return;
    endProcessing();
    m_protocol->enterIdleMode();
}

void RemoteEngineInterface::endProcessing()
{
    if (m_observer)
        m_observer->exitProcessingMode();
    resetWindowProgress();
}

void RemoteEngineInterface::customEvent(QEvent* event)
{
    if (event->type() != QEvent::User) {
        zel::ExpectImpl::expectFail("p_e->type() == QEvent::User", s_sourceFile, 2168);
        return;
    }
    // A command sent between posting and delivery makes this event too early. m_updateWanted is
    // still set, so the engineReady to come posts another one.
    if (completionPending())
        return;
    if (sendKSLFromQueue())
        return;
    // Processing ends before the signal, so that its slots see an idle application.
    endProcessing();
    // While this is set, commands from the slots are queued instead of sent, and
    // getObjectsWithNewChildren may answer.
    m_emittingUpdate = true;
    std::vector<QString> withNewChildren;
    // When the cache gives no list, getObjectsWithNewChildren returns false and the slots have to
    // do without one.
    if (m_cache && m_cache->takeObjectsWithNewChildren(withNewChildren))
        m_objectsWithNewChildren = std::move(withNewChildren);
    emit updateObjectLists();
    m_emittingUpdate = false;
    m_objectsWithNewChildren.reset(); // a nested update took them over
    // Cleared before the queue is served; commands queued during the signal set it again when they
    // are sent.
    m_updateWanted = false;
    QCoreApplication::processEvents();
    if (!commandPending())
        sendKSLFromQueue();
}

// --- the cache -------------------------------------------------------------

bool RemoteEngineInterface::getObjectsWithNewChildren(std::vector<QString>& out) const
{
    // The list is available only during updateObjectLists. Entries are appended to out, which is
    // not cleared.
    if (!m_emittingUpdate || !m_objectsWithNewChildren)
        return false;
    out.insert(out.end(), m_objectsWithNewChildren->begin(), m_objectsWithNewChildren->end());
    return true;
}

void RemoteEngineInterface::updateCache()
{
    // The request below blocks on the protocol, so it must not be made while the engine is busy.
    // If this would have been the first build, m_cache stays null and queries give empty answers.
    if (!isIdle()) {
        zel::ExpectImpl::expectFail("isIdle()", s_sourceFile, 638);
        return;
    }
    if (!m_cache)
        m_cache = new KSLCache(getTypesByCategoryInternal());
    const std::string answer = m_protocol->sendAndBlock("CHNG", zel::MakeStdString(m_cache->getLastUpdateID()));
    const QString text = KSLUpdateText::fromUtf8(answer.data(), int(answer.size()));
    QString problem;
    if (!m_cache->update(text, &problem))
        emit error(QStringLiteral("The engine sent an object update that could not be read: ") + problem);
    // m_cache is set by now, so the queries in refreshHostParameters do not lead back into this
    // method.
    if (MainWindowServices* window = mainWindow(); window && window->hasExternalComms())
        refreshHostParameters();
}

void RemoteEngineInterface::refreshHostParameters()
{
    const QString parent = QStringLiteral("/PARAMETERIZATION");
    zel::DirectQXParameterCache::Map parameters;
    for (const QString& name : getObjectsByTypeAndPath(QStringLiteral("INPUT FIELD"), parent)) {
        const QString path = parent + QStringLiteral("/INPUT FIELD:") + name;
        // Only fields with the method Parameter are entered, under their name and with their
        // parameter path; those with another method, such as Expression, are left out.
        if (getObjectParamValueByPath(path, QStringLiteral("Method")) == QLatin1String("Parameter"))
            parameters[zel::MakeStdString(name)] =
                zel::MakeStdString(getObjectParamValueByPath(path, QStringLiteral("Parameter Path")));
    }
    m_hostParameters->setDirectQXParameters(parameters);
}

// A cache is only made over a protocol: the check costs nothing once there is one.
const KSLCache* RemoteEngineInterface::getKSLQuery(const char* call)
{
    // Only a query without a cache asks the engine; later ones read what is there. call is the
    // name of the asking method, used in the assertion text.
    if (!m_cache) {
        checkInitialized(call);
        updateCache();
    }
    return m_cache;
}

std::vector<QString> RemoteEngineInterface::getObjectsByTypeAndPath(const QString& type, const QString& parentPath)
{
    std::vector<QString> names;
    if (const KSLCache* cache = getKSLQuery(__func__))
        cache->getChildObjectNamesByType(parentPath, type, names);
    return names;
}

QString RemoteEngineInterface::getObjectParamValueByPath(const QString& path, const QString& parameter)
{
    const KSLCache* cache = getKSLQuery(__func__);
    return cache ? cache->getParamValue(path, parameter) : QString();
}

// --- the protocol's reports ------------------------------------------------

void RemoteEngineInterface::idle()
{
    emit checkViewer();
}

void RemoteEngineInterface::error(const std::string& text)
{
    if (!text.empty())
        emit error(zel::MakeQString(text));
}

void RemoteEngineInterface::timerTick()
{
    emit tick();
}

void RemoteEngineInterface::quit()
{
    if (MainWindowServices* window = mainWindow())
        window->quitApplication();
    sendQuit();
    QCoreApplication::exit(0);
}

void RemoteEngineInterface::connectionLost()
{
    // No quit message follows here, as it does in quit(), because the connection it would use is
    // gone.
    if (MainWindowServices* window = mainWindow())
        window->quitApplication();
}

bool RemoteEngineInterface::takesUnaskedMessages() const
{
    return m_lockTimer != nullptr;
}

void RemoteEngineInterface::updateProgress(const std::string& payload)
{
    const zel::ProgressReport report = zel::ProgressReport::parse(payload);
    if (report.empty)
        return;
    if (MainWindowServices* window = mainWindow())
        window->setProgress(report.percent, report.text);
    if (!report.animation.isEmpty())
        emit animationProgress(report.animation);
    // A report that is not empty either restarts or cancels the prediction, so an old estimate
    // does not run on beside it.
    if (report.predictionActive)
        m_prediction->start(static_cast<float>(report.fraction), static_cast<float>(report.increment),
                            static_cast<float>(report.duration), zel::MakeStdString(report.text));
    else
        m_prediction->cancel();
}

void RemoteEngineInterface::updateProgressPredicted()
{
    // Without a prediction the window keeps its last progress. A fraction of 0.42 is shown as 42
    // percent.
    const std::optional<float> fraction = m_prediction->fractionNow();
    if (!fraction)
        return;
    if (MainWindowServices* window = mainWindow())
        window->setProgress(zel::clampPercent(*fraction * 100.0f), zel::MakeQString(m_prediction->text()));
}

// --- the idle lock timer ---------------------------------------------------

void RemoteEngineInterface::timerTickENB()
{
    // The socket is read only when nothing is under way, and m_lockGranted prevents a second grant
    // before engineReady has cleared the first.
    if (!m_protocol || !isIdle() || m_commandRunning || m_lockGranted)
        return;
    bool lockRequest = false;
    EngineProtocolInterface::Message message;
    if (m_protocol->checkSocket(message)) {
        if (message.first != "RQLK") {
            std::cerr << "REI::timerTickENB() - Unexpected message from engine: " << message.first << std::endl;
            return;
        }
        lockRequest = true;
    }
    // The request may have been read from the socket just now or be pending in the protocol
    // already; either is enough.
    if (!lockRequest && !m_protocol->lockRequestIsPending())
        return;
    m_protocol->enterQXIdleMode();
    if (m_observer)
        m_observer->enterProcessingMode();
    m_protocol->sendAndContinue("LKGR", std::string());
    m_lockGranted = true;
    // Objects may change while the lock is held, so the engineReady that follows must lead to
    // updateObjectLists.
    m_updateWanted = true;
}
