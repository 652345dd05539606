#pragma once

#include <QString>
#include <QStringList>

#include <vector>

namespace zel::engine {

// One scripted step of the engine.
struct ScenarioStep
{
    enum class Kind {
        Wait,      // text = milliseconds
        WaitFor,   // text = a file: nothing until it exists
        Progress,  // text = what follows "Progress = " in the report
        Host,      // text = "CODE,fields" sent inside "GUI QX CMD,..."
        Error,     // text = the command's "ENER" payload
        Lock,      // lone "RQLK", then wait for "LKGR"
        Unlock,    // "RLLK" answer to the outstanding "GPRG"
        Exit,      // text = "RDYX" payload
        Crash,     // text = "ENXX" payload
        StateFile, // text = "ENXD" payload (the state file)
        Send,      // text = "CODE payload": a message sent at once, answering nothing
        Bytes,     // text = the bytes sent at once, as they are (from hex digits)
    };
    Kind kind;
    QString text;
    int ms = 0; // Wait only

    bool operator==(const ScenarioStep& o) const { return kind == o.kind && text == o.text && ms == o.ms; }
};

// Steps run when a command text contains a phrase, or after a request.
struct ScenarioRule
{
    enum class Trigger { Ksl, After };
    Trigger trigger;
    QString match; // Ksl: phrase the command contains (empty: any); After: request code or "start"
    bool once = false;
    std::vector<ScenarioStep> steps;
};

// A canned answer to "QURY" (pattern ending in "*": any phrase with that start) or "REFQ".
struct CannedAnswer
{
    QString code;
    QString pattern;
    QString answer;

    bool matches(const QString& code, const QString& phrase) const;
};

struct Scenario
{
    std::vector<ScenarioRule> rules;
    std::vector<CannedAnswer> answers;

    const CannedAnswer* findAnswer(const QString& code, const QString& phrase) const;
};

// Reads the plain-text scenario format described in tools/engine/README.md.
class ScenarioParser
{
public:
    struct Result
    {
        Scenario scenario;
        QStringList errors;
    };

    static Result parse(const QString& text);
    static bool parseStep(const QString& line, ScenarioStep* out, QString* error);
};

} // namespace zel::engine
