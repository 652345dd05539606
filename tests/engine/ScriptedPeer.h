#pragma once

#include <QStringList>

#include <atomic>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace zel {
class SocketServer;
}

// The engine's side of a loopback connection, played from a script on its own
// thread (the library blocks its thread while it waits for a reply).
// Script lines: ">CODE" waits for a message with that code, "<CODE payload"
// sends one, "gate" waits for openGate(), "close" closes the connection,
// "header CODE LENGTH" sends a bare frame header as given (the code's four
// bytes unchecked, the length announced but never sent), for broken frames;
// "raw TEXT" sends the text's bytes alone (part of a frame); "hold MS" keeps
// the connection open until the library closes it, and fails (and closes)
// when it has not done so within MS; "trickle CODE LENGTH PIECES MS" sends
// a frame of LENGTH bytes of filler() in PIECES pieces, one every MS, for
// a reply that arrives slowly.
// Every message received is recorded as "CODE" or "CODE payload".
// When a message differs from the script, the peer closes the connection (the
// library sees it go, rather than waiting for a reply that never comes). A peer
// that ends before its script is done, or after such a failure, fails the
// running test when it is destroyed.
class ScriptedPeer
{
public:
    explicit ScriptedPeer(const QStringList& script);
    ~ScriptedPeer();

    unsigned short port() const;
    void openGate();
    QStringList received() const;
    bool waitUntilReceived(int count, int timeoutMs = 5000) const; // processes no events
    bool scriptDone() const { return m_done; }
    QString failure() const;
    // Empty when the whole script ran as written; else what went wrong and what was received.
    QString verdict() const;
    // The payload of a "trickle" line.
    static std::string filler(std::size_t size);

private:
    void run();
    bool runStep(class ZELPeerConnection& connection, const QString& line);
    bool hold(ZELPeerConnection& connection, int timeoutMs);
    bool trickle(ZELPeerConnection& connection, const QStringList& words);
    bool pauseUnlessStopped(int ms); // false when the peer is being stopped
    void record(const std::string& code, const std::string& payload);

    QStringList m_script;
    std::unique_ptr<zel::SocketServer> m_server;
    mutable std::mutex m_mutex;
    mutable std::condition_variable m_changed;
    QStringList m_received;
    QString m_failure;
    int m_gatesOpened = 0;
    int m_step = 0; // the script line being run
    bool m_connected = false;
    std::atomic<bool> m_done{false};
    std::atomic<bool> m_stop{false};
    std::thread m_thread;
};
