/*
 * Turns the engine's command line, and then its environment, into an EngineOptions. parse and
 * usage each build a fresh Definitions, which holds the Qt parser together with its option
 * objects, so no parser state outlives the call. parse fills a local EngineOptions and copies it
 * to the caller once every check has passed. takeFilesFromEnvironment has to come after parse,
 * because parse overwrites the whole struct and the environment fills only what is still unset.
 */
#include "EngineOptions.h"

#include <QCommandLineParser>

namespace zel::engine {

namespace {

struct Definitions
{
    // The library writes its words with one dash ("-vp", "-externalport"),
    // so every word after a single dash is one long option, not a row of letters.
    Definitions()
    {
        parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
        parser.setApplicationDescription(QStringLiteral(
            "Listens on loopback only; port 0 picks a free port. Prints \"PORT n\" once listening,\n"
            "unless -g (the library's command line) named a fixed port.\n"
            "ZEL_ENGINE_MODEL and ZEL_ENGINE_SCENARIO name the files that --model and --scenario do not,\n"
            "ZEL_ENGINE_GENERATE the size --generate does not.\n"
            "Started with -g, it waits for its connection 60 s unless --accept-limit says otherwise."));
        // The option members have initialisers, so they exist before this body runs. An option
        // left out of this list would be rejected as unknown, even with a member declared for it.
        parser.addOptions({startedByLibrary, otherMode, port, viewerPort, externalPort, host, model, scenario, record,
                           state, generate, acceptLimit, trace, help});
    }

    QCommandLineParser parser;
    const QCommandLineOption startedByLibrary{QStringLiteral("g"),
                                              QStringLiteral("Started by the library, which knows the port.")};
    // Takes no value: in "-v 5" the 5 becomes a positional argument, which parse refuses.
    const QCommandLineOption otherMode{QStringLiteral("v"), QStringLiteral("The library's other mode flag; ignored.")};
    const QCommandLineOption port{{QStringLiteral("p"), QStringLiteral("port")},
                                  QStringLiteral("The port to listen on."), QStringLiteral("PORT")};
    // Still checked as a port: parse runs it through takePort, so "-vp 70000" fails the whole
    // command line.
    const QCommandLineOption viewerPort{QStringLiteral("vp"),
                                        QStringLiteral("The library's viewer port; accepted, not used."),
                                        QStringLiteral("VPORT")};
    const QCommandLineOption externalPort{QStringLiteral("externalport"),
                                          QStringLiteral("The library's external port; accepted, not used."),
                                          QStringLiteral("XPORT")};
    // No default value is registered, so parse stores an empty string when the option is absent.
    const QCommandLineOption host{QStringLiteral("host"),
                                  QStringLiteral("The address to listen on (default 127.0.0.1)."),
                                  QStringLiteral("ADDRESS")};
    const QCommandLineOption model{QStringLiteral("model"), QStringLiteral("The model file."),
                                   QStringLiteral("FILE")};
    const QCommandLineOption scenario{QStringLiteral("scenario"), QStringLiteral("The scenario file."),
                                      QStringLiteral("FILE")};
    const QCommandLineOption record{QStringLiteral("record"),
                                    QStringLiteral("Records actions, host messages and interrupts, one a line."),
                                    QStringLiteral("FILE")};
    const QCommandLineOption state{QStringLiteral("state"),
                                   QStringLiteral("Writes the whole object tree, as the full update text, at start "
                                                  "and after every command."),
                                   QStringLiteral("FILE")};
    const QCommandLineOption generate{
        QStringLiteral("generate"),
        QStringLiteral("Adds a generated model of about N objects in wide branches (\"/CASE:Generated\")."),
        QStringLiteral("N")};
    const QCommandLineOption acceptLimit{
        QStringLiteral("accept-limit"),
        QStringLiteral("Gives up (exit code 4) when no connection comes within SECONDS of listening; 0: waits for ever."),
        QStringLiteral("SECONDS")};
    const QCommandLineOption trace{QStringLiteral("trace"),
                                   QStringLiteral("Prints every frame in and out on standard error.")};
    const QCommandLineOption help{{QStringLiteral("h"), QStringLiteral("help")},
                                  QStringLiteral("Shows this help.")};
};

// The option as the command line last spelled it, for an error the user recognises.
QString spelling(const QStringList& arguments, const QCommandLineOption& option)
{
    // Searched from the end because QCommandLineParser::value() returns the last value given. With
    // "-p 1 --port=x" the bad text is "x", and the message names "--port" rather than "-p".
    for (auto it = arguments.crbegin(); it != arguments.crend(); ++it) {
        QString name = it->section(QLatin1Char('='), 0, 0);
        while (name.startsWith(QLatin1Char('-')))
            name.remove(0, 1);
        if (option.names().contains(name))
            return it->section(QLatin1Char('='), 0, 0);
    }
    return QLatin1Char('-') + option.names().constFirst();
}

bool takePort(const Definitions& definitions, const QCommandLineOption& option, const QStringList& arguments,
              unsigned short* out, QString* error)
{
    // An absent option is no error and leaves *out at the caller's default, which is 0 for the
    // three ports.
    if (!definitions.parser.isSet(option))
        return true;
    const QString text = definitions.parser.value(option);
    bool ok = false;
    const uint value = text.toUInt(&ok);
    // toUInt already refuses an empty text, letters and "-1". The upper bound keeps the cast to
    // unsigned short from wrapping: 65536 would become 0, which means a free port.
    if (!ok || value > 65535) {
        *error = QStringLiteral("option \"%1\" needs a port number, not \"%2\"").arg(spelling(arguments, option), text);
        return false;
    }
    *out = static_cast<unsigned short>(value);
    return true;
}

// A model size: a whole number above 0.
bool takeSize(const QString& text, int* out)
{
    bool ok = false;
    const int value = text.toInt(&ok);
    // *out is written only on success, so a refused size leaves the caller's old value in place. A
    // number too large for int fails in toInt.
    if (!ok || value <= 0)
        return false;
    *out = value;
    return true;
}

} // namespace

bool EngineOptions::parse(const QStringList& arguments, EngineOptions* out, QString* error)
{
    Definitions definitions;
    QCommandLineParser& parser = definitions.parser;
    // Qt takes the first element for the program's name and skips it, so one is put in front.
    // parse(), unlike process(), returns on an error instead of ending the program, which lets the
    // caller report it.
    if (!parser.parse(QStringList{QStringLiteral("zel_engine")} + arguments)) {
        *error = parser.errorText();
        return false;
    }
    if (!parser.positionalArguments().isEmpty()) {
        *error = QStringLiteral("unexpected argument \"%1\"").arg(parser.positionalArguments().constFirst());
        return false;
    }
    // Filled apart from *out, so a failure further down leaves the caller's options as they were.
    EngineOptions options;
    if (!takePort(definitions, definitions.port, arguments, &options.port, error)
        || !takePort(definitions, definitions.viewerPort, arguments, &options.viewerPort, error)
        || !takePort(definitions, definitions.externalPort, arguments, &options.externalPort, error))
        return false;
    options.startedByLibrary = parser.isSet(definitions.startedByLibrary);
    options.host = parser.value(definitions.host);
    options.scenarioFile = parser.value(definitions.scenario);
    options.modelFile = parser.value(definitions.model);
    options.recordFile = parser.value(definitions.record);
    options.stateFile = parser.value(definitions.state);
    // Without the option the size stays 0, which is how takeFilesFromEnvironment knows that it may
    // use its variable.
    if (parser.isSet(definitions.generate) && !takeSize(parser.value(definitions.generate), &options.generatedObjects)) {
        *error = QStringLiteral("option \"--generate\" needs a number of objects above 0, not \"%1\"")
                     .arg(parser.value(definitions.generate));
        return false;
    }
    // The default depends on -g: 60 seconds with it, no limit without. An explicit --accept-limit
    // replaces either, so "-g --accept-limit 0" waits for ever.
    options.acceptLimitSeconds = options.startedByLibrary ? libraryAcceptLimitSeconds : 0;
    if (parser.isSet(definitions.acceptLimit)) {
        bool ok = false;
        options.acceptLimitSeconds = parser.value(definitions.acceptLimit).toInt(&ok);
        if (!ok || options.acceptLimitSeconds < 0) {
            *error = QStringLiteral("option \"--accept-limit\" needs a number of seconds, not \"%1\"")
                         .arg(parser.value(definitions.acceptLimit));
            return false;
        }
    }
    options.trace = parser.isSet(definitions.trace);
    options.help = parser.isSet(definitions.help);
    *out = options;
    return true;
}

QString EngineOptions::usage()
{
    return Definitions().parser.helpText();
}

bool EngineOptions::takeFilesFromEnvironment(const QProcessEnvironment& environment, QString* error)
{
    // The command line wins. An empty value, as from "--model=", counts as not given and is filled
    // from here too.
    if (modelFile.isEmpty())
        modelFile = environment.value(QStringLiteral("ZEL_ENGINE_MODEL"));
    if (scenarioFile.isEmpty())
        scenarioFile = environment.value(QStringLiteral("ZEL_ENGINE_SCENARIO"));
    const QString generate = environment.value(QStringLiteral("ZEL_ENGINE_GENERATE"));
    // A size from the command line ends the matter before the variable is read as a number, so a
    // bad ZEL_ENGINE_GENERATE is then no error.
    if (generatedObjects > 0 || generate.isEmpty())
        return true;
    if (takeSize(generate, &generatedObjects))
        return true;
    // error may be null here, unlike in parse. The two file names set above stay set on this
    // failure.
    if (error)
        *error = QStringLiteral("ZEL_ENGINE_GENERATE needs a number of objects above 0, not \"%1\"").arg(generate);
    return false;
}

} // namespace zel::engine
