#pragma once

#include <zel/FullParamWgt.h>
#include <zel/ZELGuiApplicationExport.h>

#include <string>

class DirectQXParameterizationManager;
class IntValueEditor;
class QLineEdit;
class QXParameterSelector;

// The labelled row of one integer parameter: a spin box, optionally a slider
// over its lower edge while it has the focus and a pick button. Inside the
// project host, with a parameter manager, the value can be bound to a host
// input parameter; the row then shows the parameter instead of the spin box.
class ZELGUIAPPLICATION_EXPORT IntParamWgt : public FullParamWgt
{
    Q_OBJECT

public:
    explicit IntParamWgt(bool withPick = false, QWidget* parent = nullptr, const char* name = nullptr,
                         QString objectPath = QString(), bool withSlider = true);
    ~IntParamWgt() override;

    // Not owned; without one, or outside the host, the row offers no binding.
    void setParamManager(DirectQXParameterizationManager* manager);

    void setRange(int minimum, int maximum);
    void setLineStep(int step);
    void setSliderVisibility(bool visible);
    void setLeaveEventSignificant(bool significant);

    QString getValue() const override; // the spin box value in decimal

    IntValueEditor* valueEditor() const { return m_editor; }
    bool isParameterized() const { return m_parameterized; }

protected Q_SLOTS:
    void setParameterization(int mode);

protected:
    // A decimal integer outside the range the application set widens that
    // range; any other text leaves the value as it is and is refused.
    bool doSetValue(const QString& value) override;
    void showEditor();
    void showParameterDisplay();

private:
    void bindToHostParameter();
    void unbindHostParameter();
    std::string parameterPath() const;

    IntValueEditor* m_editor;
    QLineEdit* m_paramDisplay = nullptr;
    QXParameterSelector* m_paramSelector = nullptr;
    DirectQXParameterizationManager* m_paramManager = nullptr;
    bool m_parameterized = false;
};
