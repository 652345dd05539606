#pragma once

#include <zel/ZELGuiApplicationExport.h>

// Whether the model asks for values given with units to be shown in the
// preferred units of their quantity type: "/UNIT SYSTEM" exists and its
// "Update Units to Preferred" reads true. Asks the engine interface each call.
ZELGUIAPPLICATION_EXPORT bool isUpdateUnitsToPreferred();
