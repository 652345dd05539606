#pragma once

#include <zel/ZELGuiApplicationExport.h>

#include <QString>

// The library's one door to the user's persistent preferences: keys and
// values as QStrings, forwarded one to one to the preference store as UTF-8.
class ZELGUIAPPLICATION_EXPORT PreferencesIF
{
public:
    enum AppType : int { Launcher = 0, PreProcessing = 1, PostProcessing = 2, Meshing = 3, SolverManager = 4 };

    // Called once by the application at start-up: (re)initialises the store
    // for the kind (2 for any value outside 0 to 4) and creates the facade.
    static PreferencesIF* instance(AppType kind);
    // The facade; a fatal assertion when it was never initialised.
    static PreferencesIF* instance();

    QString getPrefValue(const QString& key, bool flag) const;
    int getIntValue(const QString& key, bool flag) const;
    float getFloatValue(const QString& key, bool flag) const;
    bool getBoolValue(const QString& key, bool flag) const;

    void setPrefValue(const QString& key, const QString& value);
    void setPrefValue(const QString& key, const int& value);
    void setPrefValue(const QString& key, const float& value);
    void setPrefValue(const QString& key, bool value);

    bool paramChanged(const QString& key) const;
    void startChangeSequence();
    // When the store cannot write its file, the user is told the file and the
    // reason; the values stay for this session.
    void saveData();
    void savePanelData();

    PreferencesIF(const PreferencesIF&) = delete;
    PreferencesIF& operator=(const PreferencesIF&) = delete;

protected:
    virtual ~PreferencesIF() = default;

private:
    PreferencesIF() = default;

    static PreferencesIF* m_instance;
};
