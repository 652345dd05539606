#include <zel/RemoteEngineProtocol.h>

#include "EngineReply.h"

#include <zel/CommError.h>
#include <zel/ExpectImpl.h>
#include <zel/MessageValidatorIF.h>
#include <zel/REICallbackInterface.h>
#include <zel/ReentrancyGuard.h>
#include <zel/Socket.h>
#include <zel/SocketError.h>
#include <zel/ZELProtocol.h>

#include <QAbstractEventDispatcher>
#include <QSocketNotifier>
#include <QTimer>

#include <algorithm>
#include <iostream>

namespace {
const char* const s_className = "RemoteEngineProtocol";
const int s_pollIntervalMs = 200;
// A message the engine sends unasked comes in one piece: a pause this long
// inside it leaves it broken.
constexpr std::chrono::milliseconds s_unaskedSilence{500};

std::string incompleteText(std::size_t bytes)
{
    return "an incomplete message (" + std::to_string(bytes) + (bytes == 1 ? " byte)" : " bytes)");
}

std::string unaskedText(const std::string& what)
{
    return "Communications error: " + what + " from engine, sent while nothing was asked of it.";
}
} // namespace

using namespace zel::EngineReply;

EngineProtocolInterface::~EngineProtocolInterface() = default;

void EngineProtocolInterface::processActivity()
{
}

REICallbackInterface::~REICallbackInterface() = default;

void REICallbackInterface::connectionLost()
{
}

bool REICallbackInterface::takesUnaskedMessages() const
{
    return false;
}

RemoteEngineProtocol::RemoteEngineProtocol(zel::ZELProtocol* protocol)
    : m_protocol(protocol)
{
    if (m_protocol && m_protocol->socket().isOpen() && QAbstractEventDispatcher::instance()) {
        m_endWatch = new QSocketNotifier(m_protocol->socket().descriptor(), QSocketNotifier::Read, this);
        connect(m_endWatch, &QSocketNotifier::activated, this, &RemoteEngineProtocol::watchConnection);
    }
}

RemoteEngineProtocol::RemoteEngineProtocol(std::unique_ptr<zel::ZELProtocol> protocol)
    : RemoteEngineProtocol(protocol.get())
{
    m_ownedProtocol = std::move(protocol);
}

RemoteEngineProtocol::~RemoteEngineProtocol()
{
    delete m_endWatch; // before the socket it watches is closed
}

// --- sending and receiving -------------------------------------------------

void RemoteEngineProtocol::sendInternal(const std::string& code, const std::string& payload)
{
    pauseEndWatch();
    try {
        m_protocol->send(code, payload);
    } catch (const zel::socketError& error) {
        m_protocol->socket().close(); // a link that lost a message cannot be trusted with the next
        throw zel::comm::error(s_className, "sendInternal",
                               "A fatal error has occurred during communication with the engine:\n"
                                   + std::string(error.what()),
                               zel::ErrorTypeError);
    }
}

bool RemoteEngineProtocol::isConnected() const
{
    return m_protocol->socket().isOpen();
}

bool RemoteEngineProtocol::replayingCrossedReply() const
{
    return !m_crossedReply.empty() && !m_blockingRequestRunning;
}

bool RemoteEngineProtocol::hasInput()
{
    return replayingCrossedReply() || m_protocol->socket().hasData(0);
}

void RemoteEngineProtocol::waitForData(WaitLimit limit)
{
    if (replayingCrossedReply())
        return;
    ReentrancyGuard receiving(m_receiving);
    zel::Socket& socket = m_protocol->socket();
    QElapsedTimer waited;
    waited.start();
    while (socket.isOpen() && !socket.hasData(1)) {
        if (limit == WaitLimit::ReplyTimeout && hasWaitedTooLong(waited))
            replyTimedOut("waitForData");
        if (m_callback)
            m_callback->idle();
    }
}

bool RemoteEngineProtocol::hasWaitedTooLong(const QElapsedTimer& since) const
{
    return m_replyTimeout.count() > 0 && since.isValid() && since.hasExpired(m_replyTimeout.count());
}

bool RemoteEngineProtocol::progressReplyOverdue() const
{
    return m_progressRequestOutstanding && !isHostMode(m_mode) && hasWaitedTooLong(m_progressRequestClock);
}

void RemoteEngineProtocol::replyTimedOut(const char* function)
{
    // A reply arriving later would be taken for the answer to the next
    // request: the exchange cannot be resumed, so the connection ends here.
    m_protocol->socket().close();
    m_progressRequestOutstanding = false;
    stopPoll();
    const long long seconds = std::chrono::duration_cast<std::chrono::seconds>(m_replyTimeout).count();
    throw zel::socketError(s_className, function,
                           "The engine has not answered for " + std::to_string(std::max(seconds, 1LL))
                               + " s; the connection to it is closed.");
}

const EngineProtocolInterface::Message& RemoteEngineProtocol::receive(Expected expected)
{
    pauseEndWatch();
    waitForData();
    if (replayingCrossedReply()) {
        m_lastMessage = m_crossedReply.front();
        m_crossedReply.pop_front();
        return m_lastMessage;
    }
    if (!m_protocol->socket().isOpen())
        return m_emptyMessage;
    if (expected == Expected::Unasked) {
        const std::size_t waiting = m_protocol->socket().bytesWaiting();
        try {
            m_lastMessage = m_protocol->receive(s_unaskedSilence);
        } catch (const zel::socketTimeout&) {
            statusError("receive", unaskedText(incompleteText(waiting)));
        }
    } else {
        // The engine may stall in the middle of a frame as well as before it.
        const auto silenceLimit = m_replyTimeout.count() > 0 ? m_replyTimeout : zel::ZELProtocol::noSilenceLimit;
        try {
            m_lastMessage = m_protocol->receive(silenceLimit);
        } catch (const zel::socketTimeout&) {
            replyTimedOut("waitForData"); // the same report as a stall before the frame
        }
    }
    if (m_lastMessage.first.empty() && !m_protocol->socket().isOpen())
        noticeEngineLeft(); // the caller raises the failure, saying what it expected instead
    if (m_lastMessage.first == "TRER")
        throw zel::comm::error(s_className, "receive",
                               "Communications error reported by engine: " + m_lastMessage.second,
                               zel::ErrorTypeError);
    return m_lastMessage;
}

void RemoteEngineProtocol::statusError(const char* function, const std::string& text)
{
    stopPoll();
    throw zel::socketError(s_className, function, text);
}

std::string RemoteEngineProtocol::receiveTransStat(bool& exiting)
{
    exiting = false;
    for (;;) {
        const Message& message = receive(); // valid until the next receive
        switch (classifyTransmission(message.first)) {
        case Transmission::Crash:
            engineCrash(Message(message)); // it reads on, past this message
        case Transmission::Received:
            return message.second;
        case Transmission::Exiting:
            exiting = true;
            stopPoll();
            return message.second;
        case Transmission::LockRequest:
            m_lockRequested = true;
            continue;
        case Transmission::EndOfTransmission:
        case Transmission::Unrecognised:
            statusError("receiveTransStat", transmissionErrorText(message.first));
        }
    }
}

std::string RemoteEngineProtocol::receiveTransStat()
{
    bool exiting = false;
    std::string result = receiveTransStat(exiting);
    if (exiting)
        throw zel::comm::error(s_className, "receiveTransStat", "Unexpected RDYX message from engine.",
                               zel::ErrorTypeError);
    return result;
}

std::pair<std::string, bool> RemoteEngineProtocol::receiveEngineStat(bool stopOnError)
{
    for (;;) {
        const Message message = receive();
        switch (classifyEngineStatus(message.first)) {
        case EngineStatus::Crash:
            engineCrash(message);
        case EngineStatus::Failed:
            if (stopOnError)
                stopPoll();
            if (m_callback)
                m_callback->error(message.second);
            return {message.second, false};
        case EngineStatus::Ready:
            return {message.second, false};
        case EngineStatus::Busy:
            return {message.second, true};
        case EngineStatus::LockReleased:
            m_mode = Mode::Idle;
            stopOnError = false;
            continue;
        case EngineStatus::LockRequest:
            m_lockRequested = true;
            stopOnError = false;
            continue;
        case EngineStatus::EndOfTransmission:
        case EngineStatus::Unrecognised:
            statusError("receiveEngineStat", engineStatusErrorText(message.first));
        }
    }
}

void RemoteEngineProtocol::engineCrash(const Message& message)
{
    stopPoll();
    Message followUp;
    if (message.first == "ENXX") {
        // The engine may still say where it saved its state; it may also be gone.
        try {
            sendInternal("GPRG", std::string());
            followUp = receive();
        } catch (const std::exception&) {
        }
    }
    throw zel::socketError(s_className, "engineCrash",
                           crashText(message.first, message.second, followUp.first, followUp.second));
}

// --- the connection's end --------------------------------------------------

// A reader waits for the socket, or will read it: it meets the end itself.
bool RemoteEngineProtocol::readerAtWork() const
{
    return m_receiving || m_blockingRequestRunning || m_tickRunning || pollActive();
}

// The watch is off while an exchange runs (the exchange reads the socket
// itself) and comes back a poll interval after the last one.
void RemoteEngineProtocol::pauseEndWatch()
{
    if (m_endWatch)
        m_endWatch->setEnabled(false);
    resumeEndWatchLater();
}

void RemoteEngineProtocol::resumeEndWatchLater()
{
    if (!m_endWatch || m_endWatchResumeDue)
        return;
    m_endWatchResumeDue = true;
    QTimer::singleShot(s_pollIntervalMs, this, [this] {
        m_endWatchResumeDue = false;
        if (m_protocol->socket().isOpen() && !m_quitSent)
            m_endWatch->setEnabled(true);
    });
}

void RemoteEngineProtocol::watchConnection()
{
    // The socket stays readable while a message waits for its reader (a lock
    // request waits for the idle lock timer): one look now, the next later.
    m_endWatch->setEnabled(false);
    zel::Socket& socket = m_protocol->socket();
    if (!socket.isOpen() || m_quitSent)
        return;
    if (!readerAtWork() && socket.bytesWaiting() > 0 && !unaskedMessagesAreTaken())
        unaskedInput("watchConnection");
    if (!readerAtWork() && socket.peerHasClosed()) {
        socket.close();
        noticeEngineLeft();
        throw zel::socketError(s_className, "watchConnection", endOfTransmissionText());
    }
    resumeEndWatchLater();
}

void RemoteEngineProtocol::noticeEngineLeft()
{
    if (m_engineLeftNoticed || m_quitSent)
        return;
    m_engineLeftNoticed = true;
    if (m_callback)
        m_callback->connectionLost();
}

// --- what the engine sends unasked ----------------------------------------

bool RemoteEngineProtocol::unaskedMessagesAreTaken() const
{
    return m_callback && m_callback->takesUnaskedMessages();
}

// Called before a request while no reply is owed: whatever waits came unasked,
// and must not be read as the request's answer.
void RemoteEngineProtocol::refuseUnaskedInput(const char* function)
{
    if (pollActive() || !m_crossedReply.empty() || unaskedMessagesAreTaken())
        return;
    if (m_protocol->socket().bytesWaiting() > 0)
        unaskedInput(function);
}

// Reads what came unasked, to name it, and ends the link: the engine and the
// link no longer agree on what answers what.
void RemoteEngineProtocol::unaskedInput(const char* function)
{
    pauseEndWatch(); // for good: the socket it watches closes
    zel::Socket& socket = m_protocol->socket();
    const std::size_t waiting = socket.bytesWaiting();
    std::string what;
    try {
        const Message message = m_protocol->receive(s_unaskedSilence);
        what = message.first.empty() ? incompleteText(waiting) : "the message \"" + message.first + "\"";
    } catch (const zel::socketTimeout&) {
        what = incompleteText(waiting);
    } catch (const zel::socketError& e) {
        what = "a malformed message (" + e.text() + ")";
    }
    socket.close();
    stopPoll();
    throw zel::socketError(s_className, function, unaskedText(what));
}

// --- the poll --------------------------------------------------------------

bool RemoteEngineProtocol::pollActive() const
{
    return m_pollTimer && m_pollTimer->isActive();
}

bool RemoteEngineProtocol::pollDue() const
{
    return m_blockingRequestRunning || pollActive();
}

void RemoteEngineProtocol::stopPoll()
{
    if (m_pollTimer && pollDue() && !isHostMode(m_mode)) {
        m_pollTimer->stop();
        m_mode = Mode::Idle;
    }
}

void RemoteEngineProtocol::startPoll(int intervalMs)
{
    if (!m_pollTimer) {
        m_pollTimer = new QTimer(this);
        m_pollTimer->setObjectName(QStringLiteral("engine socket time handler"));
        connect(m_pollTimer, &QTimer::timeout, this, &RemoteEngineProtocol::timerTick);
    }
    if (!m_blockingRequestRunning && !m_pollTimer->isActive())
        m_pollTimer->start(intervalMs);
}

void RemoteEngineProtocol::requestProgress()
{
    if (m_deferProgressRequest) {
        m_progressRequestOwed = true;
        return;
    }
    m_progressRequestOutstanding = true;
    m_progressRequestClock.start();
    sendInternal("GPRG", std::string());
}

void RemoteEngineProtocol::timerTick()
{
    if (m_callback)
        m_callback->timerTick();
    TickEnd end = TickEnd::Nothing;
    {
        ReentrancyGuard tick(m_tickRunning);
        if (!tick.isTaken())
            return;
        // Inside a blocking request the reply on the socket is that request's own.
        if (m_blockingRequestRunning || !hasInput()) {
            if (!m_blockingRequestRunning && progressReplyOverdue())
                replyTimedOut("timerTick");
            if (m_callback)
                m_callback->updateProgressPredicted();
            return;
        }
        end = readPollReply();
    }
    if (end == TickEnd::Quit && m_callback)
        m_callback->quit();
    else if (end == TickEnd::Ready && m_callback)
        m_callback->engineReady();
}

RemoteEngineProtocol::TickEnd RemoteEngineProtocol::readPollReply()
{
    bool exiting = false;
    const std::string reply = receiveTransStat(exiting);
    bool unexpected = !reply.empty();
    if (reply == "RLLK") {
        m_mode = Mode::Idle;
        unexpected = false;
    }
    if (exiting)
        return TickEnd::Quit;

    const auto [status, busy] = receiveEngineStat(true);
    if (!busy) {
        if (pollDue())
            stopPoll();
        m_progressRequestOutstanding = false;
        flushHeldMessages();
        return TickEnd::Ready;
    }
    if (isProgressReport(status)) {
        m_progressRequestOutstanding = false;
        if (m_callback)
            m_callback->updateProgress(status);
    } else if (!status.empty()) {
        std::cout << "Protocol ERROR! - Msg received: " << status << std::endl;
    }
    if (unexpected && isHostCommand(reply)) {
        // The host's message answers the progress request, whether anyone takes it or not.
        m_progressRequestOutstanding = false;
        if (m_hostLink && !handleHostCommand(reply))
            return TickEnd::Quit;
        unexpected = false;
    }
    // Any other reply carries nothing for us and is ignored.
    if (!m_progressRequestOutstanding) {
        flushHeldMessages();
        if (!m_progressRequestOutstanding)
            requestProgress();
    }
    return TickEnd::Nothing;
}

bool RemoteEngineProtocol::handleHostCommand(const std::string& reply)
{
    m_progressRequestOutstanding = false;
    const HostCommand command = parseHostCommand(reply);
    if (!m_hostLink->validMessage(command.code))
        return true;
    m_hostLink->handleMessage({command.code, command.arguments});
    sendInternal("GUOK", std::string());
    bool exiting = false;
    receiveTransStat(exiting);
    return !exiting;
}

// --- the operations --------------------------------------------------------

bool RemoteEngineProtocol::replyInFlight() const
{
    return m_blockingRequestRunning || m_receiving || (m_progressRequestOutstanding && pollActive());
}

void RemoteEngineProtocol::flushHeldMessages()
{
    ReentrancyGuard flushing(m_flushing);
    if (!flushing.isTaken())
        return;
    while (!m_heldMessages.empty() && !replyInFlight()) {
        const Message message = m_heldMessages.front();
        m_heldMessages.pop_front();
        sendAndContinueNow(message.first, message.second);
    }
}

bool RemoteEngineProtocol::hostHoldsProgressRequest() const
{
    return isHostMode(m_mode) && m_progressRequestOutstanding && pollActive();
}

bool RemoteEngineProtocol::drainProgressReply()
{
    // The reply to the outstanding "GPRG" is read first. While the host holds
    // the lock the engine may stay silent for as long as the host works, so
    // only a reply already on its way is read then; the request goes out at once.
    const bool hostLock = hostHoldsProgressRequest();
    ReentrancyGuard defer(m_deferProgressRequest);
    while (m_progressRequestOutstanding && pollActive() && m_protocol->socket().isOpen()) {
        if (hostLock && !hasInput())
            return true;
        waitForData(isHostMode(m_mode) ? WaitLimit::None : WaitLimit::ReplyTimeout);
        timerTick();
        if (m_tickRunning)
            return false;
    }
    return true;
}

std::string RemoteEngineProtocol::sendAndBlock(const std::string& code, const std::string& payload)
{
    const bool tickWaits = m_tickRunning && m_progressRequestOutstanding && pollActive();
    if (m_blockingRequestRunning || m_receiving || tickWaits || !drainProgressReply()) {
        zel::ExpectImpl::expectFail("reentrancyGuard", "GuiApplication/src/RemoteEngineProtocol", 625);
        return std::string();
    }
    refuseUnaskedInput("sendAndBlock");
    std::string answer;
    {
        bool progressReplyMayCross = hostHoldsProgressRequest();
        ReentrancyGuard blocking(m_blockingRequestRunning);
        sendInternal(code, payload);
        for (;;) {
            answer = receiveTransStat();
            // Kept only when it may have to be replayed: a large answer is not copied.
            const Message transmission = progressReplyMayCross ? Message(m_lastMessage.first, answer) : Message();
            const Mode modeBefore = m_mode;
            const bool busy = receiveEngineStat(false).second;
            // The release's other form: an empty transmission status, then a lone
            // "RLLK" before the engine status (the one thing that changes the mode here).
            const bool releasedAlone = m_mode != modeBefore && answer.empty();
            // The engine may have answered the outstanding "GPRG" just before it
            // read this request: a busy reply or the lock's release (in either
            // form) is that answer, kept for the poll, and this request's own
            // reply follows.
            if (!progressReplyMayCross || (!busy && answer != "RLLK" && !releasedAlone))
                break;
            m_crossedReply.push_back(transmission);
            if (releasedAlone) {
                m_mode = modeBefore; // the poll releases it when it reads the reply, as for the other form
                m_crossedReply.emplace_back("RLLK", std::string());
            }
            m_crossedReply.push_back(m_lastMessage);
            progressReplyMayCross = false;
        }
    }
    flushHeldMessages();
    if (m_progressRequestOwed) {
        m_progressRequestOwed = false;
        if (pollActive() && !m_progressRequestOutstanding)
            requestProgress();
    }
    return answer;
}

void RemoteEngineProtocol::sendAndContinue(const std::string& code, const std::string& payload)
{
    if (replyInFlight() || !m_heldMessages.empty()) {
        m_heldMessages.emplace_back(code, payload);
        return;
    }
    sendAndContinueNow(code, payload);
}

void RemoteEngineProtocol::sendAndContinueNow(const std::string& code, const std::string& payload)
{
    refuseUnaskedInput("sendAndContinue");
    sendInternal(code, payload);
    const std::string reply = receiveTransStat();
    const auto [status, busy] = receiveEngineStat(false);
    if (!reply.empty() && m_callback)
        m_callback->error("Unexpected reply to SKSL request: " + reply);
    if (busy) {
        if (!m_blockingRequestRunning && !pollActive()) {
            requestProgress();
            startPoll(s_pollIntervalMs);
        }
    } else if (code == "SKSL" || code == "LKGR") {
        completeAtOnce();
    }
}

void RemoteEngineProtocol::completeAtOnce()
{
    // The command finished without a poll: end it as a not-busy poll reply does.
    if (!isHostMode(m_mode)) {
        m_mode = Mode::Idle;
    } else if (!pollActive()) {
        startPoll(s_pollIntervalMs); // the lock stays with the host: keep reading its commands
    }
    QTimer::singleShot(0, this, [this] {
        if (m_callback)
            m_callback->engineReady();
    });
}

void RemoteEngineProtocol::sendInterrupt(const std::string& code, const std::string& payload)
{
    if (pollDue())
        sendInternal(code, payload);
}

void RemoteEngineProtocol::sendQuit(const std::string& code, const std::string& payload)
{
    m_quitSent = true;
    sendInternal(code, payload);
}

void RemoteEngineProtocol::registerZELProtocolTracer(zel::ZELProtocol_Tracer* tracer)
{
    m_protocol->registerTracer(tracer);
}

void RemoteEngineProtocol::registerHolvaneIF(MessageValidatorIF* hostLink)
{
    m_hostLink = hostLink;
    if (m_hostLink)
        m_hostLink->registerProtocol(this);
}

void RemoteEngineProtocol::processActivity()
{
    if (pollDue())
        timerTick();
}

void RemoteEngineProtocol::setCallback(REICallbackInterface* callback)
{
    m_callback = callback;
}

bool RemoteEngineProtocol::checkSocket(Message& message)
{
    if (!m_protocol->socket().hasData(0))
        return false;
    message = receive(Expected::Unasked);
    if (message.first.empty() && !m_protocol->socket().isOpen())
        throw zel::socketError(s_className, "checkSocket", endOfTransmissionText());
    return true;
}

bool RemoteEngineProtocol::lockRequestIsPending()
{
    const bool pending = m_lockRequested;
    m_lockRequested = false;
    return pending;
}

// --- modes -----------------------------------------------------------------

bool RemoteEngineProtocol::isIdle()
{
    return !m_blockingRequestRunning && !pollActive() && m_mode == Mode::Idle;
}

bool RemoteEngineProtocol::isProcessing()
{
    return pollDue() && isInProcessingState();
}

bool RemoteEngineProtocol::isInProcessingState()
{
    return isProcessingMode(m_mode);
}

void RemoteEngineProtocol::enterProcessingMode()
{
    m_mode = processingFrom(m_mode);
}

void RemoteEngineProtocol::enterIdleMode()
{
    m_mode = idleFrom(m_mode);
}

void RemoteEngineProtocol::enterQXIdleMode()
{
    m_mode = Mode::HostIdle;
}
