#pragma once

#include <zel/QXParameterizationUtils.h>

#include <QPushButton>

// The flat button beside a numeric row that binds its value to an input
// parameter of the project host or releases it. Every setting announces the
// mode, also an unchanged one.
class ZELGUIAPPLICATION_EXPORT QXParameterSelector : public QPushButton
{
    Q_OBJECT

public:
    QXParameterSelector(QWidget* parent, const char* name);

    bool isParameterMode() const { return m_parameterMode; }

Q_SIGNALS:
    void selectorChanged(int p_mode);
    void loseFocus(QFocusEvent* p_event);
    void tabbedOut();

public Q_SLOTS:
    void toggleState();
    void setState(QXParameterizationUtils::SelectorMode p_mode);
    void setToValue();
    void setToParameter();

protected:
    void focusOutEvent(QFocusEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    void applyMode(bool parameter);

    bool m_parameterMode = false;
};
