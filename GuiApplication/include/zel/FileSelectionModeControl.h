#pragma once

#include <zel/ZELGuiApplicationExport.h>

#include <QObject>

class QAbstractButton;

namespace zel {

// One option of the file dialog's remote extension: a check box that tells
// an observer (a FileSelectionModeObserver) when it changes.
class ZELGUIAPPLICATION_EXPORT FileSelectionModeControl
{
public:
    virtual ~FileSelectionModeControl() = default;

    virtual bool isSelected() const = 0; // false once the box is gone
    virtual void connectObserver(QObject* observer) = 0;
    virtual QAbstractButton* getWidget() const = 0;
};

} // namespace zel

Q_DECLARE_INTERFACE(zel::FileSelectionModeControl, "zel::FileSelectionModeControl")
