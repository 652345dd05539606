#pragma once

#include <zel/NonCopyable.h>
#include <zel/ZELGuiApplicationExport.h>

#include <QString>

#include <cstdint>
#include <memory>
#include <string>

class QWidget;

namespace zel {
class Socket;
namespace detail {
class HelpServerProcess;
}
} // namespace zel

// The help token of an application name; a name outside the help table ends
// the process with a fatal message.
ZELGUIAPPLICATION_EXPORT std::string helpTokenForApplication(const QString& applicationName);

// Client of the help-server process: starts the server on the first request,
// reads its port from its output and sends it one text line per help topic.
class ZELGUIAPPLICATION_EXPORT JavaHelpServer : zel::NonCopyable
{
public:
    enum HelpType : int { PdfHelp = 0, HostHelp = 1, RegularHelp = 2 };

    explicit JavaHelpServer(const QString& applicationName);
    virtual ~JavaHelpServer();

    void openHelp();
    void closeHelp(); // tells the server to quit
    void showHelp(const QString& topic, const QString& section, HelpType type);
    void showHelp(QWidget* widget); // the help id of the widget or its nearest ancestor

    bool isConnected() const { return m_connection != nullptr; }

private:
    QString getTopicForWidget(QWidget* widget);
    void sendCmd(const std::string& command);
    void sendBytes(const std::string& bytes);
    bool startServer();
    void connectToServer();

    std::string m_helpRoot;
    std::string m_language;
    std::string m_runtime;
    std::uint16_t m_port = 0;
    std::unique_ptr<zel::Socket> m_connection;
    std::string m_token;
    std::unique_ptr<zel::detail::HelpServerProcess> m_process; // the server started last
};
