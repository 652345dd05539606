// A small application on zel::QTApplication, run by tst_QTApplication in a
// child process: each mode exercises one path that ends or reports through
// the process's standard streams.
#include <zel/EngineInterface.h>
#include <zel/FileSaver.h>
#include <zel/QTApplication.h>
#include <zel/TranslationManager.h>

#include "ScreenKeeper.h"

#include <QApplication>
#include <QMessageBox>
#include <QTimer>

#include <clocale>
#include <cstdio>
#include <cstring>
#include <stdexcept>
#include <string>

#include <sys/resource.h>

#include "ModalAnswerer.h"

namespace {

std::string* s_kept = nullptr;

// What the planted leak is made of: a name the leak report can be searched for.
Q_NEVER_INLINE void plantLeakInFixture()
{
    s_kept = new std::string(64, 'x');
    s_kept = nullptr; // the only pointer is gone
}

// Writes each command it is sent on standard output.
class PrintingEngine : public EngineInterface
{
public:
    void sendKSL(const QString& text) override
    {
        std::printf("sent %s", qPrintable(text));
        std::fflush(stdout);
    }
};

class FixtureApplication : public zel::QTApplication
{
public:
    explicit FixtureApplication(std::string mode) : m_mode(std::move(mode)) {}

    int run(int, char**) override
    {
        // Qt's screens stay where the leak check finds them: no stacks
        // through Qt's frames are needed to tell them from a leak.
        zel::leakcheck::keepPlatformScreens();
        if (m_mode == "leak-in-event") {
            QTimer::singleShot(0, [] {
                plantLeakInFixture();
                QApplication::quit();
            });
            return QApplication::exec();
        }
        if (m_mode == "warnings") {
            qWarning("qDrawShadeRect: Invalid parameters");
            qWarning("a warning nobody expected");
            qDebug("a debug message");
            qInfo("an info message");
            qCritical("a critical message");
            return 0;
        }
        if (m_mode == "throw-in-body") {
            // Answers the fatal dialog that reports the error after the body has ended.
            m_answer = new ModalAnswerer(QStringLiteral("expectation failed"),
                                         ModalAnswerer::clickButton(QStringLiteral("continue button")));
            throw std::runtime_error("body failed");
        }
        if (m_mode == "throw-in-event") {
            ModalAnswerer answer(QStringLiteral("expectation failed"),
                                 ModalAnswerer::clickButton(QStringLiteral("continue button")));
            QTimer::singleShot(0, [] { throw std::runtime_error("slot failed"); });
            const int code = QApplication::exec();
            std::printf("event loop returned %d, dialog answered %d\n", code, answer.answered());
            return code;
        }
        if (m_mode == "throw-with-box-before-loop" || m_mode == "throw-with-box-in-loop") {
            ModalAnswerer answer(QStringLiteral("expectation failed"),
                                 ModalAnswerer::clickButton(QStringLiteral("continue button")));
            const auto showBoxes = [] {
                // Two errors escape while a box is shown; the second follows from the first.
                QTimer::singleShot(0, [] { throw std::runtime_error("slot failed"); });
                QTimer::singleShot(0, [] { throw std::runtime_error("what followed"); });
                QMessageBox box(QMessageBox::Information, QStringLiteral("Box"), QStringLiteral("A box"));
                box.exec();
                std::printf("box closed\n");
                QMessageBox late(QMessageBox::Information, QStringLiteral("Box"), QStringLiteral("A late box"));
                late.exec();
                std::printf("late box closed\n");
                std::fflush(stdout);
            };
            if (m_mode == "throw-with-box-before-loop")
                showBoxes();
            else
                QTimer::singleShot(0, showBoxes);
            const int code = QApplication::exec();
            std::printf("event loop returned %d, dialog answered %d\n", code, answer.answered());
            return code;
        }
        if (m_mode == "refuse-in-event") {
            // A slot hands the engine interface a path it did not check: the
            // interface makes the command, reports the fault, sends nothing,
            // and the loop goes on to the next event, whose command is sent.
            PrintingEngine engine;
            QTimer::singleShot(0, [&engine] {
                engine.setParameters({{QStringLiteral("/POINT:lf\n> delete CHART:C"), {{"x", "1"}}}}, {}, QString());
            });
            QTimer::singleShot(0, [&engine] { engine.setParameters({{"/POINT:p", {{"x", "1"}}}}, {}, QString()); });
            QTimer::singleShot(0, [] { QApplication::exit(0); });
            const int code = QApplication::exec();
            std::printf("event loop returned %d\n", code);
            return code;
        }
        if (m_mode == "fatal")
            qFatal("fatal from Qt");
        if (m_mode == "numeric-locale") {
            std::printf("LC_NUMERIC=%s\n", std::setlocale(LC_NUMERIC, nullptr));
            return 0;
        }
        if (m_mode == "packages") {
            initInternationalization(qApp, {QStringLiteral("Demo"), QStringLiteral("Extra")});
            for (const std::string& package : zel::TranslationManager::requiredPackages())
                std::printf("%s\n", package.c_str());
            return 0;
        }
        if (m_mode == "translate") {
            int languageChanges = 0;
            struct Counter : QObject {
                int& count;
                explicit Counter(int& c) : count(c) {}
                bool eventFilter(QObject*, QEvent* event) override
                {
                    if (event->type() == QEvent::LanguageChange)
                        ++count;
                    return false;
                }
            } counter(languageChanges);
            qApp->installEventFilter(&counter);
            initInternationalization(qApp, {});
            std::printf("installed=%d Shift=%s\n", languageChanges,
                        qPrintable(QCoreApplication::translate("QShortcut", "Shift")));
            return 0;
        }
        if (m_mode == "save-past-size-limit") {
            // Nothing but the application object stands between the write and the signal.
            rlimit limit{};
            getrlimit(RLIMIT_FSIZE, &limit);
            limit.rlim_cur = 50000;
            if (setrlimit(RLIMIT_FSIZE, &limit) != 0)
                return 3;
            QString reason;
            const bool saved = zel::FileSaver::save(qEnvironmentVariable("ZEL_SAVED_FILE"), QByteArray(200000, 'x'), &reason);
            std::printf("saved=%d reason=%s\n", saved, qPrintable(reason));
            return 0;
        }
        return 2;
    }

private:
    std::string m_mode;
    ModalAnswerer* m_answer = nullptr;
};

} // namespace

int main(int argc, char** argv)
{
    FixtureApplication application(argc > 1 ? argv[1] : "");
    return application.exec(argc, argv);
}
