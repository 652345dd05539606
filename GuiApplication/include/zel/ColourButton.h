#pragma once

#include <zel/ZELGuiApplicationExport.h>

#include <QFrame>
#include <QString>

// A framed colour swatch that steps through ten common colours when clicked
// or when Space, Up or Down is pressed on it. A colour shown that is none of
// them is held as a custom colour and takes its turn in the cycle after the
// last preset. Colours are texts of red, green and blue from 0 to 1 joined
// with ", ".
class ZELGUIAPPLICATION_EXPORT ColourButton : public QFrame
{
    Q_OBJECT

public:
    explicit ColourButton(QWidget* parent = nullptr, const char* name = nullptr);
    ~ColourButton() override;

    static const QStringList& presetColours();

    // One step of the cycle; emits colourChange with the colour it makes current.
    void doNext();
    void doPrevious();
    // Shows a colour. A text with fewer than three components changes nothing.
    // emptyCustomOnMatch: a colour that is one of the presets drops the held custom colour.
    void setColour(const QString& rgb, bool emptyCustomOnMatch);

    QString customColour() const { return m_custom; }

Q_SIGNALS:
    void colourChange(const QString& p_rgb);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    int m_position = 0;        // index of the current preset
    bool m_customShown = true; // the swatch stands on the custom colour, not on a preset
    QString m_custom;          // empty: no custom colour takes part in the cycle
};
