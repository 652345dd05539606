#include "DemoApplication.h"

#include <zel/QUserMsg.h>

#include <QApplication>
#include <QLabel>
#include <QMainWindow>
#include <QStatusBar>
#include <QTimer>
#include <QVBoxLayout>

#include <cstdio>

namespace {

QString optionValue(const QStringList& arguments, const QString& option)
{
    const int index = arguments.indexOf(option);
    return index >= 0 && index + 1 < arguments.size() ? arguments.at(index + 1) : QString();
}

} // namespace

int DemoApplication::run(int, char**)
{
    initInternationalization(qApp, {QStringLiteral("Demo")});
    m_screenshotFile = optionValue(QCoreApplication::arguments(), QStringLiteral("--screenshot"));

    QMainWindow window;
    window.setWindowTitle(zel::QUserMsg("ZEL GUI Application demo"));
    auto* central = new QWidget(&window);
    auto* layout = new QVBoxLayout(central);
    layout->addWidget(new QLabel(zel::QUserMsg("Built on libZELGuiApplication."), central));
    window.setCentralWidget(central);
    window.statusBar()->showMessage(zel::QUserMsg("Ready"));
    window.resize(640, 400);
    window.show();

    if (!m_screenshotFile.isEmpty()) {
        QTimer::singleShot(500, &window, [this, &window] {
            const bool saved = window.grab().save(m_screenshotFile);
            std::printf("%s %s\n", saved ? "Screenshot written to" : "Could not write screenshot",
                        qPrintable(m_screenshotFile));
            QCoreApplication::exit(saved ? 0 : 1);
        });
    }
    return QApplication::exec();
}
