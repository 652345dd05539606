#pragma once

#include <zel/ZELGuiApplicationExport.h>

#include <QString>
#include <QValidator>

#include <utility>

namespace zel {
namespace validators {

// An item with an optional repeat count, written "count*value" ("3*1.5" stands
// for three items of 1.5); the value part is judged by another validator.
class ZELGUIAPPLICATION_EXPORT MultValidator : public QValidator
{
public:
    // The item validator is referenced, not owned.
    MultValidator(const QValidator& itemValidator, QObject* parent, const char* name);

    // Invalid when the value part is Invalid, Acceptable when the count is one
    // or more and the value part is Acceptable, otherwise Intermediate (a
    // missing count, or one that is not yet a count of one or more, refuses no
    // key).
    State validate(QString& text, int& pos) const override;
    void fixup(QString& text) const override;

    // (count text, value text): cut at the last "*", both trimmed; without a
    // "*" the count text is empty.
    static std::pair<QString, QString> split(const QString& text);
    // Whether a count text is a repeat count that expand() takes and writes
    // out: digits only, one or more, and copies of a value of that length
    // that fit in one text.
    static bool isRepeatCount(const QString& count, int valueLength);
    // "3*1.5" becomes "1.5, 1.5, 1.5"; a text without a count becomes its
    // trimmed value. False, text unchanged, when the count is not an unsigned
    // decimal number or the copies would not fit in one text; a count of 0
    // leaves the text unchanged.
    static bool expand(QString& text);

private:
    const QValidator* m_itemValidator;
};

} // namespace validators
} // namespace zel
