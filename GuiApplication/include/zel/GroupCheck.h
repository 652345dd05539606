#pragma once

#include <zel/SimpleCheckBoxToggle.h>
#include <zel/ZELGuiApplicationExport.h>

// The check box drawn over the start of a parameter group's title: sized to
// its text, placed where the title begins, in the style's title colour.
class ZELGUIAPPLICATION_EXPORT GroupCheck : public SimpleCheckBoxToggle
{
    Q_OBJECT

public:
    explicit GroupCheck(QWidget* parent = nullptr);
    ~GroupCheck() override;

    void setLabel(const QString& text);

protected:
    void changeEvent(QEvent* event) override;

private:
    void updateSize();

    int m_halfSpace = 0; // half a space of the font, rounded up
};
