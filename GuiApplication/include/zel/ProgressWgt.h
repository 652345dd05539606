#pragma once

#include <zel/ZELGuiApplicationExport.h>

#include <QString>
#include <QWidget>

class QLabel;
class QProgressBar;
class QToolButton;
struct ProgressBarCustomisation;

// The status bar's progress display: a text, a progress bar and an optional
// interrupt button, packed at the right end of the space it gets.
class ZELGUIAPPLICATION_EXPORT ProgressWgt : public QWidget
{
    Q_OBJECT

public:
    explicit ProgressWgt(QWidget* parent = nullptr, const ProgressBarCustomisation* customisation = nullptr,
                         const char* name = nullptr);

    virtual void setProgress(int percent, const QString& text);
    virtual void resetProgress();
    virtual void setBusy(const QString& text); // the bar's busy indicator
    virtual void tickIfBusy();                 // advances the busy indicator by 5

    // Creates the button on the first call; returns its object name.
    QString enableInterruptButton();

    void setLabelWidth(int characters); // negative values change nothing
    void setBarWidth(int pixels);
    void setExtensionWidth(int pixels);

Q_SIGNALS:
    void interruptRequested();

private:
    void setInterruptButtonVisibility(bool visible);
    void applyCustomisation(const ProgressBarCustomisation* customisation);

    QLabel* m_label;
    QProgressBar* m_bar;
    QWidget* m_extension; // holds the interrupt button
    QToolButton* m_interruptButton = nullptr;
    float m_scale = 1.0f;
};
