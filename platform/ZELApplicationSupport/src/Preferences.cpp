#include <zel/Preferences.h>

#include <zel/StringUtilities.h>

#include <QDir>
#include <QFileInfo>
#include <QSaveFile>
#include <QSettings>
#include <QStandardPaths>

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

// QSettings tells that it could not write its file, not why: opening a new
// file for it the way QSettings does gives the system's reason. The probe is
// never committed, so the old file stays as it is.
QString writeFailure(const QString& path)
{
    QSaveFile probe(path);
    if (!probe.open(QIODevice::WriteOnly))
        return probe.errorString();
    probe.cancelWriting();
    return QStringLiteral("The file could not be written");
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
    QSettings file(path, QSettings::IniFormat);
    file.remove(QStringLiteral("Preferences"));
    file.beginGroup(QStringLiteral("Preferences"));
    for (const auto& [key, value] : m_values)
        file.setValue(toQString(key), toQString(value));
    file.endGroup();
    file.sync();
    // The values stay in memory either way.
    if (file.status() != QSettings::NoError)
        m_saveError = toStdString(writeFailure(path));
}

void Preferences::savePanelData()
{
    // Panel layouts are kept with the other values.
    saveData();
}

} // namespace zel
