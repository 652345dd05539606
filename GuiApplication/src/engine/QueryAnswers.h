#pragma once

#include <zel/ZELGuiApplicationExport.h>

#include <QString>
#include <QStringList>

#include <map>
#include <set>
#include <utility>
#include <vector>

// How the engine's answers to queries are read. Widget-free, so that every
// reading can be tested without an engine.
namespace QueryAnswers {

using TypesByCategory = std::map<QString, std::set<QString>>;

// Lines "category;TYPE1,TYPE2"; a later line of a category replaces its set,
// lines without exactly one ";" are ignored.
ZELGUIAPPLICATION_TEST_EXPORT TypesByCategory typesByCategory(const QString& answer);

// The engine writes exactly "true"; anything else is false.
ZELGUIAPPLICATION_TEST_EXPORT bool isTrue(const QString& answer);

// A decimal integer; 0 when the answer is not one.
ZELGUIAPPLICATION_TEST_EXPORT int count(const QString& answer);

// (name, value) pairs of a ","-separated list; an odd number of items is a
// failed expectation and gives an empty map.
ZELGUIAPPLICATION_TEST_EXPORT std::map<QString, QString> expressionConstants(const QString& answer);

// (name, number of arguments) pairs of a ","-separated list, in order; an odd
// number of items gives an empty vector, a count that is no integer reads 0.
// Both are failed expectations.
ZELGUIAPPLICATION_TEST_EXPORT std::vector<std::pair<QString, int>> builtInFunctions(const QString& answer);

// The data lines of each case: "Case: name" opens a case, "END" closes it.
ZELGUIAPPLICATION_TEST_EXPORT std::map<QString, QStringList> transientInfo(const QString& answer);

// The first "variable:location:min:max" entry of a ","-separated list for the
// variable and the location (an empty location matches any). Entries with
// fewer than four fields are skipped. min and max are untouched when none fits.
ZELGUIAPPLICATION_TEST_EXPORT bool findLocalRange(const QString& ranges, const QString& variable,
                                             const QString& location, QString& min, QString& max);

// base + n for the smallest n from 1 upward that is not taken.
ZELGUIAPPLICATION_TEST_EXPORT QString firstFreeName(const QString& base, const std::set<QString>& taken);

} // namespace QueryAnswers
