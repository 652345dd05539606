#pragma once

#include <zel/MainWindowServices.h>

#include <QStringList>

// Stands in for the main window where the engine link, the rows or the message
// handler ask it for something: it registers itself and records each request.
class RecordingWindowServices : public MainWindowServices
{
public:
    explicit RecordingWindowServices(bool externalComms = false) : m_externalComms(externalComms)
    {
        registerInstance(this);
    }
    RecordingWindowServices(const RecordingWindowServices&) = delete;
    RecordingWindowServices& operator=(const RecordingWindowServices&) = delete;
    virtual ~RecordingWindowServices() { unregisterInstance(this); }

    void setProgress(int percent, const QString& text) override
    {
        m_percent = percent;
        m_progressText = text;
        m_progressShown = true;
    }
    void resetProgress() override { m_progressShown = false; }
    void showStatusMessage(const QString& text, int) override { statusMessages << text; }
    void quitApplication() override { ++quits; }
    bool hasExternalComms() const override { return m_externalComms; }
    PickHandlerIF* getPickHandler() const override { return pickHandler; }
    void showHelp(const QString& topic, const QString& section) override { helpRequests << topic + '#' + section; }

    int percent() const { return m_percent; } // -1 before any progress
    bool progressShown() const { return m_progressShown; }
    QString progressText() const { return m_progressText; }

    int quits = 0;
    QStringList statusMessages;
    QStringList helpRequests; // topic#section
    PickHandlerIF* pickHandler = nullptr;

private:
    bool m_externalComms;
    int m_percent = -1;
    QString m_progressText;
    bool m_progressShown = false;
};
