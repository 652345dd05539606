#pragma once

#include <zel/ZELGuiApplicationExport.h>

#include <QString>

#include <functional>

namespace zel::detail {

// Where dialogs send a request for a help topic. The main window installs
// itself here; until one does, requests go nowhere.
using HelpRequestHandler = std::function<void(const QString& topic, const QString& section)>;

ZELGUIAPPLICATION_EXPORT void setHelpRequestHandler(HelpRequestHandler handler);
ZELGUIAPPLICATION_EXPORT void requestHelp(const QString& topic, const QString& section);

} // namespace zel::detail
