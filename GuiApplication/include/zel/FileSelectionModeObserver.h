#pragma once

#include <zel/ZELGuiApplicationExport.h>

#include <QObject>

// Keeps the file dialog in step with its two remote options; the options'
// controls connect their modeChanged(int) to these slots.
class ZELGUIAPPLICATION_EXPORT FileSelectionModeObserver : public QObject
{
    Q_OBJECT

public Q_SLOTS:
    virtual void setRemoteMode(int p_useRemoteMode) = 0; // the remote-path box's check state
    virtual void setMappingMode(int p_useMappedMode) = 0; // the mapping box's check state
};
