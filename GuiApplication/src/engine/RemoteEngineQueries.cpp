/*
 * Asks the engine questions as text phrases and converts the replies into the types callers want.
 * A method builds its phrase and passes it with its own name to query, which checks initialization
 * and hands over to sendQuery; that waits for a busy engine, then blocks on the protocol until the
 * answer arrives. QueryAnswers, QStringUtils and QStringMapUtils parse the text where a plain
 * string is not enough. An engine that stays busy yields an empty string, which goes to the
 * parsers like an answer. The refresh status request takes its own way, with a different message
 * code.
 */
#include <zel/RemoteEngineInterface.h>

#include "core/MessageBoxes.h"
#include "engine/QueryAnswers.h"

#include <zel/BoolFromEnvironment.h>
#include <zel/EngineProtocolInterface.h>
#include <zel/KSLPath.h>
#include <zel/QStringMapUtils.h>
#include <zel/QStringUtils.h>
#include <zel/QUserMsg.h>
#include <zel/StringConversions.h>


namespace {
const zel::BoolFromEnvironment s_waitForEngine("ZEL_SENDQUERY_WAIT_FOR_ENGINE");

void showQueryFailed(const QString& query)
{
    zel::MessageBoxes::showDebugError(
        zel::QUserMsg("Query Failed"),
        zel::QUserMsg("The query '%1' could not be processed as the engine is busy.\n"
                      "If after continuing you experience unexpected behaviour please report this failure.")
            .arg(zel::MakeStdString(query))
            .str());
}

// Joins with a comma and a space: "p", "a" and "b" give "p, a, b".
QString pair(const QString& phrase, const QString& first, const QString& second)
{
    return phrase + QLatin1String(", ") + first + QLatin1String(", ") + second;
}
} // namespace

// --- the exchange ----------------------------------------------------------

QString RemoteEngineInterface::sendQuery(const QString& query, bool showError)
{
    checkInitialized(__func__);
    // The wait may end with the engine still busy, so the state is tested again below. The
    // environment switch changes the argument from 1.0f to -1.0f, the value the refresh request
    // uses in every case.
    if (!isIdle())
        waitWhileBusy(s_waitForEngine.isSet() ? -1.0f : 1.0f);
    // An engine that is not idle is waited for, but only one still processing afterwards makes the
    // query fail. The caller then gets an empty string, which looks the same as an empty answer
    // from the engine.
    if (isProcessing()) {
        if (showError)
            showQueryFailed(query);
        return QString();
    }
    // Only the answer text comes back: sendAndBlock also reads the engine status that follows it,
    // and drops it. A lost connection arrives here as an exception.
    return zel::MakeQString(m_protocol->sendAndBlock("QURY", zel::MakeStdString(query)));
}

QString RemoteEngineInterface::requestRefreshRequiredStatusString()
{
    checkInitialized(__func__);
    waitWhileBusy(-1.0f);
    // Read as Latin-1, one character per byte, up to the first zero byte.
    return QString::fromLatin1(m_protocol->sendAndBlock("REFQ", std::string()).c_str());
}

// The call argument is the __func__ of the public method, so checkInitialized receives that name
// and not this helper's. Passing true means a query given up on a busy engine is also reported
// through showQueryFailed.
QString RemoteEngineInterface::query(const char* call, const QString& phrase)
{
    checkInitialized(call);
    return sendQuery(phrase, true);
}

std::map<QString, std::set<QString>> RemoteEngineInterface::getTypesByCategoryInternal()
{
    return QueryAnswers::typesByCategory(query(__func__, QStringLiteral("object types for all categories")));
}

// --- parameters ------------------------------------------------------------

ParamMap RemoteEngineInterface::queryParameters(const char* call, const QString& phrase, const QString& object,
                                                UnitsType units)
{
    // Any units value other than Preferred is sent as Base. Phrase "p" and object "/A:x" with
    // Preferred give "p,/A:x,Preferred".
    const QLatin1String unitsWord(units == Preferred ? "Preferred" : "Base");
    return QStringMapUtils::createNameValueMap(
        query(call, phrase + QLatin1Char(',') + object + QLatin1Char(',') + unitsWord));
}

// Supplies the starting values for paramsWithValues, so creating an object costs a blocking query
// first. Type "B" is sent as "object parameters for a type,B,User".
ParamMap RemoteEngineInterface::getParamsForObjectType(const QString& type)
{
    return QStringMapUtils::createNameValueMap(
        query(__func__, QStringLiteral("object parameters for a type,") + type + QStringLiteral(",User")));
}

// --- expressions -----------------------------------------------------------

std::map<QString, QString> RemoteEngineInterface::getExpressionConstants()
{
    return QueryAnswers::expressionConstants(query(__func__, QStringLiteral("expression constants")));
}

std::vector<std::pair<QString, int>> RemoteEngineInterface::getExpressionBuiltInFunctions()
{
    return QueryAnswers::builtInFunctions(query(__func__, QStringLiteral("expression built in functions")));
}

QStringList RemoteEngineInterface::getExpressionInfo(const QString& expression)
{
    // The phrase goes out as written, so its spacing is part of what the engine receives: there is
    // a space after the comma here, and none in evaluateExpression.
    return QStringUtils::qStringToQStringList(query(__func__, QStringLiteral("expression info, ") + expression));
}

QString RemoteEngineInterface::evaluateExpression(const QString& expression)
{
    return query(__func__, QStringLiteral("evaluate expression,") + expression);
}

// --- colour maps, directories, results files -------------------------------

QStringList RemoteEngineInterface::getColourMapNames()
{
    return QStringUtils::qStringToQStringList(query(__func__, QStringLiteral("colour map names")));
}

QString RemoteEngineInterface::getDefaultColourMapName()
{
    return query(__func__, QStringLiteral("default colour map name"));
}

QString RemoteEngineInterface::getEngineWorkingDirectory()
{
    return query(__func__, QStringLiteral("engine working directory"));
}

int RemoteEngineInterface::getResFileCount()
{
    return QueryAnswers::count(query(__func__, QStringLiteral("results file count")));
}

QString RemoteEngineInterface::getResFileType(const QString& file)
{
    return query(__func__, QStringLiteral("results file type, ") + file);
}

QString RemoteEngineInterface::getResFileDomainList(const QString& first, const QString& second)
{
    return query(__func__, pair(QStringLiteral("results file domain list"), first, second));
}

QString RemoteEngineInterface::getResFileConfigFileList(const QString& first, const QString& second)
{
    return query(__func__, pair(QStringLiteral("results file config file list"), first, second));
}

// Returns a reference to m_transientInfo, not a copy. The next call clears and refills the map, so
// a caller comparing two files must copy the first result.
const std::map<QString, QStringList>& RemoteEngineInterface::getResFileTransInfo(const QString& file)
{
    // Cleared before the query, so that if the query throws, the map is left empty and does not
    // still hold another file's data.
    m_transientInfo.clear();
    QString phrase = QStringLiteral("transient info");
    // Without a file the phrase is "transient info" alone, with no trailing comma; with one it is,
    // for example, "transient info,a.res".
    if (!file.isEmpty())
        phrase += QLatin1Char(',') + file;
    m_transientInfo = QueryAnswers::transientInfo(query(__func__, phrase));
    return m_transientInfo;
}

bool RemoteEngineInterface::doesFileHaveUnits(const QString& first, const QString& second)
{
    return QueryAnswers::isTrue(query(__func__, pair(QStringLiteral("does file have units"), first, second)));
}

bool RemoteEngineInterface::pregenerateHighlight(const QString& first, const QString& second)
{
    return QueryAnswers::isTrue(query(__func__, pair(QStringLiteral("pregenerate highlight"), first, second)));
}

// --- materials -------------------------------------------------------------

QStringList RemoteEngineInterface::getFluids()
{
    return QStringUtils::qStringToQStringList(query(__func__, QStringLiteral("fluid list")));
}

QStringList RemoteEngineInterface::getParticles()
{
    return QStringUtils::qStringToQStringList(query(__func__, QStringLiteral("particle list")));
}

QStringList RemoteEngineInterface::getSolids()
{
    return QStringUtils::qStringToQStringList(query(__func__, QStringLiteral("solid list")));
}

// --- coordinate conversions: the second argument comes first ---------------

QString RemoteEngineInterface::convertMTSToXYZ(const QString& first, const QString& second)
{
    // Arguments "a" and "b" are sent as "convert MTS to XYZ, b, a". The swap is made in this call,
    // since pair keeps the order it is given; the other five conversions do the same.
    return query(__func__, pair(QStringLiteral("convert MTS to XYZ"), second, first));
}

QString RemoteEngineInterface::convertXYZToMTS(const QString& first, const QString& second)
{
    return query(__func__, pair(QStringLiteral("convert XYZ to MTS"), second, first));
}

QString RemoteEngineInterface::convertATRToXYZ(const QString& first, const QString& second)
{
    return query(__func__, pair(QStringLiteral("convert ATR to XYZ"), second, first));
}

QString RemoteEngineInterface::convertXYZToATR(const QString& first, const QString& second)
{
    return query(__func__, pair(QStringLiteral("convert XYZ to ATR"), second, first));
}

QString RemoteEngineInterface::convertXYZToNMTS(const QString& first, const QString& second)
{
    return query(__func__, pair(QStringLiteral("convert XYZ to NMTS"), second, first));
}

QString RemoteEngineInterface::convertNMTSToXYZ(const QString& first, const QString& second)
{
    return query(__func__, pair(QStringLiteral("convert NMTS to XYZ"), second, first));
}

// --- engine and simulation state -------------------------------------------

bool RemoteEngineInterface::isTurboInitialized(bool cylindrical)
{
    return QueryAnswers::isTrue(
        query(__func__,
              cylindrical ? QStringLiteral("is cylindrical initialized") : QStringLiteral("is turbo initialized")));
}

// The state is not remembered here: each call is a blocking exchange with the engine, and so are
// the two simulation checks below.
bool RemoteEngineInterface::doesDBNeedSave()
{
    return QueryAnswers::isTrue(query(__func__, QStringLiteral("database needs save")));
}

bool RemoteEngineInterface::doesSimHaveName()
{
    return QueryAnswers::isTrue(query(__func__, QStringLiteral("simulation has name")));
}

bool RemoteEngineInterface::doesSimNeedBackup()
{
    return QueryAnswers::isTrue(query(__func__, QStringLiteral("simulation needs backup")));
}

// Hands back the reply unsplit, unlike getFluids and the other list methods, so separating the
// names is left to the caller. The same holds for the short names.
QString RemoteEngineInterface::getLongVariablesNames()
{
    return query(__func__, QStringLiteral("all long names"));
}

QString RemoteEngineInterface::getShortVariablesNames()
{
    return query(__func__, QStringLiteral("all short names"));
}

QString RemoteEngineInterface::getGtmNearestNode(const QString& location, const std::vector<float>& coordinates)
{
    // Elements 0 to 2 are read below, so any other count returns an empty string without asking
    // the engine.
    if (coordinates.size() != 3)
        return QString();
    // Coordinates are cut to six significant digits, and QString::number writes a point for the
    // decimals in every locale, so they cannot be mistaken for the separating commas. Location "L"
    // with 1, 2.5 and 0.1234567 ends the phrase with "L, 1,2.5,0.123457".
    return query(__func__, QStringLiteral("nearest node for location and coordinates,") + location
                               + QLatin1String(", ") + QString::number(coordinates[0], 'g', 6) + QLatin1Char(',')
                               + QString::number(coordinates[1], 'g', 6) + QLatin1Char(',')
                               + QString::number(coordinates[2], 'g', 6));
}

std::vector<zel::KSLPath> RemoteEngineInterface::getKSLObjectsForPrimitive(const zel::KSLPath& primitive,
                                                                           bool minimal)
{
    const QString phrase = minimal ? QStringLiteral("ksl minimal object list for primitive, ")
                                   : QStringLiteral("ksl object list for primitive, ");
    // Stays empty when the reply yields no items, which is also what a caller may see when the
    // engine was too busy to answer.
    std::vector<zel::KSLPath> paths;
    for (const QString& item :
         QStringUtils::qStringToQStringList(query(__func__, phrase + zel::MakeQString(primitive.getFullPath()))))
        paths.emplace_back(zel::MakeStdString(item));
    return paths;
}
