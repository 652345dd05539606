#include <zel/QTApplication.h>

#include <zel/DebugErrorDialog.h>
#include <zel/QUserMsg.h>
#include <zel/StringConversions.h>
#include <zel/TranslationManager.h>
#include <zel/ZELFile.h>

#include "core/QtMessageFilter.h"

#include <QApplication>
#include <QTimer>
#include <QTranslator>

#include <clocale>
#include <csignal>
#include <exception>
#include <iostream>
#include <vector>

namespace zel {

namespace {

const char* const c_frameworkPackages[] = {
    "GuiApplication", "GuiViewer", "External", "ApplicationSupport", "Units", "AbstractDataModels",
    "System", "KSLParseUtilities", "Error", "Exception", "Utilities",
};

// Qt 5 does not let exceptions cross its event loop: catch them where an event
// is delivered, report them like an error leaving the body, and end the loop.
class BoundaryApplication : public QApplication
{
public:
    BoundaryApplication(int& argc, char** argv, QTApplication& owner)
        : QApplication(argc, argv)
        , m_owner(owner)
    {
    }

    bool notify(QObject* receiver, QEvent* event) override
    {
        try {
            return QApplication::notify(receiver, event);
        } catch (const std::exception& e) {
            reportEscapedError(e.what());
        } catch (...) {
            reportEscapedError("unknown exception");
        }
        return false;
    }

private:
    void reportEscapedError(const std::string& text)
    {
        // The report on screen ends the application once it is answered; what
        // escapes meanwhile, a consequence of the same failure, is not told.
        if (m_reporting)
            return;
        m_reporting = true;
        m_owner.reportUnexpectedError(text);
        m_reporting = false;
        endEveryLoop();
    }

    // The application ends after the report, whatever stage it is at: the
    // loops running now end at once (a modal box's with the main loop), and
    // so does every loop that starts later: the main loop when the report
    // came before it ran (Qt forgets an exit called before then), a box
    // opened on the way out.
    void endEveryLoop()
    {
        exit(BasicApplication::c_unexpectedErrorExitCode);
        if (m_ending)
            return;
        m_ending = new QTimer(this);
        connect(m_ending, &QTimer::timeout, this, [] { exit(BasicApplication::c_unexpectedErrorExitCode); });
        m_ending->start(0);
    }

    QTimer* m_ending = nullptr;
    bool m_reporting = false;
    QTApplication& m_owner;
};

QString qtTranslationDirectory()
{
    QString directory = qEnvironmentVariable("QT_TRANSLATION_FILES");
    if (directory.isEmpty()) {
        const QString qtDir = qEnvironmentVariable("TARVO_QT_DIR");
        if (!qtDir.isEmpty())
            directory = qtDir + QLatin1String("/translations");
    }
    return directory;
}

} // namespace

const char* QTApplication::debugSleepEnvVar()
{
    return "ZEL_GUIDEBUG_SLEEP";
}

int QTApplication::exec(int argc, char** argv)
{
    // Qt 5 picks its own colour model on every platform; the message
    // handler stays installed for the rest of the process.
    qInstallMessageHandler(QtMessageFilter::applicationHandler);
    // A write past the file size limit (which batch shells often set) then
    // fails with "File too large" and is reported like any failed save,
    // instead of ending the process.
    std::signal(SIGXFSZ, SIG_IGN);
    BoundaryApplication application(argc, argv, *this);
    // Numbers are read and written the same way whatever the user's locale.
    std::setlocale(LC_NUMERIC, "C");
    return BasicApplication::exec(argc, argv);
}

void QTApplication::initInternationalization(QApplication*, const QStringList& packages)
{
    for (const QString& package : packages)
        TranslationManager::requirePackageDictionary(package.toLatin1().toStdString());
    for (const char* package : c_frameworkPackages)
        TranslationManager::requirePackageDictionary(package);

    const QString locale = MakeQString(TranslationManager::initialize());
    // Never deleted: it lives until the process ends, held here so that it
    // stays reachable (not a leak) once the application object is gone.
    static auto* s_translators = new std::vector<QTranslator*>;
    auto* translator = new QTranslator;
    s_translators->push_back(translator);
    if (locale.isEmpty())
        return;

    const QString directory = qtTranslationDirectory();
    if (directory.isEmpty())
        return;

    const QString name = QLatin1String("qt_") + locale;
    translator->load(name.toLower(), MakeQString(ZELFile::convertToUnixSlashes(MakeStdString(directory))));
    QCoreApplication::installTranslator(translator);
}

void QTApplication::unexpectedError(const std::string& text)
{
    BasicApplication::unexpectedError(text);
    TranslationManager::initialize();

    const QString message =
        QUserMsg("The application has encountered an unexpected problem and will now terminate:\n\n%1\n\n"
                 "Please report this error, along with the circumstances in which it occurred.\n\n"
                 "The following information may be useful to Tarvo support:\n\n"
                 "Unexpected error: %1\n\n")
            .arg(text)
            .str();
    std::cerr << MakeStdString(message) << std::endl;

    DebugErrorDialog dialog(nullptr, "expectation failed");
    dialog.setWindowTitle(QUserMsg("Fatal Error"));
    dialog.setText(message);
    dialog.setType(static_cast<errorType>(32));
    dialog.exec();
}

} // namespace zel
