#pragma once

#include <zel/ZELGuiApplicationExport.h>

#include <QToolButton>

// A tool button with a collapsed/expanded state that each click flips.
class ZELGUIAPPLICATION_EXPORT SimpleRollButtonToggle : public QToolButton
{
    Q_OBJECT

public:
    explicit SimpleRollButtonToggle(QWidget* parent = nullptr);
    ~SimpleRollButtonToggle() override;

    bool isCollapsed() const { return m_collapsed; }
    void setCollapsed(bool collapsed); // emits the matching signal

Q_SIGNALS:
    void collapsed();
    void expanded();

private Q_SLOTS:
    void toggleRollButton();

private:
    bool m_collapsed = false;
};
