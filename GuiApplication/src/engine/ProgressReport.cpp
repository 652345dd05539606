/*
 * Cuts a progress payload into its parts at the first comma, the first bar and the prediction
 * marker behind that bar. parse() has no error result: a payload with only blanks after its head
 * returns the report still marked empty. Numbers go through leadingNumber(), whose length lets
 * readPrediction() step from the increment to the duration.
 */
#include "ProgressReport.h"

#include <zel/StringConversions.h>

#include <QLocale>
#include <QRegularExpression>

namespace zel {

namespace {
const QString s_head = QStringLiteral("Progress = ");
const QString s_prediction = QStringLiteral(", Prediction = ");

// Reads "increment <separator> duration" after the prediction flag.
bool readPrediction(QStringView rest, double& increment, double& duration)
{
    int used = 0;
    increment = leadingNumber(rest, &used);
    if (used == 0)
        return false;
    rest = rest.mid(used);
    while (!rest.isEmpty() && rest.front().isSpace())
        rest = rest.mid(1);
    if (rest.isEmpty())
        return false;
    // Drops one character as the separator, whichever it is.
    duration = leadingNumber(rest.mid(1), &used);
    return used > 0;
}
} // namespace

int clampPercent(double percent)
{
    if (!(percent > 0.0)) // also NaN
        return 0;
    // The range is settled before the cast, so infinity gives 100 and is never converted to int.
    return percent < 100.0 ? static_cast<int>(percent) : 100;
}

double leadingNumber(QStringView text, int* length)
{
    static const QRegularExpression number(
        QStringLiteral("^\\s*[+-]?(\\d+\\.?\\d*|\\.\\d+)([eE][+-]?\\d+)?"));
    const QRegularExpressionMatch match = number.match(text.toString());
    if (length)
        *length = match.hasMatch() ? match.capturedLength() : 0;
    if (!match.hasMatch())
        return 0.0;
    // The match includes leading blanks, which count towards length but are trimmed before
    // conversion.
    return QLocale::c().toDouble(match.captured().trimmed());
}

ProgressReport ProgressReport::parse(const std::string& payload)
{
    ProgressReport report;
    QString rest = MakeQString(payload);
    if (rest.startsWith(s_head))
        rest = rest.mid(s_head.size());
    if (rest.trimmed().isEmpty())
        return report;
    report.empty = false;

    const int comma = rest.indexOf(QLatin1Char(','));
    report.fraction = leadingNumber(QStringView(rest).left(comma < 0 ? rest.size() : comma));
    report.percent = clampPercent(report.fraction * 100.0);

    const int bar = rest.indexOf(QLatin1Char('|'));
    // In "0.5,Loading|spin" the comma is at 3 and the bar at 11, so 7 characters from 4 give
    // "Loading". Without a bar, -1 takes everything to the end.
    if (comma >= 0)
        report.text = rest.mid(comma + 1, bar < 0 ? -1 : bar - comma - 1);
    const QString afterBar = bar < 0 ? rest : rest.mid(bar + 1);

    const int predictionAt = afterBar.indexOf(s_prediction);
    report.animation = predictionAt < 0 ? afterBar : afterBar.left(predictionAt);
    if (predictionAt < 0)
        return report;
    const QString prediction = afterBar.mid(predictionAt + s_prediction.size());
    // mid(2) skips the flag and the character after it: "1,0.3,20" leaves "0.3,20", read as
    // increment 0.3 and duration 20.
    if (prediction.startsWith(QLatin1Char('1')))
        report.predictionActive = readPrediction(QStringView(prediction).mid(2), report.increment, report.duration);
    return report;
}

} // namespace zel
