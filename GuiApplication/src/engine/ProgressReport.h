#pragma once

#include <QString>

#include <string>

#include <zel/ZELGuiApplicationExport.h>

namespace zel {

// One progress report of the engine, "Progress = fraction,text|animation,
// Prediction = flag...". Numbers are read in the C locale whatever the
// user's locale is.
struct ZELGUIAPPLICATION_TEST_EXPORT ProgressReport
{
    bool empty = true;      // nothing after "Progress = ": the report changes nothing
    double fraction = 0.0;  // 0 to 1
    int percent = 0;        // fraction x 100, truncated, within 0..100
    QString text;           // between the first "," and the first "|"
    QString animation;      // after the first "|", up to ", Prediction = "
    bool predictionActive = false;
    double increment = 0.0; // fraction added over the prediction's duration
    double duration = 0.0;  // seconds

    static ProgressReport parse(const std::string& payload); // UTF-8
};

// A percentage as the progress bar takes it: truncated, and within 0..100
// whatever the engine reported (0 for no number at all).
ZELGUIAPPLICATION_TEST_EXPORT int clampPercent(double percent);

// Reads the number at the start of a text as atof does (leading blanks, then
// the longest number; 0 when there is none), but always in the C locale.
// length receives the number of characters read, blanks included (0 for none).
ZELGUIAPPLICATION_TEST_EXPORT double leadingNumber(QStringView text, int* length = nullptr);

} // namespace zel
