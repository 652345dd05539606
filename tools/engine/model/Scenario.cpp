/*
 * Reads the line-based scenario text into rules and canned answers and looks answers up.
 * ScenarioParser::parse() finds a header line, gathers the block up to "end", and either sends
 * each line through parseStep() or keeps the block as answer text. Faults are gathered with their
 * line numbers and reading goes on, so a scenario can come back together with errors. At run time
 * Scenario::findAnswer() goes through the answers in file order, with CannedAnswer::matches()
 * deciding each one.
 */
#include "Scenario.h"

namespace zel::engine {

namespace {

// Matches a whole word only: "waitfor x" is not "wait", because the character after "wait" is no
// space. This is why the order of the step table does not matter. On false, *rest is left as it
// was.
bool isKeyword(const QString& line, const char* word, QString* rest)
{
    const QLatin1String w(word);
    if (line == w) {
        rest->clear();
        return true;
    }
    if (line.startsWith(w) && line.size() > w.size() && line[w.size()] == QLatin1Char(' ')) {
        *rest = line.mid(w.size() + 1).trimmed();
        return true;
    }
    return false;
}

// "on ksl TEXT", "once after CODE", ...
bool parseRuleHeader(const QString& line, ScenarioRule* rule)
{
    // Peels off one word at a time: "once after GPRG" leaves "after GPRG", then "GPRG" as the
    // match.
    QString rest;
    if (isKeyword(line, "on", &rest))
        rule->once = false;
    else if (isKeyword(line, "once", &rest))
        rule->once = true;
    else
        return false;
    QString arg;
    // "ksl" may stand without a text, which leaves an empty match; "after" needs its argument.
    if (isKeyword(rest, "ksl", &arg)) {
        rule->trigger = ScenarioRule::Trigger::Ksl;
    } else if (isKeyword(rest, "after", &arg) && !arg.isEmpty()) {
        rule->trigger = ScenarioRule::Trigger::After;
    } else {
        return false;
    }
    rule->match = arg;
    return true;
}

// "\n" stands for a line feed and "\\" for a backslash, so that one step
// line can carry a payload of several lines.
QString unescapeLineFeeds(const QString& text)
{
    QString out;
    for (int i = 0; i < text.size(); ++i) {
        if (text[i] == QLatin1Char('\\') && i + 1 < text.size()) {
            const QChar next = text[i + 1];
            // Pairs are consumed from left to right, so two backslashes followed by "n" give one
            // backslash and an "n", not a line feed. A backslash before another character, or at
            // the end of the text, is kept.
            if (next == QLatin1Char('n') || next == QLatin1Char('\\')) {
                out += next == QLatin1Char('n') ? QLatin1Char('\n') : QLatin1Char('\\');
                ++i;
                continue;
            }
        }
        out += text[i];
    }
    return out;
}

} // namespace

bool CannedAnswer::matches(const QString& c, const QString& phrase) const
{
    if (c != code)
        return false;
    // The star is special only as the last character: "object state,*" matches "object state,/A",
    // and "*" alone matches any phrase, even an empty one. Comparison is case-sensitive.
    if (pattern.endsWith(QLatin1Char('*')))
        return phrase.startsWith(pattern.left(pattern.size() - 1));
    return phrase == pattern;
}

const CannedAnswer* Scenario::findAnswer(const QString& code, const QString& phrase) const
{
    // The first match in file order wins, so a narrow pattern has to stand before a wider one that
    // covers it. The pointer holds only while the answers vector is unchanged.
    for (const CannedAnswer& a : answers) {
        if (a.matches(code, phrase))
            return &a;
    }
    return nullptr;
}

bool ScenarioParser::parseStep(const QString& line, ScenarioStep* out, QString* error)
{
    using Kind = ScenarioStep::Kind;
    struct Word { const char* word; Kind kind; bool needsText; };
    static const Word words[] = {
        {"wait", Kind::Wait, true},      {"waitfor", Kind::WaitFor, true},
        {"progress", Kind::Progress, true},
        {"host", Kind::Host, true},      {"error", Kind::Error, true},
        {"lock", Kind::Lock, false},     {"unlock", Kind::Unlock, false},
        {"exit", Kind::Exit, false},     {"crash", Kind::Crash, false},
        {"statefile", Kind::StateFile, true},
        {"send", Kind::Send, true},      {"bytes", Kind::Bytes, true},
    };
    for (const Word& w : words) {
        QString rest;
        if (!isKeyword(line, w.word, &rest))
            continue;
        // Words that need no text still accept one, and it is kept in the step.
        if (w.needsText && rest.isEmpty()) {
            *error = QStringLiteral("\"%1\" needs an argument").arg(QLatin1String(w.word));
            return false;
        }
        *out = {w.kind, rest, 0};
        if (w.kind == Kind::Wait) {
            bool ok = false;
            out->ms = rest.toInt(&ok);
            if (!ok || out->ms < 0) {
                *error = QStringLiteral("\"wait\" needs milliseconds, not \"%1\"").arg(rest);
                return false;
            }
        } else if (w.kind == Kind::Host) {
            // A code alone is accepted if it has exactly four characters; anything else must have
            // a comma to separate code and fields.
            if (!rest.contains(QLatin1Char(',')) && rest.size() != 4) {
                *error = QStringLiteral("\"host\" needs CODE,fields");
                return false;
            }
            out->text = unescapeLineFeeds(rest);
        } else if (w.kind == Kind::Send) {
            // Only the code's length is tested; the step's text keeps code and payload together,
            // as in "ABCD some text".
            const QString code = rest.section(QLatin1Char(' '), 0, 0);
            if (code.size() != 4) {
                *error = QStringLiteral("\"send\" needs a code of four characters, not \"%1\"").arg(code);
                return false;
            }
            out->text = unescapeLineFeeds(rest);
        } else if (w.kind == Kind::Bytes) {
            const QByteArray digits = rest.toLatin1();
            const QByteArray bytes = QByteArray::fromHex(digits);
            // fromHex() skips characters that are not hex digits instead of failing, so the bytes
            // are turned back into digits and compared. "4G" fails that way, "414" fails by its
            // odd length, and "0a" passes because both sides are upper-cased.
            if (digits.size() % 2 != 0 || bytes.toHex(0).toUpper() != digits.toUpper()) {
                *error = QStringLiteral("\"bytes\" needs pairs of hex digits, not \"%1\"").arg(rest);
                return false;
            }
            // Latin-1 maps each byte to the character of the same number, so toLatin1() gives the
            // bytes back unchanged.
            out->text = QString::fromLatin1(bytes.constData(), bytes.size()); // NUL bytes included
        }
        return true;
    }
    *error = QStringLiteral("unknown step \"%1\"").arg(line);
    return false;
}

ScenarioParser::Result ScenarioParser::parse(const QString& text)
{
    Result result;
    const QStringList lines = text.split(QLatin1Char('\n'));
    int i = 0;
    const auto fail = [&](int line, const QString& what) {
        result.errors << QStringLiteral("line %1: %2").arg(line + 1).arg(what);
    };
    // Collects the lines of a block up to its "end"; false when the file ends first.
    const auto block = [&](QStringList* body) {
        // Moves the index shared with the outer loop: it starts after the header and stops on
        // "end", which the outer loop then steps over. Lines are kept untrimmed because an answer
        // uses them as they are.
        for (++i; i < lines.size(); ++i) {
            if (lines[i].trimmed() == QLatin1String("end"))
                return true;
            body->append(lines[i]);
        }
        return false;
    };
    for (; i < lines.size(); ++i) {
        const QString line = lines[i].trimmed();
        if (line.isEmpty() || line.startsWith(QLatin1Char('#')))
            continue;
        const int start = i;
        QStringList body;
        ScenarioRule rule;
        QString rest;
        if (parseRuleHeader(line, &rule)) {
            // When "end" is missing, the block has swallowed the rest of the file; what it holds
            // is still processed and stored.
            if (!block(&body))
                fail(start, QStringLiteral("block without \"end\""));
            for (int k = 0; k < body.size(); ++k) {
                const QString stepLine = body[k].trimmed();
                if (stepLine.isEmpty() || stepLine.startsWith(QLatin1Char('#')))
                    continue;
                ScenarioStep step{ScenarioStep::Kind::Wait, QString(), 0};
                QString error;
                if (parseStep(stepLine, &step, &error))
                    rule.steps.push_back(step);
                else
                    fail(start + 1 + k, error);
            }
            result.scenario.rules.push_back(rule);
        } else if (isKeyword(line, "query", &rest) || line == QLatin1String("refq")) {
            // For "refq" the keyword test has left rest empty, and the empty pattern is what the
            // empty phrase of a status request matches.
            const bool refq = line == QLatin1String("refq");
            if (!refq && rest.isEmpty())
                fail(start, QStringLiteral("\"query\" needs a phrase"));
            if (!block(&body))
                fail(start, QStringLiteral("block without \"end\""));
            // Blank lines and "#" lines belong to the answer here, unlike in a rule. The join adds
            // no line feed after the last line.
            result.scenario.answers.push_back({refq ? QStringLiteral("REFQ") : QStringLiteral("QURY"),
                                               rest, body.join(QLatin1Char('\n'))});
        } else {
            fail(start, QStringLiteral("expected \"on\", \"once\", \"query\" or \"refq\""));
        }
    }
    return result;
}

} // namespace zel::engine
