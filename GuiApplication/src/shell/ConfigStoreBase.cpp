/*
 * Holds the process-wide settings store and makes it reachable through baseInstance(). On
 * construction the store registers itself and hands callbacks into itself to helpers such as
 * zel::LabelWidth and zel::StoreImages, which can then ask for settings without knowing this
 * class. The destructor withdraws those callbacks again, so registerInstance() and the destructor
 * must be kept in step. The remaining methods keep fonts, directories, icons, the label width and
 * the wait cursor state.
 */
#include <zel/ConfigStoreBase.h>

#include "core/BuildInfo.h"
#include "core/HardcopyDefaults.h"
#include "core/LabelWidth.h"
#include "core/StoreExpressionPopups.h"
#include "core/StoreImages.h"
#include "core/StoreTextFont.h"
#include "files/StoreFileDialog.h"
#include "preferences/OptionStyles.h"
#include "preferences/RemoteHostUse.h"

#include <zel/Directory.h>
#include <zel/Error.h>
#include <zel/IconProvider.h>
#include <zel/QUserMsg.h>
#include <zel/StringConversions.h>

#include <QApplication>
#include <QCoreApplication>
#include <QStyle>
#include <QStyleFactory>

#include <iostream>

namespace {

constexpr const char* c_labelWidthVariable = "ZEL_OVERRIDE_LABEL_WIDTH";

[[noreturn]] void throwRegistryError(const char* text)
{
    throw zel::internal::error("ConfigStoreBase", "baseInstance", text, 4);
}

} // namespace

ConfigStoreBase* ConfigStoreBase::s_instance = nullptr;

// Registration comes first, so a second store throws before it reads the environment. Its
// destructor then does not run, and the first store stays registered.
ConfigStoreBase::ConfigStoreBase()
    : m_splashFile(QStringLiteral("qx_splash.png"))
    , m_copyrightHolder(QStringLiteral("Tarvo"))
    , m_labelCharWidth(zel::LabelWidth::c_default)
{
    registerInstance(this);
    applyLabelWidthOverride();
}

ConfigStoreBase::~ConfigStoreBase()
{
    // The store owns the icon provider; it may still be null here if setPixmapPath() was never
    // called.
    delete m_iconProvider;
    // A destroyed store must not stay reachable.
    if (s_instance == this) {
        // The callbacks below capture a plain pointer to this store, and the label width source is
        // the address of a member. Each source set in registerInstance() needs its counterpart
        // here, or it would dangle.
        s_instance = nullptr;
        zel::LabelWidth::setConfiguredSource(nullptr);
        zel::StoreImages::setSources({}, {});
        zel::StoreExpressionPopups::setSources({}, {});
        zel::StoreImages::setTypeIconSource({});
        zel::StoreFileDialog::setSources({}, {});
        zel::StoreTextFont::setSources({}, {});
        zel::HardcopyDefaults::setStoreSources({}, {});
        zel::RemoteHostUse::setSource({});
    }
}

// Throws instead of returning null, so callers can use the result unchecked but must not run
// before a store exists.
ConfigStoreBase* ConfigStoreBase::baseInstance()
{
    if (!s_instance)
        throwRegistryError("No ConfigStoreBase object exists!");
    return s_instance;
}

void ConfigStoreBase::registerInstance(ConfigStoreBase* store)
{
    // Checked before anything is changed, so a failed registration leaves the existing store and
    // its callbacks intact.
    if (s_instance)
        throwRegistryError("could not register Instance,instance already exists.");
    s_instance = store;
    zel::LabelWidth::setConfiguredSource(&store->m_labelCharWidth);
    // The lambdas ask the store at the moment of each call, so they see its current state and not
    // a copy made at registration.
    zel::StoreImages::setSources([store](const QString& name) { return store->getIcon(name); },
                                 [store](const QString& name) { return store->getPixmap(name); });
    zel::StoreExpressionPopups::setSources([store] { return store->getExpressionPopupsProvider(); },
                                           [store] { return store->getExpressionPopupsDataSource(); });
    zel::StoreImages::setTypeIconSource([store](const QString& type) { return store->getIconForType(type); });
    zel::StoreFileDialog::setSources([store] { return store->getBaseFileDialog(); },
                                     [store] { store->destroyFileDialog(); });
    zel::StoreTextFont::setSources([store] { return store->getTextFont(); },
                                   [store](QObject* receiver, zel::StoreTextFont::ChangeSlot slot) {
                                       // The receiver is the connection's context object, so Qt
                                       // drops the connection when either the receiver or the
                                       // store is destroyed.
                                       return QObject::connect(store, &ConfigStoreBase::updateTextFont, receiver,
                                                               std::move(slot));
                                   });
    zel::HardcopyDefaults::setStoreSources([store] { return store->getAppName(); },
                                           [store](const QString& type) { return store->getSaveFileDefaultDir(type); });
    zel::RemoteHostUse::setSource([store] { return store->getUseRemoteHost(); });
}

void ConfigStoreBase::initEnvVars()
{
    // Reads the variable again, for a value that was put into the environment after the store was
    // constructed.
    applyLabelWidthOverride();
}

void ConfigStoreBase::applyLabelWidthOverride()
{
    if (!qEnvironmentVariableIsSet(c_labelWidthVariable))
        return;
    // A value out of range is only reported; the width keeps what it had before, which during
    // construction is the default.
    const int width = zel::LabelWidth::leadingInteger(qgetenv(c_labelWidthVariable));
    if (zel::LabelWidth::inRange(width))
        m_labelCharWidth = width;
    else
        std::cout << "Invalid value for ZEL_OVERRIDE_LABEL_WIDTH.  Valid values are between 3 and 100."
                  << std::endl;
}

void ConfigStoreBase::setLabelCharWidth(int width)
{
    // The mere presence of the variable blocks this setter, even if its value was rejected as out
    // of range.
    if (qEnvironmentVariableIsSet(c_labelWidthVariable))
        std::cout << "Cannot override label char width, environment variable ZEL_OVERRIDE_LABEL_WIDTH set."
                  << std::endl;
    else if (zel::LabelWidth::inRange(width))
        m_labelCharWidth = width;
    else
        std::cout << "Cannot override label char width, value out of range 3 - 100" << std::endl;
}

FileSelectionDialogBase* ConfigStoreBase::getBaseFileDialog()
{
    // The dialog is created on first request and then reused for as long as m_baseFileDialog is
    // set.
    if (!m_baseFileDialog)
        createBaseFileDialog();
    return m_baseFileDialog;
}

void ConfigStoreBase::destroyFileDialog() {}

void ConfigStoreBase::setExpressionPopupsDataSource(ExpressionPopupsDataIF* source)
{
    // The pointer is only stored; the destructor does not delete it, so its owner must keep it
    // alive while the store may hand it out.
    m_expressionPopupsDataSource = source;
}

ExpressionPopupsDataIF* ConfigStoreBase::getExpressionPopupsDataSource()
{
    return m_expressionPopupsDataSource;
}

void ConfigStoreBase::setExpressionPopupsProvider(ExpressionPopupsIF* provider)
{
    m_expressionPopupsProvider = provider;
}

ExpressionPopupsIF* ConfigStoreBase::getExpressionPopupsProvider()
{
    return m_expressionPopupsProvider;
}

void ConfigStoreBase::setRemoteHost(const QString&) {}

const QString& ConfigStoreBase::getRemoteHost() const
{
    // Static because the method returns a reference, which must outlive the call.
    static const QString s_noHost;
    return s_noHost;
}

void ConfigStoreBase::setUseRemoteHost(bool) {}

bool ConfigStoreBase::getUseRemoteHost() const
{
    return false;
}

QString ConfigStoreBase::getAppName()
{
    return QStringLiteral("Holvane");
}

void ConfigStoreBase::setFixedRecentDirs(const QStringList& directories)
{
    m_fixedRecentDirs = directories;
}

void ConfigStoreBase::setAppFont(const QFont& font)
{
    // Stored before the signal is emitted, so that a slot reading the font back gets the new one.
    // setTextFont() keeps the same order.
    m_appFont = font;
    emit updateAppFont();
}

void ConfigStoreBase::setTextFont(const QFont& font)
{
    m_textFont = font;
    // Also reaches the slots connected through zel::StoreTextFont in registerInstance().
    emit updateTextFont();
}

void ConfigStoreBase::setCopyrightInfo(const QString& holder, int startYear)
{
    m_copyrightHolder = holder;
    m_copyrightStartYear = startYear;
}

QString ConfigStoreBase::getCopyrightMsg() const
{
    return zel::QUserMsg("Copyright (c) %1-%2 %3.")
        .arg(m_copyrightStartYear)
        .arg(buildInfoString(6))
        .arg(zel::MakeStdString(m_copyrightHolder));
}

QString ConfigStoreBase::getHostname() const
{
    // A variable that is set but empty still counts, and gives an empty host name rather than the
    // fallback.
    if (qEnvironmentVariableIsSet("TARVO_HOST"))
        return qEnvironmentVariable("TARVO_HOST");
    return QStringLiteral("winnt");
}

QString ConfigStoreBase::getShortHostname() const
{
    const QString host = getHostname();
    const int dot = host.indexOf(QLatin1Char('.'));
    // Cuts at the first dot: "alpha.local" has it at index 5 and gives "alpha", while "winnt" has
    // none and is returned whole.
    return dot < 0 ? host : host.left(dot);
}

QString ConfigStoreBase::getPid() const
{
    return QString::number(QCoreApplication::applicationPid());
}

QString ConfigStoreBase::getWorkingDirectory() const
{
    return zel::MakeQString(zel::Directory::getCurrentWorkingDirectory());
}

void ConfigStoreBase::setWorkingDirectory(const QString& dir)
{
    // An empty name leaves the process's working directory as it is.
    if (!dir.isEmpty())
        zel::Directory::setCurrentWorkingDirectory(zel::MakeStdString(dir));
}

void ConfigStoreBase::setAppStyle(const QString& name)
{
    zel::OptionStyles::startStyle(); // remembered before the first change: the options offer it again
    const QStringList keys = QStyleFactory::keys();
    QString key = zel::OptionStyles::keyFor(name, keys);
    // A name that matches no available style falls back to the name of the style in use.
    if (!keys.contains(key))
        key = QApplication::style()->objectName();
    QApplication::setStyle(key);
}

void ConfigStoreBase::enterProcessingMode()
{
    // Calls do not nest: a second enter is ignored, and a single exit ends the mode however many
    // enters came before.
    if (m_processing)
        return;
    if (m_useWaitCursor) {
        QApplication::setOverrideCursor(Qt::WaitCursor);
        // Remembers whether this store pushed a cursor. Qt keeps override cursors on a stack, so
        // exitProcessingMode() must pop only what was pushed here, even if m_useWaitCursor has
        // changed meanwhile.
        m_pushedWaitCursor = true;
    }
    m_processing = true;
}

void ConfigStoreBase::exitProcessingMode()
{
    if (!m_processing)
        return;
    if (m_pushedWaitCursor) {
        QApplication::restoreOverrideCursor();
        m_pushedWaitCursor = false;
    }
    m_processing = false;
}

zel::IconProvider* ConfigStoreBase::createIconProvider(const QString& dir)
{
    // The caller takes ownership; setPixmapPath() keeps the result in m_iconProvider.
    return new zel::IconProvider(zel::MakeStdString(dir));
}

void ConfigStoreBase::setPixmapPath(const QString& dir)
{
    m_pixmapPath = dir;
    // The old provider is deleted only after the new one is in place, so if creating it throws,
    // m_iconProvider still points to a live object.
    zel::IconProvider* previous = m_iconProvider;
    m_iconProvider = createIconProvider(dir);
    delete previous;
}

QIcon ConfigStoreBase::getIcon(QString name)
{
    if (!m_iconProvider || name.isEmpty())
        return QIcon();
    // The provider is asked for names without extension: "stopsign.xpm" becomes "stopsign". The
    // length test keeps a bare ".xpm" from being cut to an empty name.
    if (name.size() >= 5 && (name.endsWith(QLatin1String(".xpm")) || name.endsWith(QLatin1String(".png"))))
        name.chop(4);
    return m_iconProvider->get(zel::MakeStdString(name));
}

const QPixmap* ConfigStoreBase::getPixmap(QString name) const
{
    auto cached = m_pixmapCache.find(name);
    // Loads each name once. A file that cannot be loaded is cached too, as a null QPixmap, so the
    // returned pointer is never null. It points into the cache, and callers must not delete it.
    if (cached == m_pixmapCache.end())
        cached = m_pixmapCache.emplace(name, QPixmap(m_pixmapPath + QLatin1Char('/') + name)).first;
    return &cached->second;
}

QString ConfigStoreBase::getIconForType(const QString& type, bool)
{
    // Upper-casing makes the lookup independent of the caller's spelling, so the map's keys must
    // be upper case. An unmapped type yields an empty name, for which getIcon() returns an empty
    // icon.
    const QString icon = m_typeToIcon[type.toUpper()];
    return icon.isEmpty() ? icon : icon + QLatin1String(".xpm");
}

QString ConfigStoreBase::getSaveFileDefaultDir(const QString& fileType)
{
    // A directory set for the file type wins; an empty or unknown type gets the general default.
    if (!fileType.isEmpty() && m_saveDirs.contains(fileType))
        return m_saveDirs.value(fileType);
    return m_defaultSaveDir;
}

QString ConfigStoreBase::getOpenFileDefaultDir(const QString& fileType)
{
    if (!fileType.isEmpty() && m_openDirs.contains(fileType))
        return m_openDirs.value(fileType);
    return m_defaultOpenDir;
}

void ConfigStoreBase::setSaveFileDefaultDir(const QString& dir, const QString& fileType)
{
    if (!fileType.isEmpty()) {
        m_saveDirs.insert(fileType, dir);
        return;
    }
    // A new general default discards the directories set per type. After "/a" for type "ps" and
    // then "/b" without a type, asking for "ps" gives "/b".
    m_defaultSaveDir = dir;
    m_saveDirs.clear();
}

void ConfigStoreBase::setOpenFileDefaultDir(const QString& dir, const QString& fileType)
{
    if (!fileType.isEmpty()) {
        m_openDirs.insert(fileType, dir);
        return;
    }
    // Resets the per-type open directories just as setSaveFileDefaultDir() does for saving; the
    // two sets are independent.
    m_defaultOpenDir = dir;
    m_openDirs.clear();
}
