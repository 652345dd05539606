// The smallest application on the library: one main window with the editor
// of one engine object. The order of the set-up is the one every application
// keeps:
//  1. the application object, derived from zel::QTApplication; its run() is
//     the body, with the QApplication made;
//  2. the preferences (PreferencesIF::instance) and the configuration store
//     (derived from ConfigStoreBase), before any widget of the library;
//  3. the engine: started, connected, and its engine API (RemoteEngineInterface)
//     given the connection with initialize() before any other call;
//  4. the main window (derived from AppWindowBase), before the first editor;
//  5. the application's own widgets, filled from the engine once its update
//     has reached the object cache (notify()).
// "zel-minimal --check" quits once the editor shows the engine's value.
#include <zel/AppWindowBase.h>
#include <zel/ConfigStoreBase.h>
#include <zel/EngineProtocolInterface.h>
#include <zel/EngineStarter.h>
#include <zel/Error.h>
#include <zel/KSLObjectEditor.h>
#include <zel/ParamPanel.h>
#include <zel/PreferencesIF.h>
#include <zel/QTApplication.h>
#include <zel/RemoteEngineInterface.h>
#include <zel/SocketServer.h>
#include <zel/StringParamWgt.h>

#include <QApplication>
#include <QTimer>

#include <cstdio>
#include <cstring>
#include <memory>

namespace {

const char* const c_objectPath = "/SCALAR VARIABLE:Pressure";
const int c_checkDeadlineMs = 60000;

// The store of run-time settings every part of the library asks for.
class MinimalConfigStore : public ConfigStoreBase
{
public:
    QString getAppName() override { return QStringLiteral("Minimal"); }

protected:
    void createBaseFileDialog() override {} // no file dialog in this application
};

// The main window: its central widget is the object's editor.
class MinimalWindow : public AppWindowBase
{
public:
    void quitApplication() override { QApplication::quit(); } // the engine is leaving
};

class MinimalApplication : public zel::QTApplication
{
public:
    int run(int argc, char** argv) override;
};

int MinimalApplication::run(int argc, char** argv)
{
    const bool check = argc > 1 && std::strcmp(argv[1], "--check") == 0;
    initInternationalization(qApp, {QStringLiteral("Minimal")});
    PreferencesIF::instance(PreferencesIF::PostProcessing);
    MinimalConfigStore store;

    // The engine program named by ZEL_POSTENGINE_EXE, on a port kept for it until it is connected.
    auto port = std::make_unique<zel::ReservedPort>();
    zel::EngineStarter starter(0, "127.0.0.1", port->port(), false, 0);
    EngineProtocolInterface* protocol = nullptr;
    try {
        starter.startEngine();
        protocol = starter.makeConnection();
        port.reset();
    } catch (const zel::Error& error) {
        std::fprintf(stderr, "zel-minimal: no engine: %s\n", error.text().c_str());
        return 1;
    }
    RemoteEngineInterface engine(&store);
    engine.initialize(protocol); // owns the connection from here on
    // The library's widgets follow the engine on notify(), which the application emits.
    QObject::connect(&engine, &RemoteEngineInterface::updateObjectLists, &engine, &EngineInterface::notify);

    MinimalWindow window;
    auto* editor = new KSLObjectEditor(&window, "pressure");
    auto* panel = new ParamPanel(nullptr, "parameters");
    auto* row = new StringParamWgt(panel);
    row->setName(QStringLiteral("VarMin"));
    row->setLabel(QStringLiteral("Minimum"));
    panel->addParamWgt(row, true);
    editor->addPanel(panel, QStringLiteral("Parameters"), false);
    window.setCentralWidget(editor);
    window.show();

    // The object, then its editor: filled once the engine's update has come.
    engine.sendKSL(QStringLiteral("SCALAR VARIABLE:Pressure\n  VarMin = 101325\nEND\n"));
    editor->updateKSLFromPath(QString::fromLatin1(c_objectPath));
    int code = 0;
    if (check) {
        QObject::connect(editor, &KSLObjectEditor::updatedKSL, &window, [row] {
            if (row->getValue() == QLatin1String("101325")) {
                std::printf("zel-minimal: %s VarMin = %s\n", c_objectPath, qPrintable(row->getValue()));
                QApplication::quit();
            }
        });
        QTimer::singleShot(c_checkDeadlineMs, &window, [&code] {
            std::fprintf(stderr, "zel-minimal: the editor did not show the engine's value\n");
            code = 1;
            QApplication::quit();
        });
    }
    const int loopCode = QApplication::exec();
    engine.sendQuit();
    return code != 0 ? code : loopCode;
}

} // namespace

int main(int argc, char** argv)
{
    MinimalApplication application;
    return application.exec(argc, argv);
}
