#pragma once

#include <zel/ZELGuiApplicationExport.h>

#include <QString>

class QPoint;
class QRect;

// Answers the tool tip of a watched widget at the moment it is wanted.
class ZELGUIAPPLICATION_EXPORT DynamicToolTipSource
{
public:
    virtual ~DynamicToolTipSource() = default;

    // The tip at position (widget coordinates); validArea receives the part of
    // the widget within which the tip stays valid.
    virtual QString getToolTip(const QPoint& position, QRect& validArea) = 0;
};
