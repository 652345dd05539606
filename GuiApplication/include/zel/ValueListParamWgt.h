#pragma once

#include <zel/FullParamWgt.h>

#include <QString>

class QLineEdit;

// The labelled row of a list of numbers that measure one quantity, typed
// without units and separated by commas. The editor shows the numbers in the
// preferred units of the current unit system; the value writes each with
// those units. A part that carries its own units keeps them, and a part that
// is no number (an expression, a name) stays exactly as it is, without units.
class ZELGUIAPPLICATION_EXPORT ValueListParamWgt : public FullParamWgt
{
    Q_OBJECT

public:
    // convert: values set from outside are shown in the preferred units;
    // without it they are shown as they come.
    explicit ValueListParamWgt(QWidget* parent = nullptr, const char* name = nullptr,
                               QString objectPath = QString(), bool convert = true);
    ~ValueListParamWgt() override;

    // Nothing is shown again: the next value set or read uses the new type.
    void setQuantityType(const QString& quantityType);
    const QString& quantityType() const { return m_quantityType; }

    QString getValue() const override;

protected:
    bool doSetValue(const QString& value) override;

private:
    QString shownPart(const QString& part, const QString& preferredUnits) const;

    QLineEdit* m_editor;
    QString m_quantityType = QStringLiteral("Dimensionless");
    bool m_convert;
};
