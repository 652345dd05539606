#pragma once

#include <QString>

#include <functional>

#include <zel/ZELGuiApplicationExport.h>

// What the hardcopy editor needs of the main window and the configuration
// store: each registers its source while it exists, so that the editor also
// works without them (without a window, no case name; without a store, no
// application name and no save directory).
namespace zel::HardcopyDefaults {

using NameSource = std::function<QString()>;
using DirSource = std::function<QString(const QString& fileType)>;

ZELGUIAPPLICATION_TEST_EXPORT void setCaseNameSource(NameSource caseName); // the main window; empty function: none
ZELGUIAPPLICATION_TEST_EXPORT void setStoreSources(NameSource appName,
                                                   DirSource saveDir); // the store; empty functions: none

// The case name when there is one, else the application name; empty without either.
ZELGUIAPPLICATION_TEST_EXPORT QString defaultBaseName();
ZELGUIAPPLICATION_TEST_EXPORT QString saveFileDefaultDir(const QString& fileType); // empty without a store

} // namespace zel::HardcopyDefaults
