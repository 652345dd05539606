#include "DemoApplication.h"

#include "DemoConfigStore.h"
#include "shell/SplashScreen.h"

#include <zel/ProgressWgt.h>
#include <zel/QUserMsg.h>

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QLinearGradient>
#include <QMainWindow>
#include <QPainter>
#include <QStatusBar>
#include <QTimer>
#include <QVBoxLayout>

#include <cstdio>
#include <memory>

namespace {

QString optionValue(const QStringList& arguments, const QString& option)
{
    const int index = arguments.indexOf(option);
    return index >= 0 && index + 1 < arguments.size() ? arguments.at(index + 1) : QString();
}

// The picture above the splash's version line.
QPixmap splashPicture()
{
    QPixmap picture(480, 200);
    QPainter painter(&picture);
    QLinearGradient gradient(0, 0, 480, 200);
    gradient.setColorAt(0, QColor(20, 40, 90));
    gradient.setColorAt(1, QColor(10, 120, 140));
    painter.fillRect(picture.rect(), gradient);
    painter.setPen(Qt::white);
    QFont title = painter.font();
    title.setPointSize(22);
    title.setBold(true);
    painter.setFont(title);
    painter.drawText(picture.rect(), Qt::AlignCenter, QStringLiteral("libZELGuiApplication"));
    return picture;
}

// FILE.png -> FILE-splash.png
QString splashScreenshotFile(const QString& file)
{
    const QFileInfo info(file);
    return info.dir().filePath(info.completeBaseName() + QStringLiteral("-splash.") + info.suffix());
}

} // namespace

int DemoApplication::run(int, char**)
{
    initInternationalization(qApp, {QStringLiteral("Demo")});
    m_screenshotFile = optionValue(QCoreApplication::arguments(), QStringLiteral("--screenshot"));

    new DemoConfigStore; // registered for the whole run
    auto splash = std::make_unique<SplashScreen>();
    m_splash = splash.get();
    splash->setPixmap(splashPicture());
    splash->show();
    splash->setComment(zel::QUserMsg("Building the main window"));

    QMainWindow window;
    window.setWindowTitle(ConfigStoreBase::baseInstance()->getAppName());
    auto* central = new QWidget(&window);
    auto* layout = new QVBoxLayout(central);
    layout->addWidget(new QLabel(zel::QUserMsg("Built on libZELGuiApplication."), central));
    window.setCentralWidget(central);
    addProgress(window);
    window.statusBar()->showMessage(zel::QUserMsg("Ready"));
    window.resize(640, 400);
    splash->setComment(zel::QUserMsg("Ready"));
    window.show();

    if (!m_screenshotFile.isEmpty())
        QTimer::singleShot(500, &window, [this, &window] { takeScreenshots(window); });
    else
        QTimer::singleShot(1500, splash.get(), [this] { m_splash->hide(); });
    return QApplication::exec();
}

// A simulated engine run: progress in the status bar, interruptible.
void DemoApplication::addProgress(QMainWindow& window)
{
    m_progress = new ProgressWgt(window.statusBar());
    m_progress->setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Preferred);
    m_progress->enableInterruptButton();
    window.statusBar()->addPermanentWidget(m_progress, 0);
    m_progress->setProgress(47, zel::QUserMsg("Solving"));

    auto* timer = new QTimer(&window);
    QObject::connect(timer, &QTimer::timeout, m_progress, [this, percent = 47]() mutable {
        percent = (percent + 3) % 101;
        m_progress->setProgress(percent, zel::QUserMsg("Solving"));
    });
    QObject::connect(m_progress, &ProgressWgt::interruptRequested, &window, [&window, timer, this] {
        timer->stop();
        m_progress->resetProgress();
        window.statusBar()->showMessage(zel::QUserMsg("Interrupted"), 2000);
    });
    if (m_screenshotFile.isEmpty())
        timer->start(200);
}

void DemoApplication::takeScreenshots(QMainWindow& window)
{
    const QString splashFile = splashScreenshotFile(m_screenshotFile);
    const bool splashSaved = !m_splash->isVisible() || m_splash->grab().save(splashFile);
    const bool saved = window.grab().save(m_screenshotFile);
    std::printf("%s %s\n", saved ? "Screenshot written to" : "Could not write screenshot",
                qPrintable(m_screenshotFile));
    if (m_splash->isVisible())
        std::printf("%s %s\n", splashSaved ? "Splash screenshot written to" : "Could not write splash screenshot",
                    qPrintable(splashFile));
    QCoreApplication::exit(saved && splashSaved ? 0 : 1);
}
