/*
 * Sends queued commands to the engine one at a time and prints the engine's state after each
 * update of its object lists. A command goes out only when the engine is idle, and the next waits
 * for such an update. Once the queue is empty, allDone is emitted.
 */
#include "ScriptRunner.h"

#include <zel/RemoteEngineInterface.h>

#include <QRegularExpression>
#include <QTimer>

namespace {
const int c_idlePollMs = 50;

bool isCommandLine(const QString& line)
{
    const QString text = line.trimmed();
    return !text.isEmpty() && !text.startsWith(QLatin1Char('#'));
}
} // namespace

ScriptRunner::ScriptRunner(RemoteEngineInterface* engine, QObject* parent)
    : QObject(parent)
    , m_engine(engine)
{
    connect(m_engine, &RemoteEngineInterface::updateObjectLists, this, &ScriptRunner::objectListsUpdated);
}

// Blank lines part the blocks, and a block of comments alone is dropped: "a", blank, "# b", blank,
// "c" gives "a" and "c", each ending in a newline.
QStringList ScriptRunner::splitBlocks(const QString& script)
{
    QStringList blocks;
    QString block;
    bool hasCommand = false;
    const QStringList lines = script.split(QRegularExpression(QStringLiteral("\\r?\\n")));
    for (const QString& line : lines) {
        if (line.trimmed().isEmpty()) {
            if (hasCommand)
                blocks << block;
            block.clear();
            hasCommand = false;
            continue;
        }
        block += line + QLatin1Char('\n');
        hasCommand = hasCommand || isCommandLine(line);
    }
    // A script that ends without a newline has its last block still open here.
    if (hasCommand)
        blocks << block;
    return blocks;
}

void ScriptRunner::append(const QString& command)
{
    m_commands << command;
    if (m_running)
        return;
    m_running = true;
    sendNextWhenIdle();
}

void ScriptRunner::sendNextWhenIdle()
{
    if (m_commands.isEmpty()) {
        // Cleared before the signal, so a slot that appends a command starts a new run.
        m_running = false;
        emit allDone();
        return;
    }
    if (!m_engine->isIdle()) {
        QTimer::singleShot(c_idlePollMs, this, &ScriptRunner::sendNextWhenIdle);
        return;
    }
    // Set before sending, so an update signalled during the call counts too.
    m_inFlight = true;
    m_engine->sendKSL(m_commands.takeFirst());
}

void ScriptRunner::objectListsUpdated()
{
    printState();
    if (!m_inFlight)
        return; // someone else's command
    m_inFlight = false;
    // Not from inside the engine's signal: the next command starts a new exchange.
    QTimer::singleShot(0, this, &ScriptRunner::sendNextWhenIdle);
}

void ScriptRunner::printState()
{
    if (!m_output)
        return;
    const QString state = m_engine->getObjectExternalKSL(QString());
    std::fprintf(m_output, "=== state %d\n%s=== end\n", ++m_updates, state.toUtf8().constData());
    std::fflush(m_output);
}
