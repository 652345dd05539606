#pragma once

#include <zel/FileDialogOptionsInterface.h>
#include <zel/NonCopyable.h>
#include <zel/ProcessingModeObserver.h>
#include <zel/ZELGuiApplicationExport.h>

#include <QFont>
#include <QIcon>
#include <QMap>
#include <QObject>
#include <QPixmap>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <map>

class ExpressionPopupsDataIF;
class ExpressionPopupsIF;
class FileSelectionDialogBase;

namespace zel {
class IconProvider;
}

// The process-wide run-time configuration store. Every application derives its
// own store from it and constructs exactly one, before its main window; any
// code then reaches it through baseInstance(). Nothing in it is persisted.
class ZELGUIAPPLICATION_EXPORT ConfigStoreBase : public QObject,
                                                 public zel::ProcessingModeObserver,
                                                 public zel::NonCopyable,
                                                 public FileDialogOptionsInterface
{
    Q_OBJECT

public:
    ~ConfigStoreBase() override;

    static ConfigStoreBase* baseInstance(); // throws zel::internal::error when none exists

    virtual FileSelectionDialogBase* getBaseFileDialog(); // created on the first request
    virtual void destroyFileDialog();
    virtual void setExpressionPopupsDataSource(ExpressionPopupsDataIF* source); // not owned
    virtual ExpressionPopupsDataIF* getExpressionPopupsDataSource();
    virtual void setExpressionPopupsProvider(ExpressionPopupsIF* provider); // not owned
    virtual ExpressionPopupsIF* getExpressionPopupsProvider();
    virtual void setRemoteHost(const QString& host);
    virtual const QString& getRemoteHost() const;
    virtual void setUseRemoteHost(bool use);
    virtual bool getUseRemoteHost() const;
    virtual QString getAppName(); // shown in the main window's title
    virtual void setFixedRecentDirs(const QStringList& directories);

    void setMainDir(const QString& dir) { m_mainDir = dir; }
    const QString& getMainDir() const { return m_mainDir; }
    void setResourceDir(const QString& dir) { m_resourceDir = dir; }
    const QString& getResourceDir() const { return m_resourceDir; }
    void setEtcDir(const QString& dir) { m_etcDir = dir; }
    const QString& getEtcDir() const { return m_etcDir; }
    void setPixmapPath(const QString& dir); // replaces the icon provider
    const QString& getPixmapPath() const { return m_pixmapPath; }
    void setIconPath(const QString& dir) { m_iconPath = dir; }
    const QString& getIconPath() const { return m_iconPath; }
    void setTarvo5BinDir(const QString& dir) { m_tarvo5BinDir = dir; }
    const QString& getTarvo5BinDir() const { return m_tarvo5BinDir; }
    void setConfigDirectory(const QString& dir) { m_configDirectory = dir; }
    const QString& getConfigDirectory() const { return m_configDirectory; }
    void setAppFont(const QFont& font);
    const QFont& getAppFont() const { return m_appFont; }
    void setTextFont(const QFont& font);
    const QFont& getTextFont() const { return m_textFont; }
    void setSplashFile(const QString& file) { m_splashFile = file; }
    const QString& getSplashFile() const { return m_splashFile; }
    void setCopyrightInfo(const QString& holder, int startYear);
    QString getCopyrightMsg() const;

    int getLabelCharWidth() const { return m_labelCharWidth; } // in ZELFontMetrics characters
    void setLabelCharWidth(int width); // ZEL_OVERRIDE_LABEL_WIDTH wins over it

    void setWid(WId wid) { m_wid = wid; }
    WId getWid() const { return m_wid; }
    void setExternalPort(int port) { m_externalPort = port; }
    int getExternalPort() const { return m_externalPort; }
    void useWaitCursorWhenProcessing(bool use) { m_useWaitCursor = use; }
    bool isProcessing() const { return m_processing; }
    void setAutoApply(bool autoApply) { m_autoApply = autoApply; }
    bool isAutoApply() const { return false; } // auto-apply is not offered; the flag is only kept
    void setUsingFigures(bool using_) { m_usingFigures = using_; }
    bool usesFigures() const { return m_usingFigures; }
    void printUsage() {}

    QString getHostname() const; // TARVO_HOST, else "winnt"
    QString getShortHostname() const;
    QString getPid() const;
    QString getWorkingDirectory() const;
    void setWorkingDirectory(const QString& dir);
    void setAppStyle(const QString& name);

    zel::IconProvider* getIconProvider() const { return m_iconProvider; }
    QIcon getIcon(QString name); // a trailing ".xpm" or ".png" is ignored
    const QPixmap* getPixmap(QString name) const; // loaded once, kept for the store's life; never null
    QString getIconForType(const QString& type, bool unused = false);

    void enterProcessingMode() override;
    void exitProcessingMode() override;

    QString getSaveFileDefaultDir(const QString& fileType) override;
    QString getOpenFileDefaultDir(const QString& fileType) override;
    void setSaveFileDefaultDir(const QString& dir, const QString& fileType) override;
    void setOpenFileDefaultDir(const QString& dir, const QString& fileType) override;
    const QStringList& getFixedRecentDirs() override { return m_fixedRecentDirs; }

Q_SIGNALS:
    void updateTextFont();
    void updateAppFont();

protected:
    ConfigStoreBase(); // registers the store; a second one throws zel::internal::error

    virtual void initEnvVars(); // applies ZEL_OVERRIDE_LABEL_WIDTH again
    virtual zel::IconProvider* createIconProvider(const QString& dir);
    // The application creates its file dialog and stores it in m_baseFileDialog.
    virtual void createBaseFileDialog() = 0;

    void setTypeToIconMap(const std::map<QString, QString>& typeToIcon) { m_typeToIcon = typeToIcon; }

    FileSelectionDialogBase* m_baseFileDialog = nullptr; // not owned

private:
    static void registerInstance(ConfigStoreBase* store);
    void applyLabelWidthOverride(); // ZEL_OVERRIDE_LABEL_WIDTH, when set

    static ConfigStoreBase* s_instance;

    ExpressionPopupsDataIF* m_expressionPopupsDataSource = nullptr;
    ExpressionPopupsIF* m_expressionPopupsProvider = nullptr;
    QString m_mainDir;
    QString m_resourceDir;
    QString m_etcDir;
    QString m_pixmapPath;
    QString m_iconPath;
    QString m_tarvo5BinDir;
    QFont m_appFont;
    QFont m_textFont;
    QString m_configDirectory;
    QString m_splashFile;
    QString m_copyrightHolder;
    int m_copyrightStartYear = 1996;
    bool m_useWaitCursor = true;
    bool m_processing = false;
    bool m_pushedWaitCursor = false; // exit pops only a cursor that enter pushed
    int m_labelCharWidth;
    WId m_wid = 0;
    int m_externalPort = 0;
    bool m_autoApply = false;
    std::map<QString, QString> m_typeToIcon; // type name in capitals to icon file base name
    mutable std::map<QString, QPixmap> m_pixmapCache; // by file name; entries never move
    zel::IconProvider* m_iconProvider = nullptr; // owned
    bool m_usingFigures = false;
    QStringList m_fixedRecentDirs;
    QString m_defaultSaveDir;
    QString m_defaultOpenDir;
    QMap<QString, QString> m_saveDirs; // by file type
    QMap<QString, QString> m_openDirs;
};
