/*
 * Names under which the options dialog reads and writes its values through PreferencesIF, shared
 * by the code that fills and stores the pages and by the code that sends changed settings to the
 * engine. The text itself is what the store is asked for, so rewording one makes values kept under
 * the old text unreachable.
 */
#pragma once

#include <QString>

#include <array>

// The preference keys of the options dialog's built-in pages.
namespace zel::PreferenceKeys {

inline const QString c_saveStateFrequency = QStringLiteral("Save State Frequency");
// Checked when stored: a changed path that does not exist is replaced by the previous value.
inline const QString c_temporaryDirectory = QStringLiteral("User Temporary Directory");
inline const QString c_style = QStringLiteral("Style");
// An empty family means that no font is stored; size, weight and italic are then not read.
inline const QString c_fontFamily = QStringLiteral("FontFamily");
inline const QString c_fontSize = QStringLiteral("FontSize");
inline const QString c_fontWeight = QStringLiteral("FontWeight");
inline const QString c_fontItalic = QStringLiteral("FontItalic");
inline const QString c_textFontFamily = QStringLiteral("TextFontFamily");
inline const QString c_textFontSize = QStringLiteral("TextFontSize");
inline const QString c_textFontWeight = QStringLiteral("TextFontWeight");
inline const QString c_textFontItalic = QStringLiteral("TextFontItalic");
// Held by a hidden widget of the Appearance page, so it passes through the dialog unchanged.
inline const QString c_selectorToolBar = QStringLiteral("Selector Tool Bar Visibility");
inline const QString c_doubleBuffering = QStringLiteral("Double Buffering");
inline const QString c_unlimitedZoom = QStringLiteral("Viewer Unlimited Zoom");
inline const QString c_pickTolerance = QStringLiteral("Viewer Pick Tolerance");
// These three unit keys are the ones apply() sends to the engine.
inline const QString c_unitsSystem = QStringLiteral("Preferred Units System");
inline const QString c_updateUnits = QStringLiteral("Update Units to Preferred");
inline const QString c_customUnits = QStringLiteral("Custom Units Setting");

// Left, middle, right; then with Shift; then with Ctrl.
inline const std::array<QString, 9> c_mouseButtons = {
    QStringLiteral("Left Button Function"),         QStringLiteral("Middle Button Function"),
    QStringLiteral("Right Button Function"),        QStringLiteral("Shift Left Button Function"),
    QStringLiteral("Shift Middle Button Function"), QStringLiteral("Shift Right Button Function"),
    QStringLiteral("Ctrl Left Button Function"),    QStringLiteral("Ctrl Middle Button Function"),
    QStringLiteral("Ctrl Right Button Function"),
};

} // namespace zel::PreferenceKeys
