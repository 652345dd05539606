#pragma once

#include <zel/FullParamWgt.h>
#include <zel/ZELGuiApplicationExport.h>

class QLineEdit;

// The labelled row of a free text parameter. Every keystroke re-emits the
// state; the strict change follows only a completed edit (Return, focus out,
// hide) that changed the value. validPattern restricts what can be typed: a
// text it does not match whole is repaired by dropping characters. In
// KSL-safe mode the user edits plain text while the row reports, and
// expects from the engine, its KSL-safe form.
class ZELGUIAPPLICATION_EXPORT StringParamWgt : public FullParamWgt
{
    Q_OBJECT

public:
    explicit StringParamWgt(QWidget* parent = nullptr, const char* name = nullptr, QString objectPath = QString(),
                            QString validPattern = QString(), bool editable = true, bool kslSafe = false);
    ~StringParamWgt() override;

    bool eventFilter(QObject* watched, QEvent* event) override;
    QString getValue() const override;
    void setReadOnly(bool readOnly);
    QLineEdit* lineEdit() const { return m_lineEdit; }

protected:
    bool doSetValue(const QString& value) override;
    void sanitiseValue(); // the text made fit for one KSL parameter line

private Q_SLOTS:
    void emitEditComplete();
    void textChanged(const QString& p_str);

private:
    QString cleanValue(const QString& value) const; // the plain text of a value
    static QString repaired(const QString& text, const QString& pattern);

    QLineEdit* m_lineEdit;
    QString m_lastValue; // what the strict change last announced
    QString m_validPattern;
    bool m_kslSafe;
    bool m_repairing = false;
};
