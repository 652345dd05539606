/*
 * Joins the project host's messages to the main window. Incoming messages are counted and passed
 * to the base class; a task from the host is matched by name and becomes one call on the window,
 * while a task for the host is sent as a single command. The window is held by plain pointer and
 * must outlive its use here.
 */
#include "DemoHostLink.h"

#include <zel/AppWindowBase.h>
#include <zel/QXConstants.h>
#include <zel/StringUtilities.h>

#include <cstdio>

DemoHostLink::DemoHostLink(AppWindowBase* window)
    : zel::ZELHolvaneInterface(window)
    , m_window(window)
{
}

std::pair<std::string, bool> DemoHostLink::handleMessage(std::pair<std::string, std::string> message)
{
    // Counted before the handling, so a message that turns out badly is included.
    ++m_handled;
    return zel::ZELHolvaneInterface::handleMessage(std::move(message));
}

void DemoHostLink::Tarvo2External_PerformTask(const std::string& task, const std::string& arguments)
{
    sendQXCommand(zel::qx::codePTSK, task + "," + arguments);
}

void DemoHostLink::External2Tarvo_PerformTask(const std::string& task, const std::string& arguments)
{
    namespace qx = zel::qx;
    if (task == qx::taskLoadFile) { // "file,type,options"
        // Split twice, one field at a time: "a.def,Def,x" gives the file "a.def" and the rest
        // "Def,x", then the type "Def" and the options "x".
        const auto [file, rest] = zel::StringUtilities::splitString(arguments);
        const auto [type, options] = zel::StringUtilities::splitString(rest);
        m_window->loadFile(file, type, options);
    } else if (task == qx::taskNewSession || task == qx::taskNewPreSession) {
        m_window->newSession(arguments);
    } else if (task == qx::taskPlayPreSession) {
        m_window->playSession(arguments);
    } else if (task == qx::taskDefineSolverRun) {
        m_window->defineRun(arguments);
    } else if (task == qx::taskMonitorRunInSolverManager) {
        m_window->externalMonitorRun(arguments);
    } else if (task == qx::taskSetTarvoPreMode) {
        m_window->setUserMode(arguments);
    } else {
        // An unknown task is only reported. The flush brings the line out at once even when the
        // output goes to a pipe or file, where it would otherwise wait in the buffer.
        std::printf("host: task \"%s\" is not the demo's\n", task.c_str());
        std::fflush(stdout);
    }
}
