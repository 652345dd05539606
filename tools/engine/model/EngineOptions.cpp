#include "EngineOptions.h"

namespace zel::engine {

namespace {

bool parsePort(const QString& text, unsigned short* out)
{
    bool ok = false;
    const uint value = text.toUInt(&ok);
    if (!ok || value > 65535)
        return false;
    *out = static_cast<unsigned short>(value);
    return true;
}

} // namespace

bool EngineOptions::parse(const QStringList& arguments, EngineOptions* out, QString* error)
{
    EngineOptions options;
    for (int i = 0; i < arguments.size(); ++i) {
        const QString& option = arguments[i];
        if (option == QLatin1String("-g")) {
            options.startedByLibrary = true;
            continue;
        } else if (option == QLatin1String("-v")) {
            continue; // the library's other mode flag: nothing to do here
        } else if (option == QLatin1String("--trace")) {
            options.trace = true;
            continue;
        } else if (option == QLatin1String("--help") || option == QLatin1String("-h")) {
            options.help = true;
            continue;
        }
        static const QStringList withValue{"-p", "--port", "-vp", "-externalport", "--host",
                                           "--scenario", "--model", "--record"};
        if (!withValue.contains(option)) {
            *error = QStringLiteral("unknown option \"%1\"").arg(option);
            return false;
        }
        if (i + 1 >= arguments.size()) {
            *error = QStringLiteral("option \"%1\" needs a value").arg(option);
            return false;
        }
        const QString value = arguments[++i];
        bool ok = true;
        if (option == QLatin1String("-p") || option == QLatin1String("--port"))
            ok = parsePort(value, &options.port);
        else if (option == QLatin1String("-vp"))
            ok = parsePort(value, &options.viewerPort);
        else if (option == QLatin1String("-externalport"))
            ok = parsePort(value, &options.externalPort);
        else if (option == QLatin1String("--host"))
            options.host = value;
        else if (option == QLatin1String("--scenario"))
            options.scenarioFile = value;
        else if (option == QLatin1String("--model"))
            options.modelFile = value;
        else
            options.recordFile = value;
        if (!ok) {
            *error = QStringLiteral("option \"%1\" needs a port number, not \"%2\"").arg(option, value);
            return false;
        }
    }
    *out = options;
    return true;
}

QString EngineOptions::usage()
{
    return QStringLiteral(
        "usage: zel_engine [-g] [-v] [-p|--port PORT] [-vp VPORT] [-externalport XPORT]\n"
        "                  [--host ADDRESS] [--model FILE] [--scenario FILE] [--record FILE] [--trace]\n"
        "Listens on loopback only; port 0 picks a free port. Prints \"PORT n\" once listening,\n"
        "unless -g (the library's command line) named a fixed port.\n"
        "ZEL_ENGINE_MODEL and ZEL_ENGINE_SCENARIO name the files that --model and --scenario do not.\n");
}

void EngineOptions::takeFilesFromEnvironment(const QProcessEnvironment& environment)
{
    if (modelFile.isEmpty())
        modelFile = environment.value(QStringLiteral("ZEL_ENGINE_MODEL"));
    if (scenarioFile.isEmpty())
        scenarioFile = environment.value(QStringLiteral("ZEL_ENGINE_SCENARIO"));
}

} // namespace zel::engine
