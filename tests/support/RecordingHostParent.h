/*
 * Turns the calls of the host interface into text that a test can compare. The overrides that
 * carry a command format it with its arguments and hand it to record(), which appends it to one
 * list in order of arrival. Log messages go to a list of their own, so their order relative to the
 * commands is not kept.
 */
#pragma once

#include <zel/AppWinCommIntf.h>

#include <QString>
#include <QStringList>

// Stands in for the main window where the host link drives it: records each
// call as one line ("saveFiles |true") and each host-traffic log line.
class RecordingHostParent : public zel::AppWinCommIntf
{
public:
    void resizeWindow(int width, int height) override { record(QStringLiteral("resizeWindow %1x%2").arg(width).arg(height)); }
    void sendQuit() override { record(QStringLiteral("sendQuit")); }
    void showApp(bool show) override { record(QStringLiteral("showApp ") + flag(show)); }
    void newSession(const std::string& name) override { record("newSession " + name); }
    void playSession(const std::string& session) override { record("playSession " + session); }
    // Empty arguments keep their separators: file "a.txt", type "text" and no options give
    // "loadFile a.txt|text|".
    void loadFile(const std::string& file, const std::string& type, const std::string& options) override
    {
        record("loadFile " + file + "|" + type + "|" + options);
    }
    void saveFiles(const std::string& name, bool query) override { record(QString::fromStdString("saveFiles " + name + "|") + flag(query)); }
    void setPreferences(const std::string& lines) override { record("setPreferences " + lines); }
    void externalFileChange(const std::string& file, const std::string& type) override
    {
        record("externalFileChange " + file + "|" + type);
    }
    void defineRun(const std::string& run) override { record("defineRun " + run); }
    void externalMonitorRun(const std::string& run) override { record("externalMonitorRun " + run); }
    void setUserMode(const std::string& mode) override { record("setUserMode " + mode); }
    void setSavePending(bool pending) override { record(QStringLiteral("setSavePending ") + flag(pending)); }
    // The query leaves no line in calls; it returns what needsSave holds at that moment, false
    // until a test changes it.
    bool doesNeedSave() override { return needsSave; }
    void createProcessInstructionFile(const std::string& file) override { record("createProcessInstructionFile " + file); }
    void setWindowTitlePrefix(const std::string& prefix) override { record("setWindowTitlePrefix " + prefix); }
    void addMsg(const std::string& message) override { log << QString::fromStdString(message); }

    // The text is decoded as UTF-8, so bytes that are not valid UTF-8 do not come through
    // unchanged.
    void record(const std::string& line) { calls << QString::fromStdString(line); }
    void record(const QString& line) { calls << line; }

    bool needsSave = false;
    QStringList calls;
    QStringList log;

private:
    static QString flag(bool value) { return value ? QStringLiteral("true") : QStringLiteral("false"); }
};
