/*
 * Shows help topics by running a separate Java help server and sending it one-line text commands.
 * A request without a connection starts the child, reads the port it prints, and connects to that
 * port on the local host. m_connection tells the methods whether a server can be used. When a send
 * fails, connection and child are both dropped, so a later request begins afresh; an orderly close
 * asks the server to quit and gives it time to end.
 */
#include <zel/BoolFromEnvironment.h>
#include <zel/Error.h>
#include <zel/HelpLink.h>
#include <zel/JavaHelpServer.h>
#include <zel/MessageHandler.h>
#include <zel/QUserMsg.h>
#include <zel/Socket.h>
#include <zel/SocketError.h>

#include "help/HelpServerPort.h"
#include "help/HelpServerProcess.h"

#include <QWidget>

#include <cstdlib>
#include <iostream>
#include <vector>

using zel::detail::HelpServerProcess;

namespace {

zel::BoolFromEnvironment s_debugHelp("ZEL_DEBUG_HELP");
const std::string s_classPathSuffix = "\\..\\..";
const int s_portTimeoutMs = 30000; // a server that never announces a port must not freeze the application

std::string environmentText(const char* name, const std::string& fallback = std::string())
{
    // The fallback serves only an unset variable; one set to an empty text yields that empty text.
    const char* value = std::getenv(name);
    return value ? std::string(value) : fallback;
}

// A topic or section is one line of the command: line breaks become blanks.
std::string oneLine(const QString& text)
{
    std::string bytes = text.toStdString();
    for (char& c : bytes) {
        if (c == '\n' || c == '\r')
            c = ' ';
    }
    return bytes;
}

void reportHelpError(const QStringList& lines)
{
    MessageHandler::instance()->displayMessage(lines, QStringLiteral("WARNING"), QStringLiteral("Help Error"));
}

} // namespace

// Finds the prefix of regular help commands by an exact, case-sensitive match. An unknown name
// ends the whole process, so the constructor that calls this never goes on without a token.
std::string helpTokenForApplication(const QString& applicationName)
{
    static const std::vector<std::pair<const char*, const char*>> table = {
        {"Tarvo-Launch", "TARVO"}, {"Tarvo-Pre", "TARVOPRE"}, {"Kestrun", "TARVOSM"}, {"Pellar", "PELLAR"},
        {"FW-Launch", "TARVOFW"},  {"Fenwarp", "TARVOFW"},    {"Dextrel", "TARVO"},   {"Quivarin", "TARVO"},
    };
    for (const auto& entry : table) {
        if (applicationName == QLatin1String(entry.first))
            return entry.second;
    }
    std::cerr << "GUI: FATAL: JavaHelpServer does not recognize " << applicationName.toStdString()
              << " as valid ZEL application." << std::endl
              << "Terminating..." << std::endl;
    std::exit(-1);
}

JavaHelpServer::JavaHelpServer(const QString& applicationName)
    : m_helpRoot(environmentText("TARVO_HELP_DIR"))
    , m_language(environmentText("MRV_LOCALE120", "en-us"))
    , m_runtime(environmentText("TARVO5JAVA"))
    , m_token(helpTokenForApplication(applicationName))
{
    // Being set is enough for this variable to win over TARVO_HELP_DIR, even with an empty value.
    if (std::getenv("ZEL_TEST_HELP_DIR"))
        m_helpRoot = environmentText("ZEL_TEST_HELP_DIR");
    if (s_debugHelp) {
        std::cout << "QX Helproot=" << m_helpRoot << s_classPathSuffix << ", Language=" << m_language << std::endl
                  << "Java executable=" << m_runtime << std::endl;
    }
}

JavaHelpServer::~JavaHelpServer()
{
    closeHelp();
}

void JavaHelpServer::openHelp()
{
    if (m_runtime.empty())
        std::cerr << "TARVO5JAVA has not been set to the path of the java executable.\n";
    // An existing connection is taken as good without asking the server; a server that has died
    // shows up only when sendCmd fails.
    if (m_connection || m_runtime.empty())
        return;
    if (!startServer())
        return;
    connectToServer();
    // startServer has succeeded here, so m_process is set. A child that cannot be reached is
    // stopped rather than left running.
    if (!m_connection)
        m_process->stop();
}

bool JavaHelpServer::startServer()
{
    // Each element reaches the child as one argument, so blanks in a path need no quoting. The
    // debug line below joins them with blanks and is for reading only.
    const std::vector<std::string> arguments = {
        m_runtime, "-cp", m_helpRoot + s_classPathSuffix, "Launcher", "-lang", m_language,
    };
    if (s_debugHelp) {
        std::string line;
        for (const std::string& argument : arguments)
            line += (line.empty() ? "" : " ") + argument;
        std::cout << "QX Helpserver command line = \"" << line << "\"" << std::endl;
    }
    // Assigning a new object destroys the previous one, whose destructor stops its child.
    m_process = std::make_unique<HelpServerProcess>();
    if (!m_process->start(arguments)) {
        reportHelpError({zel::QUserMsg("Quillex help server was not successfully started.")});
        return false;
    }
    // A silent server and one that prints something else end alike: a time-out gives an empty
    // text, which the parser refuses as it would a word. An output of "50123\n" gives port 50123.
    const std::optional<std::uint16_t> port = zel::detail::parseHelpServerPort(m_process->readOnce(20, s_portTimeoutMs));
    if (!port) {
        m_process->stop(); // no usable port: the server is of no use and must not linger
        return false;
    }
    m_port = *port;
    if (s_debugHelp)
        std::cout << "QX Helpserver port number=" << m_port << std::endl;
    return true;
}

void JavaHelpServer::connectToServer()
{
    try {
        // The pointer takes ownership of the returned socket. A failure becomes a message to the
        // user, and openHelp learns of it by finding m_connection empty.
        m_connection.reset(zel::Socket::connectWithRetry(zel::Socket::localHostName(), m_port, 5));
    } catch (const zel::socketError& error) {
        reportHelpError({zel::QUserMsg("Error connecting to Quillex help server: "), QString::fromStdString(error.text())});
        m_connection.reset();
    }
}

void JavaHelpServer::closeHelp()
{
    // Without a connection there is no child to end either, since openHelp and sendCmd stop it
    // when they have none.
    if (!m_connection)
        return;
    if (s_debugHelp)
        std::cout << "Disconnecting from QX helpServer" << std::endl;
    try {
        // The command must go out before the socket is dropped; only then does finish wait up to a
        // second for the child to end by itself.
        sendBytes("QUIT\n");
    } catch (const zel::socketError&) {
        // The server has gone already; nothing is left to tell it.
    }
    m_connection.reset();
    if (m_process)
        m_process->finish(1000);
}

void JavaHelpServer::showHelp(const QString& topic, const QString& section, HelpType type)
{
    if (s_debugHelp) {
        const char* kind = type == PdfHelp ? "PDF" : type == HostHelp ? "QX" : "regular";
        std::cout << "Displaying " << kind << " help for topic=" << topic.toStdString()
                  << ", section=" << section.toStdString() << std::endl;
    }
    // Starts the server only if there is no connection yet; errors have been reported by the time
    // this returns.
    openHelp();
    if (!m_connection)
        return;

    std::string command;
    // Builds one line from prefix, topic and optional section: regular help with the token PELLAR,
    // topic "intro" and section "s2" gives "PELLAR:intro#s2" and a line feed.
    switch (type) {
    case PdfHelp: command = "HOLVANE:/pdf/"; break;
    case HostHelp: command = "QX2:file:"; break;
    case RegularHelp: command = m_token + ":"; break;
    default: return;
    }
    command += oneLine(topic);
    if (!section.isEmpty())
        command += "#" + oneLine(section);
    command += "\n";
    if (s_debugHelp)
        std::cout << "Help server command: " << command << " Length=" << command.size() << std::endl;
    sendCmd(command);
}

void JavaHelpServer::showHelp(QWidget* widget)
{
    const QString id = getTopicForWidget(widget);
    if (!id.isEmpty())
        showHelp(id, QString(), RegularHelp);
}

QString JavaHelpServer::getTopicForWidget(QWidget* widget)
{
    if (s_debugHelp && widget)
        std::cout << "Help requested for widget '" << widget->objectName().toStdString() << "'" << std::endl;
    // Climbs from the widget towards its window, so the innermost help id wins. A link with an
    // empty id does not end the search; its parents are asked next.
    for (QWidget* current = widget; current; current = current->parentWidget()) {
        const auto* link = dynamic_cast<const HelpLink*>(current);
        if (!link)
            continue;
        const QString id = link->getHelpId();
        if (id.isEmpty())
            continue;
        if (s_debugHelp) {
            std::cout << "  Found helpId '" << id.toStdString() << "' on widget '"
                      << current->objectName().toStdString() << "'" << std::endl;
        }
        return id;
    }
    if (s_debugHelp)
        std::cout << "  No help link found in widget tree" << std::endl;
    return QString();
}

void JavaHelpServer::sendCmd(const std::string& command)
{
    try {
        sendBytes(command);
    } catch (const zel::socketError&) {
        // The failed command is not sent again; the user has to repeat the request. The connection
        // must be cleared, or openHelp would return early and keep using the broken one.
        reportHelpError({zel::QUserMsg("Connection to Holvane help server has been lost.\nPlease try again.")});
        m_connection.reset();
        if (m_process)
            m_process->stop(); // the next request starts a fresh server
    }
}

void JavaHelpServer::sendBytes(const std::string& bytes)
{
    // Callers must have checked m_connection. Errors pass through because closeHelp ignores them
    // while sendCmd reports them.
    m_connection->sendAll(bytes.data(), bytes.size());
}
