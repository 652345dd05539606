#pragma once

#include <zel/EngineProtocolInterface.h>
#include <zel/ZELGuiApplicationExport.h>

#include <QElapsedTimer>
#include <QObject>

#include <chrono>
#include <deque>
#include <memory>

class QSocketNotifier;
class QTimer;

namespace zel {
class ZELProtocol;
}

// The engine link over one ZELProtocol: blocking requests, commands that are
// polled every 200 ms while the engine is busy, progress reports and the
// host commands relayed inside the engine's replies.
class ZELGUIAPPLICATION_EXPORT RemoteEngineProtocol : public QObject, public EngineProtocolInterface
{
    Q_OBJECT

public:
    explicit RemoteEngineProtocol(zel::ZELProtocol* protocol); // not owned
    explicit RemoteEngineProtocol(std::unique_ptr<zel::ZELProtocol> protocol);
    ~RemoteEngineProtocol() override;

    std::string sendAndBlock(const std::string& code, const std::string& payload) override;
    void sendAndContinue(const std::string& code, const std::string& payload) override;
    void sendInterrupt(const std::string& code, const std::string& payload) override;
    void sendQuit(const std::string& code, const std::string& payload) override;
    void registerZELProtocolTracer(zel::ZELProtocol_Tracer* tracer) override;
    void registerHolvaneIF(MessageValidatorIF* hostLink) override;
    bool isIdle() override;
    bool isProcessing() override;
    void processActivity() override;
    void setCallback(REICallbackInterface* callback) override;
    bool checkSocket(Message& message) override;
    bool lockRequestIsPending() override;
    void enterQXIdleMode() override;
    bool isInProcessingState() override;
    void enterProcessingMode() override;
    void enterIdleMode() override;

    // The link's state; the numbers are the protocol's own.
    enum class Mode {
        Idle = 0,
        Processing = 1,
        HostIdle = 2,           // the engine's lock is with the host
        HostProcessing = 3,     // processing while the host holds the lock
    };
    static constexpr bool isProcessingMode(Mode mode) { return mode == Mode::Processing || mode == Mode::HostProcessing; }
    static constexpr bool isHostMode(Mode mode) { return mode == Mode::HostIdle || mode == Mode::HostProcessing; }
    static constexpr Mode processingFrom(Mode mode)
    {
        return isHostMode(mode) ? Mode::HostProcessing : Mode::Processing;
    }
    static constexpr Mode idleFrom(Mode mode)
    {
        return mode == Mode::Processing ? Mode::Idle : mode == Mode::HostProcessing ? Mode::HostIdle : mode;
    }

    Mode mode() const { return m_mode; }

    // False once the link has failed: the engine ended the stream, a send
    // failed or a reply was overdue. Nothing can be sent over it any more,
    // not even the quit. The link sees the engine end the stream when it
    // happens, also while nothing is asked of it: the callback's
    // connectionLost() is called, then zel::socketError raised from the event
    // loop ("unexpected end of transmission from engine", as a request
    // meeting the end raises it). An end after the quit was sent is expected
    // and reported to nobody. A message the engine sends while nothing was
    // asked of it is read when it comes, or at the latest before the next
    // request goes out, and raised as zel::socketError from the event loop
    // (or the request), the connection closed: it is never taken for an
    // answer. While the callback takes unasked messages (the idle lock
    // timer runs), they are left to it.
    bool isConnected() const;

    // How long the engine may stay silent while it owes a reply (zero: for
    // ever), before the reply or in the middle of one of its frames; a reply
    // that keeps coming, however slowly, is not cut off. Past it the
    // connection is closed and zel::socketError raised. A progress request is
    // exempt while the host holds the lock: the engine answers it only when
    // the host sends something.
    static constexpr std::chrono::milliseconds c_defaultReplyTimeout{std::chrono::minutes(10)};
    void setReplyTimeout(std::chrono::milliseconds timeout) { m_replyTimeout = timeout; }

private Q_SLOTS:
    void timerTick();
    void watchConnection();

private:
    enum class TickEnd { Nothing, Ready, Quit };

    void sendInternal(const std::string& code, const std::string& payload);
    // The last message, valid until the next receive. A reply may be slow;
    // a message that came unasked is there whole at once.
    enum class Expected { Reply, Unasked };
    const Message& receive(Expected expected = Expected::Reply);
    enum class WaitLimit { ReplyTimeout, None };
    void waitForData(WaitLimit limit = WaitLimit::ReplyTimeout);
    bool hasWaitedTooLong(const QElapsedTimer& since) const;
    bool progressReplyOverdue() const;
    [[noreturn]] void replyTimedOut(const char* function);
    std::string receiveTransStat(bool& exiting);
    std::string receiveTransStat();
    std::pair<std::string, bool> receiveEngineStat(bool stopOnError);
    [[noreturn]] void engineCrash(const Message& message);
    [[noreturn]] void statusError(const char* function, const std::string& text);

    bool pollActive() const;
    bool pollDue() const;
    void stopPoll();
    void startPoll(int intervalMs);

    TickEnd readPollReply();
    bool handleHostCommand(const std::string& reply); // false when the engine then announced its exit
    void requestProgress();
    void sendAndContinueNow(const std::string& code, const std::string& payload);
    void completeAtOnce();
    bool replyInFlight() const;
    void flushHeldMessages();
    bool drainProgressReply();
    bool hostHoldsProgressRequest() const;
    bool replayingCrossedReply() const;
    bool hasInput(); // a message waits on the socket or in the crossed reply
    bool readerAtWork() const;
    void pauseEndWatch();
    void resumeEndWatchLater();
    void noticeEngineLeft();
    bool unaskedMessagesAreTaken() const;
    void refuseUnaskedInput(const char* function);
    [[noreturn]] void unaskedInput(const char* function);

    zel::ZELProtocol* m_protocol;
    bool m_progressRequestOutstanding = false;
    Message m_emptyMessage;
    Message m_lastMessage;
    QTimer* m_pollTimer = nullptr;
    REICallbackInterface* m_callback = nullptr;
    bool m_tickRunning = false;
    bool m_blockingRequestRunning = false;
    MessageValidatorIF* m_hostLink = nullptr;
    bool m_lockRequested = false;
    Mode m_mode = Mode::Idle;

    std::unique_ptr<zel::ZELProtocol> m_ownedProtocol;
    bool m_receiving = false;          // waiting for a message: a reply is on its way
    bool m_flushing = false;
    bool m_deferProgressRequest = false; // a blocking request waits for the poll's reply
    bool m_progressRequestOwed = false;  // the "GPRG" deferred by it
    std::deque<Message> m_heldMessages;  // sent once no reply is in flight
    std::deque<Message> m_crossedReply;  // a poll reply read by a blocking request, replayed to the poll
    std::chrono::milliseconds m_replyTimeout = c_defaultReplyTimeout;
    QElapsedTimer m_progressRequestClock; // since the outstanding "GPRG" went out
    QSocketNotifier* m_endWatch = nullptr; // on while no exchange runs
    bool m_endWatchResumeDue = false;
    bool m_quitSent = false;            // the engine ends the connection as told
    bool m_engineLeftNoticed = false;   // connectionLost() has been called
};
