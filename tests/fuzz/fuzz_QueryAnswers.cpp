// The readers of the engine's answers to queries. The answer's first line
// also serves as the variable, location and base name the readers look for.
#include "FuzzCheck.h"

#include "engine/QueryAnswers.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QString answer = fuzzText(data, size);

    // A separator left inside a name would mean that the reader split the answer in the wrong
    // place.
    for (const auto& [category, types] : QueryAnswers::typesByCategory(answer)) {
        FUZZ_CHECK(!category.contains(QLatin1Char(';')) && !category.contains(QLatin1Char('\n')));
        for (const QString& type : types)
            FUZZ_CHECK(!type.contains(QLatin1Char(',')));
    }
    FUZZ_CHECK(QueryAnswers::isTrue(answer) == (answer == QLatin1String("true")));
    // The result is not compared with anything; the call only has to return for arbitrary text.
    QueryAnswers::count(answer);
    for (const auto& [name, value] : QueryAnswers::expressionConstants(answer))
        FUZZ_CHECK(!name.contains(QLatin1Char(',')) && !value.contains(QLatin1Char(',')));
    for (const auto& [name, arguments] : QueryAnswers::builtInFunctions(answer))
        FUZZ_CHECK(!name.contains(QLatin1Char(',')));
    for (const auto& [name, lines] : QueryAnswers::transientInfo(answer)) {
        for (const QString& line : lines)
            FUZZ_CHECK(!line.isEmpty() && line != QLatin1String("END") && !line.contains(QLatin1String("Case:")));
    }

    // Splitting gives at least one item even for empty text, so first() is valid below.
    const QStringList lines = answer.split(QLatin1Char('\n'));
    // A first line "a:b" asks for "a" at "b"; without a colon, value(1) is an empty text.
    const QStringList wanted = lines.first().split(QLatin1Char(':'));
    // A marker the caller can recognise: when no range is found, both outputs must still hold it.
    QString min = QStringLiteral("untouched");
    QString max = min;
    const QString ranges = lines.mid(1).join(QLatin1Char(','));
    if (QueryAnswers::findLocalRange(ranges, wanted.value(0), wanted.value(1), min, max))
        FUZZ_CHECK(!min.isEmpty() && !max.isEmpty() && !min.contains(QLatin1Char(':')));
    else
        FUZZ_CHECK(min == QLatin1String("untouched") && max == min);

    // The first line is itself among the taken names, so the free name must start with it and yet
    // differ from it.
    const std::set<QString> taken(lines.begin(), lines.end());
    const QString name = QueryAnswers::firstFreeName(lines.first(), taken);
    FUZZ_CHECK(taken.count(name) == 0 && name.startsWith(lines.first()));
    return 0;
}
