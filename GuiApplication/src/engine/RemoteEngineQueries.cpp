#include <zel/RemoteEngineInterface.h>

#include <zel/BoolFromEnvironment.h>
#include <zel/DebugErrorDialog.h>
#include <zel/EngineProtocolInterface.h>
#include <zel/QStringSetUtils.h>
#include <zel/QStringUtils.h>
#include <zel/QUserMsg.h>
#include <zel/StringConversions.h>

namespace {
const zel::BoolFromEnvironment s_waitForEngine("ZEL_SENDQUERY_WAIT_FOR_ENGINE");

void showQueryFailed(const QString& query)
{
    zel::DebugErrorDialog dialog(nullptr, "expectation failed");
    dialog.setWindowTitle(zel::QUserMsg("Query Failed"));
    dialog.setText(zel::QUserMsg("The query '%1' could not be processed as the engine is busy.\n"
                                 "If after continuing you experience unexpected behaviour please report this failure.")
                       .arg(zel::MakeStdString(query))
                       .str());
    dialog.exec();
}
} // namespace

QString RemoteEngineInterface::sendQuery(const QString& query, bool showError)
{
    if (!isIdle())
        waitWhileBusy(s_waitForEngine.isSet() ? -1.0f : 1.0f);
    if (isProcessing()) {
        if (showError)
            showQueryFailed(query);
        return QString();
    }
    return zel::MakeQString(m_protocol->sendAndBlock("QURY", zel::MakeStdString(query)));
}

std::map<QString, std::set<QString>> RemoteEngineInterface::getTypesByCategoryInternal()
{
    std::map<QString, std::set<QString>> typesByCategory;
    const QString answer = sendQuery(QStringLiteral("object types for all categories"), true);
    for (const QString& line : QStringUtils::qStringToQStringVector(answer, QLatin1Char('\n'))) {
        const QStringList parts = line.split(QLatin1Char(';'));
        if (parts.size() == 2)
            typesByCategory[parts[0]] = QStringSetUtils::qStringToQStringSet(parts[1]);
    }
    return typesByCategory;
}
