#pragma once

// Settings the application fills before the status-bar progress widget is
// created; each value is read only when its flag is set.
struct ProgressBarCustomisation
{
    bool useBarWidth = false;
    bool useLabelWidth = false;
    bool useScale = false;
    int barWidth = 0;    // pixels; negative leaves the bar without a fixed width
    int labelWidth = 0;  // in ZELFontMetrics characters; negative leaves the label free
    float scale = 1.0f;  // bar units per percent
};
