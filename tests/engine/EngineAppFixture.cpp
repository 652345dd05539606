// A small application on zel::QTApplication with the main window's services and the engine
// API connected to the engine on the port given as the first argument. It
// submits the command given as the second argument and runs the event loop,
// so that the engine's exit or crash takes the application's own paths.
// "--lock-timer" as the third argument starts the idle lock timer;
// "--box-before-loop" shows a message box before the event loop runs, and
// prints "box shown" once it shows and "box closed" once it closes. Each
// update of the objects prints "objects updated".
#include "EngineInterfaceFixture.h"
#include "ModalAnswerer.h"

#include <zel/QTApplication.h>

#include "ScreenKeeper.h"

#include <QApplication>
#include <QMessageBox>
#include <QTimer>

#include <cstdio>

namespace {

class QuitReportingWindow : public RecordingWindowServices
{
public:
    void quitApplication() override { std::printf("quit hook called\n"); }
};

class EngineApplication : public zel::QTApplication
{
    // A box the user has to close, opened before the event loop runs, as an
    // application's start may open one: events are served inside it.
    static void showBox()
    {
        QMessageBox box(QMessageBox::Information, QStringLiteral("Box"), QStringLiteral("A box before the loop"));
        QTimer::singleShot(0, [] {
            std::printf("box shown\n");
            std::fflush(stdout);
        });
        box.exec();
        std::printf("box closed\n");
        std::fflush(stdout);
    }

public:
    int run(int argc, char** argv) override
    {
        if (argc < 3)
            return 2;
        zel::leakcheck::keepPlatformScreens(); // for the leak check, as in the test programs
        RecordingObserver observer;
        QuitReportingWindow window;
        auto* engine = new RemoteEngineInterface(&observer);
        engine->initialize(new RemoteEngineProtocol(std::make_unique<zel::ZELProtocol>(
            "127.0.0.1", static_cast<unsigned short>(QString::fromLatin1(argv[1]).toUInt()), 10)));
        ModalAnswerer answer(QStringLiteral("expectation failed"),
                             ModalAnswerer::clickButton(QStringLiteral("continue button")), 20000);
        const QByteArray option = argc > 3 ? QByteArray(argv[3]) : QByteArray();
        if (option == "--lock-timer")
            engine->startENBTimer();
        QObject::connect(engine, &RemoteEngineInterface::updateObjectLists, [] {
            std::printf("objects updated\n");
            std::fflush(stdout);
        });
        engine->sendKSL(QString::fromUtf8(argv[2]));
        if (option == "--box-before-loop")
            showBox();
        const int code = QApplication::exec();
        std::printf("event loop returned %d, dialog answered %d\n", code, answer.answered());
        std::fflush(stdout);
        return code;
    }
};

} // namespace

int main(int argc, char** argv)
{
    EngineApplication application;
    return application.exec(argc, argv);
}
