#pragma once

#include <zel/PreferencesDialogBase.h>

class AppWindowBase;
class SimpleLogicalParamWgt;

// The demo's options dialog: the standard pages and one page of its own,
// "Demo", whose check box stands for the preference "Enable Beta Features".
class DemoOptionsDialog : public PreferencesDialogBase
{
    Q_OBJECT

public:
    explicit DemoOptionsDialog(QWidget* parent = nullptr);

    // Edit > Options...: opens the dialog over the window, on the named page
    // when one is given. Once options are applied, the application takes the
    // stored style and fonts, and the status bar shows the ">setPreferences"
    // command sent to the engine.
    static void run(AppWindowBase& window, const QString& page = QString());
    // A fresh preference file has no unit settings: the demo starts from SI,
    // converting to preferred units, and the family's mouse mapping.
    static void setDefaultPreferences();

signals:
    // The settings of this apply that go to the engine with ">setPreferences ".
    void settingsSent(const QStringList& settings); // the items of ">setPreferences"

protected:
    void doInitialize() override;
    void doSetPreferredValuesFromWidgets() override;
    void doApply(QStringList& settings, QString& extraText) override;

private:
    SimpleLogicalParamWgt* m_betaFeatures;
};
