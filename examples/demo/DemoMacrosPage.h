#pragma once

#include <zel/WidgetFactory.h>

#include <QPointer>
#include <QWidget>

class DemoMacroRunner;
class DemoWorkspaces;
class MacroCalculator;
class MacroTable;
class QStatusBar;
class RemoteEngineInterface;

// The demo's "Macros" page: a macro runner that loads the macro shipped with
// the demo (macros/pressure_drop.mcr, whose report page lies beside it) when
// the page is first shown. Calculate sends the macro call; the status bar
// shows it, and shows it again once the engine's update for it has come (the
// window reports every update there).
class DemoMacrosPage : public QWidget
{
    Q_OBJECT

public:
    DemoMacrosPage(RemoteEngineInterface* engine, QStatusBar* statusBar, QWidget* parent = nullptr);
    ~DemoMacrosPage() override;

    // Builds the page and adds it as the workspace tab "Macros".
    static DemoMacrosPage* addTo(DemoWorkspaces* workspaces, RemoteEngineInterface* engine, QStatusBar* statusBar);

    MacroCalculator* runner() const;
    static QString bundledMacro(); // the macro file shipped with the demo

protected:
    void showEvent(QShowEvent* event) override;

private:
    MacroTable* shownForm() const; // the current macro's argument form
    void showCall(); // in the status bar
    void callAnswered();

    WidgetFactory m_factory; // lives as long as the runner that uses it
    DemoMacroRunner* m_runner;
    bool m_loaded = false;
    QPointer<QStatusBar> m_statusBar;
    QString m_sentCall; // until the engine's update for it has come
    bool m_callGone = false; // a command went to the engine since Calculate was pressed
};
