#pragma once

#include <QPointer>
#include <QWidget>

class DemoEditController;
class EngineInterface;
class KSLObjectEditor;
class ParamPanel;
class QPlainTextEdit;

// The demo's edit area: the editor of the selected object (its controller
// creates one per object type) and below it, read-only, the state lines its
// page would send to the engine.
class ObjectParamsView : public QWidget
{
    Q_OBJECT

public:
    explicit ObjectParamsView(EngineInterface* engine, QWidget* parent = nullptr);
    ~ObjectParamsView() override;

    // Opens the editor of the object at path; the empty path closes it.
    void showObject(const QString& path);
    DemoEditController* controller() const { return m_controller; }
    KSLObjectEditor* editor() const; // null while no object is edited
    ParamPanel* panel() const; // the editor's page of rows
    QString stateText() const; // what the state box shows

private:
    void editorShown();
    void updateStateText();

    QWidget* m_editorArea;
    DemoEditController* m_controller;
    QPlainTextEdit* m_state;
    QPointer<KSLObjectEditor> m_watched;
};
