#pragma once

#include <zel/FullParamWgt.h>

#include <QPointer>

class QComboBox;

// The labelled row that chooses a colour map by name. Each value set asks the
// engine for its colour maps; the first entry stands for the default colour
// map and gives the value "Default Colour Map".
class ZELGUIAPPLICATION_EXPORT ColourMapParamWgt : public FullParamWgt
{
    Q_OBJECT

public:
    explicit ColourMapParamWgt(QWidget* parent = nullptr, const char* name = nullptr);
    ~ColourMapParamWgt() override;

    QString getValue() const override;

protected:
    bool doSetValue(const QString& value) override;
    virtual void initialize(); // builds the combo

private:
    QPointer<QComboBox> m_combo;
    QString m_defaultName; // the engine's default colour map, as last asked
};
