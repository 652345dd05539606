#pragma once

#include <zel/ZELHolvaneInterface.h>

class AppWindowBase;

// The demo's end of the exchange with the project host: the host's tasks
// reach the main window's hooks, and the demo's own tasks go to the host as
// "task,arguments".
class DemoHostLink : public zel::ZELHolvaneInterface
{
public:
    explicit DemoHostLink(AppWindowBase* window);

    std::pair<std::string, bool> handleMessage(std::pair<std::string, std::string> message) override;
    void Tarvo2External_PerformTask(const std::string& task, const std::string& arguments) override;
    void External2Tarvo_PerformTask(const std::string& task, const std::string& arguments) override;

    int messagesHandled() const { return m_handled; }

private:
    AppWindowBase* m_window;
    int m_handled = 0;
};
