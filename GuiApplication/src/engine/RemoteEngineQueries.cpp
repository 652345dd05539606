#include <zel/RemoteEngineInterface.h>

#include <zel/BoolFromEnvironment.h>
#include <zel/DebugErrorDialog.h>
#include <zel/EngineProtocolInterface.h>
#include <zel/KSLCache.h>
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

// "name = value" lines; lines without "=" are skipped.
ParamMap nameValueMap(const QString& answer)
{
    ParamMap result;
    for (const QString& line : QStringUtils::qStringToQStringVector(answer, QLatin1Char('\n'))) {
        const int equals = line.indexOf(QLatin1Char('='));
        if (equals > 0)
            result[line.left(equals).trimmed()] = line.mid(equals + 1).trimmed();
    }
    return result;
}

void appendDescendants(const KSLCache& cache, const QString& parentPath, std::vector<QString>& out)
{
    std::vector<QString> children;
    cache.getChildObjectPaths(parentPath, children);
    for (const QString& child : children) {
        out.push_back(child);
        appendDescendants(cache, child, out);
    }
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

std::vector<QString> RemoteEngineInterface::getObjectsByParent(const QString& parentPath)
{
    std::vector<QString> paths;
    if (const KSLCache* cache = getKSLQuery())
        appendDescendants(*cache, parentPath, paths);
    return paths;
}

ParamMap RemoteEngineInterface::getObjectParamsByPath(const QString& path, UnitsType units)
{
    if (units == Cache) {
        ParamMap parameters;
        if (const KSLCache* cache = getKSLQuery())
            cache->getParameters(path, {3, 2}, parameters); // set or not, external
        return parameters;
    }
    const QString unitsWord = units == Base ? QStringLiteral("Base") : QStringLiteral("Preferred");
    const QString query = QStringLiteral("object parameters by path,") + path + QLatin1Char(',') + unitsWord;
    return nameValueMap(sendQuery(query, true));
}

QString RemoteEngineInterface::getObjectExternalKSL(const QString& path)
{
    QString text;
    if (const KSLCache* cache = getKSLQuery())
        cache->getObjectState(path, KSLQueryInterface::External, text);
    return text;
}
