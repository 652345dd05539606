#include "DemoOptions.h"

namespace {

bool parseHostAndPort(const QString& text, DemoOptions* options)
{
    const int colon = text.lastIndexOf(QLatin1Char(':'));
    if (colon <= 0)
        return false;
    bool ok = false;
    const uint port = text.mid(colon + 1).toUInt(&ok);
    if (!ok || port == 0 || port > 65535)
        return false;
    options->connectHost = text.left(colon);
    options->connectPort = static_cast<unsigned short>(port);
    return true;
}

} // namespace

bool DemoOptions::parse(const QStringList& arguments, DemoOptions* out, QString* error)
{
    DemoOptions options;
    for (int i = 0; i < arguments.size(); ++i) {
        const QString& option = arguments[i];
        if (option == QLatin1String("--quit-when-idle")) {
            options.quitWhenIdle = true;
            continue;
        }
        if (option == QLatin1String("--solve")) {
            options.solve = true;
            continue;
        }
        static const QStringList withValue{"--screenshot", "--connect", "--script", "--select", "--focus"};
        if (!withValue.contains(option)) {
            *error = QStringLiteral("unknown option \"%1\"").arg(option);
            return false;
        }
        if (i + 1 >= arguments.size()) {
            *error = QStringLiteral("option \"%1\" needs a value").arg(option);
            return false;
        }
        const QString& value = arguments[++i];
        if (option == QLatin1String("--screenshot")) {
            options.screenshotFile = value;
        } else if (option == QLatin1String("--script")) {
            options.scriptFile = value;
        } else if (option == QLatin1String("--focus")) {
            options.focusParameter = value;
        } else if (option == QLatin1String("--select")) {
            options.selectPath = value;
        } else if (!parseHostAndPort(value, &options)) {
            *error = QStringLiteral("option \"--connect\" needs HOST:PORT, not \"%1\"").arg(value);
            return false;
        }
    }
    *out = options;
    return true;
}

QString DemoOptions::usage()
{
    return QStringLiteral("usage: zel-demo [--connect HOST:PORT] [--script FILE] [--solve] [--quit-when-idle]\n"
                          "                [--select PATH] [--focus NAME] [--screenshot FILE]\n");
}
