#include <zel/Preferences.h>

#include <zel/StringUtilities.h>

#include "SettingsFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryFile>
#include <QVariant>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <iostream>
#include <iterator>

namespace zel {

namespace {

Preferences*& storeInstance()
{
    static Preferences* s_instance = nullptr;
    return s_instance;
}

const char* kindName(Preferences::AppType kind)
{
    switch (kind) {
    case Preferences::Launcher: return "Launcher";
    case Preferences::PreProcessing: return "PreProcessing";
    case Preferences::Meshing: return "Meshing";
    case Preferences::SolverManager: return "SolverManager";
    default: return "PostProcessing";
    }
}

QString toQString(const std::string& text)
{
    return QString::fromUtf8(text.data(), static_cast<int>(text.size()));
}

std::string toStdString(const QString& text)
{
    return text.toUtf8().toStdString();
}

// QSettings tells that it could not write its file, not why: writing as
// much to a new file beside it gives the system's reason (a full disk, a
// size limit, a folder that takes no new file). The probe is removed.
QString writeFailure(const QString& path, qint64 size)
{
    QTemporaryFile probe(path + QStringLiteral("-XXXXXX"));
    if (!probe.open())
        return probe.errorString();
    const QByteArray block(4096, ' ');
    for (qint64 left = std::max<qint64>(size, 1); left > 0; left -= block.size()) {
        if (probe.write(block.constData(), std::min<qint64>(left, block.size())) < 0 || !probe.flush())
            return probe.errorString();
    }
    return QStringLiteral("The file could not be written");
}

// Why a file lacks its end: one more byte meets the same full disk or size
// limit and gives the system's reason.
QString cutShortReason(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::Append | QIODevice::Unbuffered))
        return file.errorString();
    if (file.write(" ", 1) != 1)
        return file.errorString();
    return QStringLiteral("The file was cut short");
}

// The file a save under this name writes: links followed to the end of
// their chain, which may not exist yet. Empty, with *reason, for a loop.
QString followLinks(const QString& path, QString* reason)
{
    QFileInfo file(path);
    for (int hop = 0; hop <= 40; ++hop) {
        if (!file.isSymLink())
            return file.filePath();
        file.setFile(file.symLinkTarget());
    }
    *reason = QString::fromLocal8Bit(std::strerror(ELOOP));
    return QString();
}

using SettingsMap = QMap<QString, QVariant>;

SettingsMap allValues(const QSettings& file)
{
    SettingsMap values;
    for (const QString& key : file.allKeys())
        values.insert(key, file.value(key));
    return values;
}

// QSettings (Qt 5) puts a file that a full disk or a size limit cut short in
// the old one's place and reports success. The values therefore go to a
// draft in a folder of the save's own, which is read back under a name
// QSettings has not cached and is used only when it holds every value; its
// bytes then take the file's place, or are written into the file itself
// (see SettingsFile::replaceBy). Returns the reason of a failure; the old
// file then stays as it was.
QString writeSettings(const QString& path, const SettingsMap& values)
{
    QString reason;
    const QString target = followLinks(path, &reason);
    if (target.isEmpty())
        return reason;
    if (QFileInfo(target).isDir())
        return QString::fromLocal8Bit(std::strerror(EISDIR));
    const SettingsFile::DraftFolder drafts;
    if (drafts.path().isEmpty())
        return drafts.reason();
    const QString draft = drafts.path() + QStringLiteral("/settings.ini");
    SettingsMap written;
    {
        QSettings file(draft, QSettings::IniFormat);
        for (auto it = values.begin(); it != values.end(); ++it)
            file.setValue(it.key(), it.value());
        file.sync();
        if (file.status() != QSettings::NoError) {
            qint64 size = 0;
            for (auto it = values.begin(); it != values.end(); ++it)
                size += it.key().size() + it.value().toString().toUtf8().size() + 4;
            return writeFailure(draft, size);
        }
        written = allValues(file);
    }
    const QString readBack = drafts.path() + QStringLiteral("/settings.read");
    QFile draftFile(draft);
    if (!draftFile.rename(readBack))
        return draftFile.errorString();
    if (allValues(QSettings(readBack, QSettings::IniFormat)) != written)
        return cutShortReason(readBack);
    QFile bytes(readBack);
    if (!bytes.open(QIODevice::ReadOnly))
        return bytes.errorString();
    return SettingsFile::replaceBy(target, bytes.readAll());
}
} // namespace

Preferences* Preferences::instance(AppType kind, bool inMemoryOnly)
{
    Preferences*& store = storeInstance();
    if (!store)
        store = new Preferences; // lives until the process ends
    store->m_kind = kind;
    store->m_inMemoryOnly = inMemoryOnly;
    store->load();
    return store;
}

Preferences* Preferences::instance()
{
    return storeInstance();
}

std::string Preferences::filePath() const
{
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
    return toStdString(folder + QStringLiteral("/Tarvo/") + QLatin1String(kindName(m_kind)) + QStringLiteral(".ini"));
}

void Preferences::load()
{
    m_values.clear();
    m_sequenceStart.clear();
    if (m_inMemoryOnly)
        return;
    QString loop;
    const QString target = followLinks(toQString(filePath()), &loop);
    if (!target.isEmpty()) {
        for (const QString& told : SettingsFile::cleanAfterCrash(target))
            std::cerr << "WARNING: " << told.toLocal8Bit().constData() << std::endl;
    }
    QSettings file(toQString(filePath()), QSettings::IniFormat);
    file.beginGroup(QStringLiteral("Preferences"));
    for (const QString& key : file.allKeys())
        m_values[toStdString(key)] = toStdString(file.value(key).toString());
}

std::string Preferences::getPrefValue(const std::string& key, bool fromDefaults) const
{
    if (fromDefaults)
        return std::string();
    const auto found = m_values.find(key);
    return found == m_values.end() ? std::string() : found->second;
}

int Preferences::getIntValue(const std::string& key, bool fromDefaults) const
{
    return toQString(getPrefValue(key, fromDefaults)).trimmed().toInt();
}

float Preferences::getFloatValue(const std::string& key, bool fromDefaults) const
{
    return toQString(getPrefValue(key, fromDefaults)).trimmed().toFloat();
}

bool Preferences::getBoolValue(const std::string& key, bool fromDefaults) const
{
    return StringUtilities::stringToBool(toStdString(toQString(getPrefValue(key, fromDefaults)).trimmed()));
}

void Preferences::setPrefValue(const std::string& key, const std::string& value)
{
    m_values[key] = value;
}

void Preferences::setPrefValue(const std::string& key, int value)
{
    setPrefValue(key, toStdString(QString::number(value)));
}

void Preferences::setPrefValue(const std::string& key, float value)
{
    setPrefValue(key, toStdString(QString::number(double(value), 'g', 9)));
}

void Preferences::setPrefValue(const std::string& key, bool value)
{
    setPrefValue(key, StringUtilities::boolToString(value));
}

bool Preferences::paramChanged(const std::string& key) const
{
    const auto now = m_values.find(key);
    const auto before = m_sequenceStart.find(key);
    const bool hadValue = before != m_sequenceStart.end();
    const bool hasValue = now != m_values.end();
    if (hadValue != hasValue)
        return true;
    return hasValue && now->second != before->second;
}

void Preferences::startChangeSequence()
{
    m_sequenceStart = m_values;
}

void Preferences::saveData()
{
    m_saveError.clear();
    if (m_inMemoryOnly)
        return;
    const QString path = toQString(filePath());
    QDir().mkpath(QFileInfo(path).absolutePath());
    // The file's other groups are kept; the values stay in memory either way.
    SettingsMap values = allValues(QSettings(path, QSettings::IniFormat));
    for (auto it = values.begin(); it != values.end();)
        it = it.key().startsWith(QLatin1String("Preferences/")) ? values.erase(it) : std::next(it);
    for (const auto& [key, value] : m_values)
        values.insert(QStringLiteral("Preferences/") + toQString(key), toQString(value));
    m_saveError = toStdString(writeSettings(path, values));
}

void Preferences::savePanelData()
{
    // Panel layouts are kept with the other values.
    saveData();
}

} // namespace zel
