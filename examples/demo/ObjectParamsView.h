#pragma once

#include <zel/ParamMap.h>
#include <zel/ParamPanel.h>

#include <QPointer>
#include <QWidget>

class QPlainTextEdit;
class QVBoxLayout;

// The parameters of one object as a panel of rows (DemoRowTable.h picks each
// parameter's row), and below it,
// read-only, the state lines the panel would send to the engine.
class ObjectParamsView : public QWidget
{
    Q_OBJECT

public:
    explicit ObjectParamsView(QWidget* parent = nullptr);

    // Replaces the panel with one row per parameter of the object at path.
    void showObject(const QString& path, const ParamMap& parameters);
    ParamPanel* panel() const { return m_panel; }
    QString stateText() const; // what the state box shows

private:
    void updateStateText();

    QVBoxLayout* m_layout;
    QPointer<ParamPanel> m_panel;
    QPlainTextEdit* m_state;
};
