#pragma once

#include <zel/ZELGuiApplicationExport.h>

#include <QChar>
#include <QValidator>

class QWidget;

namespace zel {
namespace validators {

// A comma-separated list whose every item is judged by another validator.
class ZELGUIAPPLICATION_EXPORT ListValidator : public QValidator
{
public:
    // The item validator is referenced, not owned; the separator is what
    // fixup writes between items (always followed by one blank).
    ListValidator(const QValidator& itemValidator, QWidget* parent, const char* name, const QChar& separator);

    State validate(QString& text, int& pos) const override;
    void fixup(QString& text) const override;

private:
    const QValidator* m_itemValidator;
    QChar m_separator;
};

} // namespace validators
} // namespace zel
