#pragma once

namespace zel::leakcheck {

// Qt 5 forgets the platform's screens when the application object goes,
// without deleting them. Call once a QGuiApplication exists: its screens, and
// any added later, stay where the leak check looks for pointers, so they show
// as what they are, objects that last until exit. Without a QGuiApplication
// it does nothing.
void keepPlatformScreens();

} // namespace zel::leakcheck
