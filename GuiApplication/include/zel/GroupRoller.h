#pragma once

#include <zel/SimpleRollButtonToggle.h>
#include <zel/ZELGuiApplicationExport.h>

// The roll button at the right end of a parameter group's title line: a small
// framed minus while expanded, a plus while collapsed.
class ZELGUIAPPLICATION_EXPORT GroupRoller : public SimpleRollButtonToggle
{
    Q_OBJECT

public:
    explicit GroupRoller(QWidget* parent = nullptr);
    ~GroupRoller() override;

    void updatePos(); // to the parent's right end, centred on the title line

protected:
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;
};
