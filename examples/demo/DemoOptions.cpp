/*
 * Turns the demo's command line into a DemoOptions value or an error text. One Definitions object
 * holds the parser together with the options registered in it, so parse and usage work from the
 * same set. parse lets the parser sort the words, checks the values that must have a certain form
 * (address, timeout, tool command, object count), and takes the other texts and flags as they
 * come. The result is built in a local struct and copied out last, so a failed parse leaves the
 * caller's struct as it was.
 */
#include "DemoOptions.h"

#include "ShellWords.h"

#include <QCommandLineParser>

namespace {

// Members are built in the order of declaration and before the constructor's body runs, so the
// options exist when the body registers them. The parser keeps its own copies; the members here
// are the keys parse asks it with. An option built with a value name, such as FILE, requires a
// value, and one without is a plain flag.
struct Definitions
{
    Definitions()
    {
        parser.setApplicationDescription(QStringLiteral("Opens the demo window against the stand-in engine."));
        // An option left out of this list is unknown to the parser: giving it on the command line
        // fails the parse, and isSet and value find nothing for it. A new member has to be added
        // here too.
        parser.addOptions({connect, script, solve, quitWhenIdle, select, focus, screenshot, replyTimeout, host, find,
                           toolCommand, fileDialog, tab, viewFile, options, generate});
    }

    QCommandLineParser parser;
    const QCommandLineOption connect{QStringLiteral("connect"),
                                     QStringLiteral("A running engine instead of starting one."),
                                     QStringLiteral("HOST:PORT")};
    const QCommandLineOption script{QStringLiteral("script"),
                                    QStringLiteral("Sends its KSL blocks one by one, printing the cache after each."),
                                    QStringLiteral("FILE")};
    const QCommandLineOption solve{QStringLiteral("solve"), QStringLiteral("Sends \">solve\" after loading the model.")};
    const QCommandLineOption quitWhenIdle{QStringLiteral("quit-when-idle"),
                                          QStringLiteral("Quits once every command is done.")};
    const QCommandLineOption select{QStringLiteral("select"),
                                    QStringLiteral("The object shown at start, instead of the first."),
                                    QStringLiteral("PATH")};
    const QCommandLineOption focus{QStringLiteral("focus"),
                                   QStringLiteral("That parameter's row takes the focus once the commands are done."),
                                   QStringLiteral("NAME")};
    const QCommandLineOption tab{QStringLiteral("tab"),
                                 QStringLiteral("The workspace shown at start (\"Objects\" or \"Command Editor\"); the "
                                                "Command Editor shows the selected object."),
                                 QStringLiteral("NAME")};
    const QCommandLineOption screenshot{
        QStringLiteral("screenshot"),
        QStringLiteral("Writes the window to a PNG once the commands are done, and quits."), QStringLiteral("FILE")};
    const QCommandLineOption find{QStringLiteral("find"),
                                  QStringLiteral("The object tree's find bar opens with the text once the commands are done."),
                                  QStringLiteral("TEXT")};
    const QCommandLineOption fileDialog{
        QStringLiteral("file-dialog"),
        QStringLiteral("With --screenshot, also opens File > Save State... and writes the dialog to FILE-filedialog.png.")};
    const QCommandLineOption host{
        QStringLiteral("host"),
        QStringLiteral("Host mode: talks to the project host that the engine's scenario plays after REDY.")};
    const QCommandLineOption replyTimeout{
        QStringLiteral("reply-timeout"),
        QStringLiteral("How long the engine may leave a request unanswered before the demo gives up on it."),
        QStringLiteral("SECONDS")};
    // The whole command is one value of the option, so it is quoted once for the outer shell and
    // its inner quotes are left for ShellWords: --tool-command "sort 'my file'" gives the words
    // sort and my file.
    const QCommandLineOption toolCommand{
        QStringLiteral("tool-command"),
        QStringLiteral("The program and arguments that Tools > Run Tool runs, instead of the engine's --help; "
                       "words are quoted as in a shell, with '...' or \"...\"."),
        QStringLiteral("COMMAND")};
    const QCommandLineOption generate{
        QStringLiteral("generate"),
        QStringLiteral("The engine starts with a generated model of about N objects in wide branches as well."),
        QStringLiteral("N")};
    const QCommandLineOption options{
        QStringLiteral("options"),
        QStringLiteral("Opens Edit > Options... on the page once the commands are done; with --screenshot, writes the "
                       "dialog to FILE-options.png."),
        QStringLiteral("PAGE")};
    const QCommandLineOption viewFile{QStringLiteral("view-file"),
                                      QStringLiteral("Opens a viewer that follows the file as it grows."),
                                      QStringLiteral("FILE")};
};

// Writes to options only once both parts are accepted, so a refused text changes neither host nor
// port.
bool parseHostAndPort(const QString& text, DemoOptions* options)
{
    // The last colon separates the port, so a host may hold colons itself: "::1:5000" gives host
    // "::1" and port 5000. The index is -1 without a colon and 0 with an empty host, and both are
    // refused.
    const int colon = text.lastIndexOf(QLatin1Char(':'));
    if (colon <= 0)
        return false;
    bool ok = false;
    // The conversion fails for an empty port, as in "localhost:", and for a sign or letters in it.
    // The range check comes before the cast below, which would otherwise wrap 65537 to port 1.
    const uint port = text.mid(colon + 1).toUInt(&ok);
    if (!ok || port == 0 || port > 65535)
        return false;
    options->connectHost = text.left(colon);
    options->connectPort = static_cast<unsigned short>(port);
    return true;
}

} // namespace

// The arguments come without the program's name. On false, error holds one message, for the first
// check that failed; on true, error is not touched.
bool DemoOptions::parse(const QStringList& arguments, DemoOptions* out, QString* error)
{
    Definitions definitions;
    QCommandLineParser& parser = definitions.parser;
    // The parser skips the first word as the program's name, so one is put in front; without it
    // the first real argument would be lost. parse() reports an unknown option or a missing value
    // by returning false, where process() would print the message and end the program.
    if (!parser.parse(QStringList{QStringLiteral("zel-demo")} + arguments)) {
        *error = parser.errorText();
        return false;
    }
    if (!parser.positionalArguments().isEmpty()) {
        *error = QStringLiteral("unexpected argument \"%1\"").arg(parser.positionalArguments().constFirst());
        return false;
    }
    DemoOptions options;
    // The address is only parsed when the option was given; otherwise the host stays empty and the
    // port 0.
    if (parser.isSet(definitions.connect) && !parseHostAndPort(parser.value(definitions.connect), &options)) {
        *error = QStringLiteral("option \"--connect\" needs HOST:PORT, not \"%1\"").arg(parser.value(definitions.connect));
        return false;
    }
    if (parser.isSet(definitions.replyTimeout)) {
        bool ok = false;
        options.replyTimeoutSeconds = parser.value(definitions.replyTimeout).toInt(&ok);
        // Zero is refused because replyTimeoutSeconds uses 0 for "not given". The conversion also
        // fails for text such as "2.5" or "10s".
        if (!ok || options.replyTimeoutSeconds <= 0) {
            *error = QStringLiteral("option \"--reply-timeout\" needs a whole number of seconds above 0, not \"%1\"")
                         .arg(parser.value(definitions.replyTimeout));
            return false;
        }
    }
    if (parser.isSet(definitions.toolCommand)) {
        QString quoting;
        // On failure the text in quoting completes the message. Both texts go into one arg call,
        // so a "%1" typed in the command is shown as it is and not filled in.
        if (!ShellWords::split(parser.value(definitions.toolCommand), &options.toolCommand, &quoting)) {
            *error = QStringLiteral("option \"--tool-command\" %1: %2")
                         .arg(quoting, parser.value(definitions.toolCommand));
            return false;
        }
        // An empty list already stands for the default tool, so a command without words is refused
        // here instead of silently running that default.
        if (options.toolCommand.isEmpty()) {
            *error = QStringLiteral("option \"--tool-command\" needs a program");
            return false;
        }
    }
    if (parser.isSet(definitions.generate)) {
        bool ok = false;
        options.generatedObjects = parser.value(definitions.generate).toInt(&ok);
        // As with the timeout, 0 means "not given" and cannot be asked for. A number too large for
        // an int fails the conversion and ends here too.
        if (!ok || options.generatedObjects <= 0) {
            *error = QStringLiteral("option \"--generate\" needs a number of objects above 0, not \"%1\"")
                         .arg(parser.value(definitions.generate));
            return false;
        }
        // The model is generated when the engine starts, which a connection to a running engine
        // leaves no chance for. This check follows the number's, so "--generate x --connect h:1"
        // is reported for the x.
        if (parser.isSet(definitions.connect)) {
            *error = QStringLiteral("option \"--generate\" needs the engine the demo starts, not \"--connect\"");
            return false;
        }
    }
    // These options have no default value, so value() is empty for one that was not given. An
    // option given with an empty text therefore cannot be told from one left out.
    options.screenshotFile = parser.value(definitions.screenshot);
    options.scriptFile = parser.value(definitions.script);
    options.quitWhenIdle = parser.isSet(definitions.quitWhenIdle);
    options.solve = parser.isSet(definitions.solve);
    options.focusParameter = parser.value(definitions.focus);
    options.selectPath = parser.value(definitions.select);
    options.tab = parser.value(definitions.tab);
    options.findText = parser.value(definitions.find);
    options.host = parser.isSet(definitions.host);
    options.fileDialog = parser.isSet(definitions.fileDialog);
    options.viewFile = parser.value(definitions.viewFile);
    options.optionsPage = parser.value(definitions.options);
    *out = options;
    return true;
}

QString DemoOptions::usage()
{
    // The temporary lives until the end of the statement, and the help text is returned as a
    // string of its own.
    return Definitions().parser.helpText();
}
