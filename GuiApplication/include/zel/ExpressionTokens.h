#pragma once

#include <zel/ZELGuiApplicationExport.h>

#include <QString>

#include <vector>

// How the expression editor reads an expression's text: names and numbers
// between runs of operator characters. A name is written bare, blanks and
// all, so a name that holds an operator character cannot be written.
namespace ExpressionTokens {

// True when text holds one of the operator characters "+-*/<>|&=$@()[]^,".
ZELGUIAPPLICATION_EXPORT bool holdsOperator(const QString& text);

// The text cut at every run of operator characters: the pieces between the
// runs (possibly empty) and the runs themselves; no empty piece after a run
// that ends the text.
ZELGUIAPPLICATION_EXPORT std::vector<QString> splitAtOperators(const QString& text);

// text without its operator characters.
ZELGUIAPPLICATION_EXPORT QString withoutOperators(const QString& text);

} // namespace ExpressionTokens
