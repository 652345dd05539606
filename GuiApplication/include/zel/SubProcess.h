#pragma once

#include <zel/ZELGuiApplicationExport.h>

#include <QByteArray>
#include <QObject>
#include <QString>

#include <vector>

class QTimer;

// Runs one external program in the background and reports, as signals, each
// piece of output it writes (standard output and standard error, decoded as
// UTF-8) and its end with its exit status. The child is polled every 250 ms on
// the caller's thread; nothing blocks. The name tags every signal, so one
// receiver can serve several runners.
class ZELGUIAPPLICATION_EXPORT SubProcess : public QObject
{
    Q_OBJECT

public:
    explicit SubProcess(const QString& name = QString());
    // A child still running is neither killed nor waited for: its pipe is
    // closed and it is reaped once it ends.
    ~SubProcess() override;

    // The program (looked up on PATH, never run through a shell) and its arguments.
    void setCommandVector(const std::vector<QString>& command);
    // False, with a message in *error when error is not null, when the runner
    // is running already, has no command or the program could not be started.
    bool startProcess(QString* error);

    bool isRunning() const;
    // The child's process id once started (also after its end); -1 before.
    int getProcessId() const;
    // 128 plus the signal number for a child killed by a signal; 0 until the end.
    int getExitStatus() const;
    // Everything the child wrote since the last successful start.
    QString getProcessOutput() const;

Q_SIGNALS:
    // After the last newOutput of the run.
    void processDied(const QString& p_name, int p_status, int p_id);
    // At most once per poll, with all the text that arrived since the last one.
    void newOutput(const QString& p_name, const QString& p_output);

private Q_SLOTS:
    void checkSubProcess();

private:
    enum State { NeverStarted = 0, StartFailed = 1, Running = 2, Ended = 3 };

    // Reads what waits in the pipe. Until the child has ended, reading stops
    // at the first read that is not full, as more may still be on its way.
    QString readPipe(bool childEnded);

    QString m_name;
    int m_state = NeverStarted;
    void* m_process = nullptr;
    int m_exitStatus = 0;
    int m_readHandle = -1;
    std::vector<QString> m_commandVector;
    int m_pollInterval = 250; // ms
    QTimer* m_pollTimer;
    QString m_output;
    QByteArray m_partialCharacter; // the start of a UTF-8 sequence whose end has not been read yet
};
