#include <zel/SubProcess.h>

#include <zel/ProcessControl.h>
#include <zel/QUserMsg.h>

#include <QCoreApplication>
#include <QPointer>
#include <QTimer>

#include <string>

namespace {

const int c_readSize = 1024; // each read delivers at most c_readSize - 1 bytes
// Bounds one poll's reading, so a child that writes faster than it is read
// cannot hold up the event loop; the rest waits for the next poll.
const int c_maxBytesPerPoll = 4 << 20;

void setError(QString* error, const char* text)
{
    if (error)
        *error = zel::QUserMsg(text);
}

// The length of the part of bytes that ends with a whole UTF-8 character: a
// lead byte at the end whose continuation bytes are missing is left out.
int completeUtf8Length(const QByteArray& bytes)
{
    const int size = bytes.size();
    for (int back = 1; back <= 3 && back <= size; ++back) {
        const auto byte = static_cast<unsigned char>(bytes[size - back]);
        if ((byte & 0xC0) == 0x80)
            continue; // a continuation byte: look further back for its lead
        const int needed = byte >= 0xF0 ? 4 : byte >= 0xE0 ? 3 : byte >= 0xC0 ? 2 : 1;
        return needed > back ? size - back : size;
    }
    return size; // no lead byte among the last three: invalid anyway, decode as it is
}

// Reaps the children of runners destroyed while their child still ran, once
// they end. Lives as long as the application object.
class ChildReaper : public QObject
{
public:
    static void reapWhenEnded(void* process)
    {
        static QPointer<ChildReaper> s_reaper;
        if (!QCoreApplication::instance())
            return; // without an event loop the child is reaped when this process ends
        if (!s_reaper)
            s_reaper = new ChildReaper(QCoreApplication::instance());
        s_reaper->m_children.push_back(process);
        s_reaper->m_poll.start();
    }

private:
    explicit ChildReaper(QObject* parent)
        : QObject(parent)
    {
        m_poll.setInterval(250);
        connect(&m_poll, &QTimer::timeout, this, &ChildReaper::reapEnded);
    }

    void reapEnded()
    {
        int status = 0;
        auto* control = zel::ProcessControl::instance();
        for (auto it = m_children.begin(); it != m_children.end();)
            it = control->hasChildDied(*it, &status) ? m_children.erase(it) : it + 1;
        if (m_children.empty())
            m_poll.stop();
    }

    QTimer m_poll;
    std::vector<void*> m_children;
};

} // namespace

SubProcess::SubProcess(const QString& name)
    : m_name(name)
    , m_pollTimer(new QTimer(this))
{
    connect(m_pollTimer, &QTimer::timeout, this, &SubProcess::checkSubProcess);
}

SubProcess::~SubProcess()
{
    if (m_state != Running)
        return;
    auto* control = zel::ProcessControl::instance();
    control->closePipeToChild(m_readHandle);
    int status = 0;
    if (!control->hasChildDied(m_process, &status))
        ChildReaper::reapWhenEnded(m_process);
}

void SubProcess::setCommandVector(const std::vector<QString>& command)
{
    m_commandVector = command;
}

bool SubProcess::startProcess(QString* error)
{
    if (m_state == Running) {
        setError(error, "Cannot start process, already running.");
        return false;
    }
    if (m_commandVector.empty()) {
        setError(error, "Command vector not set, cannot start process.");
        return false;
    }
    std::vector<std::string> words;
    for (const QString& word : m_commandVector)
        words.push_back(word.toStdString()); // UTF-8
    void* process =
        zel::ProcessControl::instance()->startProcessWithReadHandle(words, m_readHandle, false, std::string());
    m_process = process;
    if (!process) {
        setError(error, "Start process failed.");
        m_state = StartFailed;
        return false;
    }
    m_state = Running;
    m_output.clear();
    m_partialCharacter.clear();
    m_pollTimer->start(m_pollInterval);
    return true;
}

bool SubProcess::isRunning() const
{
    return m_state == Running;
}

int SubProcess::getProcessId() const
{
    return m_state == Running || m_state == Ended ? zel::ProcessControl::processId(m_process) : -1;
}

int SubProcess::getExitStatus() const
{
    return m_state == Ended ? m_exitStatus : 0;
}

QString SubProcess::getProcessOutput() const
{
    return m_output;
}

// The pipe is read before the end test, and once more until it is empty after
// the child is found ended: what the child wrote just before its end is
// delivered, before processDied.
void SubProcess::checkSubProcess()
{
    if (m_state != Running)
        return;
    auto* control = zel::ProcessControl::instance();
    QString text = readPipe(false);
    int status = 0;
    const bool ended = control->hasChildDied(m_process, &status);
    if (ended)
        text += readPipe(true);
    if (!text.isEmpty()) {
        m_output += text;
        emit newOutput(m_name, text);
    }
    if (!ended)
        return;
    m_pollTimer->stop();
    control->closePipeToChild(m_readHandle);
    m_readHandle = -1;
    m_exitStatus = status;
    m_state = Ended;
    emit processDied(m_name, m_exitStatus, getProcessId());
}

QString SubProcess::readPipe(bool childEnded)
{
    auto* control = zel::ProcessControl::instance();
    QByteArray bytes;
    bytes.swap(m_partialCharacter); // a character begun in the last read goes first
    char buffer[c_readSize + 1];
    int got = 0;
    do {
        got = control->readFromPipe(m_readHandle, buffer, c_readSize);
        if (got > 0)
            bytes.append(buffer, got);
    } while ((childEnded ? got > 0 : got == c_readSize - 1) && bytes.size() < c_maxBytesPerPoll);
    // Once the child has ended, a character it never finished is decoded as it is.
    const int complete = childEnded ? bytes.size() : completeUtf8Length(bytes);
    m_partialCharacter = bytes.mid(complete);
    return QString::fromUtf8(bytes.constData(), complete);
}
