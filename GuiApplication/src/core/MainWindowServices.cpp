/*
 * Holds the registered services object by plain pointer, without owning it. instance() can return
 * null, for callers that can do without a window; required() asserts when nothing is registered.
 */
#include <zel/MainWindowServices.h>

#include <zel/ZELAssert.h>

namespace {
MainWindowServices* s_services = nullptr;
}

MainWindowServices* MainWindowServices::instance()
{
    return s_services;
}

MainWindowServices& MainWindowServices::required()
{
    if (!s_services)
        zel::ZELAssertImpl::assertFail("MainWindowServices::instance()", "GuiApplication/src/MainWindowServices",
                                       __LINE__);
    return *s_services;
}

void MainWindowServices::registerInstance(MainWindowServices* services)
{
    s_services = services;
}

void MainWindowServices::unregisterInstance(MainWindowServices* services)
{
    // An object that has already been replaced may unregister late; the comparison keeps it from
    // removing its successor.
    if (s_services == services)
        s_services = nullptr;
}
