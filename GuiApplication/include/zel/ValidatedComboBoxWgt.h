#pragma once

#include <zel/ComboBoxWgt.h>

class QValidator;

// The combo of ComboParamWgt: a finished edit is taken only when the validator
// (if any) accepts it and, unless any text is allowed, it names an item (in
// a multiple selection, each of its items does); otherwise the previous text
// comes back.
class ZELGUIAPPLICATION_EXPORT ValidatedComboBoxWgt : public ComboBoxWgt
{
    Q_OBJECT

public:
    explicit ValidatedComboBoxWgt(QWidget* parent);
    ~ValidatedComboBoxWgt() override;

    // Checks finished edits only; typing stays free. Not owned; null for none.
    void setTextValidator(QValidator* validator) { m_validator = validator; }
    // True when the owning widget takes typed values that no item has.
    void setAcceptAnyText(bool on) { m_acceptAnyText = on; }

protected Q_SLOTS:
    void editingComplete() override;

private:
    QString validatedCandidate(const QString& typed, const QString& old) const;
    bool namesItems(const QString& text) const;

    QValidator* m_validator = nullptr;
    bool m_acceptAnyText = false;
};
