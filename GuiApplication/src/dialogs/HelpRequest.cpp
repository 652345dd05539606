/*
 * Keeps one process-wide handler and passes help requests to it; installing an empty function
 * makes requests go nowhere again.
 */
#include "dialogs/HelpRequest.h"

namespace zel::detail {

namespace {
HelpRequestHandler& handler()
{
    static HelpRequestHandler s_handler;
    return s_handler;
}
} // namespace

void setHelpRequestHandler(HelpRequestHandler newHandler)
{
    handler() = std::move(newHandler);
}

void requestHelp(const QString& topic, const QString& section)
{
    if (handler())
        handler()(topic, section);
}

} // namespace zel::detail
