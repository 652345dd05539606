#pragma once

#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

namespace zel::engine {

// The engine's command line: the library's "-g -p PORT -v -vp VPORT
// -externalport XPORT" and the stand-in's own long options.
struct EngineOptions
{
    unsigned short port = 0; // 0: pick a free port
    unsigned short viewerPort = 0;
    unsigned short externalPort = 0;
    QString host;            // empty: 127.0.0.1 and the machine's name when it is loopback
    QString scenarioFile;
    QString modelFile;
    QString recordFile;      // actions, host messages and interrupts, one a line
    QString stateFile;       // the whole tree, rewritten at start and after every command
    int generatedObjects = 0; // above 0: a generated model of about this many objects is added at start
    bool trace = false;
    bool help = false;
    bool startedByLibrary = false; // -g: the library's command line, whose starter knows the port
    // Seconds to wait for the connection once listening, 0 for ever. The
    // library gives up long before the default limit for its command line;
    // the limit ends an engine whose application went away while it started.
    int acceptLimitSeconds = 0;
    static constexpr int libraryAcceptLimitSeconds = 60;

    // The "PORT n" line is for whoever has to learn the port: someone who
    // started the engine by hand, or asked for a free one.
    bool announcesPort() const { return port == 0 || !startedByLibrary; }

    // False with *error set for an unknown option, a missing value, a stray argument or a bad port.
    static bool parse(const QStringList& arguments, EngineOptions* out, QString* error);
    static QString usage();

    // The library starts the engine with a fixed command line: ZEL_ENGINE_MODEL
    // and ZEL_ENGINE_SCENARIO name the files the command line did not, and
    // ZEL_ENGINE_GENERATE the generated model's size; false with *error set
    // when that size is not a number above 0.
    bool takeFilesFromEnvironment(const QProcessEnvironment& environment, QString* error = nullptr);
};

} // namespace zel::engine
