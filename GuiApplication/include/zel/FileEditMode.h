#pragma once

#include <zel/ZELGuiApplicationExport.h>

#include <QString>

namespace zel {

// The file dialog's file-name field as the remote options drive it.
class ZELGUIAPPLICATION_EXPORT FileEditMode
{
public:
    virtual ~FileEditMode() = default;

    // The engine's working directory, which remote editing starts from.
    virtual void setRemoteRoot(const QString& root) = 0;
    // On: the user types a path on the engine's machine, without local completion.
    virtual void setRemoteEditing(bool on) = 0;
};

} // namespace zel
