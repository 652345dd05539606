#pragma once

#include <zel/ZELGuiApplicationExport.h>

#include <QWidget>

// A box whose width is a number of "characters" (ZELFontMetrics::maxWidth) of
// its own font, so that columns of labels and editors line up whatever the
// font. Every widget created inside it fills its horizontal layout.
class ZELGUIAPPLICATION_EXPORT FixedWidthBox : public QWidget
{
    Q_OBJECT

public:
    explicit FixedWidthBox(QWidget* parent = nullptr, const char* name = nullptr);
    ~FixedWidthBox() override;

    // n > 0 fixes the width at n characters; 0 frees it (0 to 32767); a negative n is kept
    // but fixes nothing.
    void setCharWidth(int chars);
    int charWidth() const { return m_charWidth; }

protected:
    void childEvent(QChildEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void updateWidth();

    int m_charWidth = -1; // -1: no width fixed
};
