#pragma once

#include <QString>
#include <QStringList>

#include <vector>

namespace zel::engine {

// One statement of a KSL command text.
struct KslStatement
{
    enum class Kind { Object, Parameter, End, Action, Script };
    Kind kind;
    QString first;  // object type, parameter name or action verb
    QString second; // object name (empty: singleton), parameter value or action arguments
    int line;       // 1-based line number in the command text
    bool replace = false; // an object header written "&replace TYPE:name"

    bool operator==(const KslStatement& o) const
    {
        return kind == o.kind && first == o.first && second == o.second && line == o.line && replace == o.replace;
    }
};

// Splits a KSL command text into statements: "TYPE:name" block headers
// (with "&replace " in front: the block replaces the object's content),
// "name = value" parameters, "END" and "> verb arguments" actions. Blank lines
// and "#" comments are skipped; anything else is an error naming its line.
class KslCommandParser
{
public:
    struct Result
    {
        std::vector<KslStatement> statements;
        QStringList errors;
    };

    static Result parse(const QString& text);
    static KslStatement parseLine(const QString& line, int number, QString* error);
};

} // namespace zel::engine
