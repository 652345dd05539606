#pragma once

#include <QString>
#include <QStringList>

// The demo's command line.
struct DemoOptions
{
    QString screenshotFile; // --screenshot FILE: write the window to a PNG once the commands are done, and quit
    QString connectHost;    // --connect HOST:PORT: a running engine instead of starting one
    unsigned short connectPort = 0;
    QString scriptFile;     // --script FILE: send its KSL blocks one by one, printing the cache after each
    bool quitWhenIdle = false; // --quit-when-idle: quit once every command is done
    bool solve = false;        // --solve: send ">solve" after loading the model
    QString focusParameter;    // --focus NAME: that parameter's row takes the focus once the commands are done
    QString selectPath;        // --select PATH: the object shown at start, instead of the first
    QString tab;               // --tab NAME: the edit area's page shown at start ("Command Editor": the selected object's KSL)
    QString findText;          // --find TEXT: the tree's find bar opens with the text once the commands are done
    bool host = false;         // --host: host mode; the engine's scenario plays the project host
    int replyTimeoutSeconds = 0; // --reply-timeout SECONDS: how long a request may go unanswered (0: the library's)
    QStringList toolCommand;   // --tool-command "PROGRAM ARGS": what Tools > Run Tool runs (the engine's --help if empty)
    bool fileDialog = false;   // --file-dialog: with --screenshot, File > Save State... is opened and written too
    QString viewFile;          // --view-file FILE: a viewer follows the file as it grows (File > View File...)
    int generatedObjects = 0;  // --generate N: the engine starts with a generated model of about N objects besides the demo's
    QString optionsPage;       // --options PAGE: Edit > Options... opens on that page once the commands are done

    // False with *error set for an unknown option, a missing value, a stray argument or a bad HOST:PORT.
    static bool parse(const QStringList& arguments, DemoOptions* out, QString* error);
    static QString usage();
};
