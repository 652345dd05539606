// Round trip of a blocking query through the engine link, beside a raw TCP
// ping-pong of the same frames against the same loopback peer.
#include <zel/RemoteEngineProtocol.h>
#include <zel/Socket.h>
#include <zel/SocketServer.h>
#include <zel/ZELFrame.h>
#include <zel/ZELProtocol.h>

#include <benchmark/benchmark.h>

#include <sys/socket.h>

#include <memory>
#include <thread>

namespace {

// Answers every request at once with "TROK" + "ENOK", as an idle engine does.
class AnsweringPeer
{
public:
    AnsweringPeer()
        : m_thread([this] { run(); })
    {
    }
    ~AnsweringPeer() { m_thread.join(); } // ends when the client closes
    unsigned short port() const { return m_server.port(); }

private:
    // Serves one connection on m_thread until no more data comes or a request has an empty first
    // part; returning lets the destructor's join finish.
    void run()
    {
        zel::ZELProtocol peer(m_server.accept(10000));
        while (peer.socket().hasData(-1)) {
            const auto request = peer.receive();
            if (request.first.empty())
                return;
            peer.send("TROK", "Default,Rainbow");
            peer.send("ENOK", "");
        }
    }

    zel::SocketServer m_server;
    // Declared after m_server because members are built in this order and the thread uses the
    // server as soon as it starts.
    std::thread m_thread;
};

bool readFrame(int fd, std::string& buffer)
{
    char header[zel::ZELFrame::headerSize];
    // MSG_WAITALL waits for the full count, so a shorter result means a closed or failed
    // connection.
    if (::recv(fd, header, sizeof header, MSG_WAITALL) != ssize_t(sizeof header))
        return false;
    const auto decoded = zel::ZELFrame::decodeHeader(header);
    buffer.resize(decoded.payloadSize);
    // An "ENOK" frame has no payload: its header completes it and the second recv is skipped.
    return decoded.payloadSize == 0
           || ::recv(fd, &buffer[0], decoded.payloadSize, MSG_WAITALL) == ssize_t(decoded.payloadSize);
}

void BM_RawPingPong(benchmark::State& state)
{
    // Declared before the socket, so destroyed after it; otherwise the join would wait on a
    // connection still open.
    AnsweringPeer peer;
    std::unique_ptr<zel::Socket> socket(zel::Socket::connectTo("127.0.0.1", peer.port()));
    const std::string request = zel::ZELFrame::encode("QURY", "colour map names");
    std::string reply;
    for (auto _ : state) {
        ::send(socket->descriptor(), request.data(), request.size(), MSG_NOSIGNAL);
        // Each request brings two frames, and one left unread would be taken for the next reply.
        if (!readFrame(socket->descriptor(), reply) || !readFrame(socket->descriptor(), reply))
            state.SkipWithError("peer vanished");
    }
}
BENCHMARK(BM_RawPingPong)->UseRealTime();

void BM_BlockingQuery(benchmark::State& state)
{
    AnsweringPeer peer;
    // Declared after the peer for the same reason as the raw socket.
    auto protocol = std::make_unique<RemoteEngineProtocol>(
        std::make_unique<zel::ZELProtocol>("127.0.0.1", peer.port(), 10));
    for (auto _ : state)
        benchmark::DoNotOptimize(protocol->sendAndBlock("QURY", "colour map names"));
}
BENCHMARK(BM_BlockingQuery)->UseRealTime();

} // namespace

BENCHMARK_MAIN();
