#pragma once

#include <zel/FullParamWgt.h>

#include <memory>

class AliasValueMap;
class QComboBox;

// The labelled row that chooses a direction: a coordinate frame ("Global",
// the model's "COORDINATE FRAME" objects and, on request, "None") and one of
// its axes X, Y or Z. The value text is the axis letter for the global frame,
// the frame's name, "_" and the axis letter for a model frame, and a single
// blank for no frame.
class ZELGUIAPPLICATION_EXPORT AxisSelectorParamWgt : public FullParamWgt
{
    Q_OBJECT

public:
    explicit AxisSelectorParamWgt(QWidget* parent = nullptr, const char* name = nullptr,
                                  QString objectPath = QString());
    ~AxisSelectorParamWgt() override;

    // Whether the frame list offers "None"; the list is rebuilt at once.
    void addNone(bool withNone);

    QString getValue() const override;

protected:
    // Rebuilds the frame list from the model's current coordinate frames and
    // selects the value's frame and axis; an unknown frame selects the first entry.
    bool doSetValue(const QString& value) override;

private Q_SLOTS:
    void disableAxisSelect(const QString& p_selection);
    void disableAxisSelect();
    void localValueChanged(const QString& alias);
    void localValueChange(const QString& alias);

private:
    QString frameValue() const; // the value of the chosen frame entry

    QComboBox* m_frameCombo = nullptr;
    QComboBox* m_axisCombo = nullptr;
    bool m_withNone = false;
    std::unique_ptr<AliasValueMap> m_aliasMap;
};
