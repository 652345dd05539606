/*
 * Gives Qt code access to the preference store: the calls convert QString keys and texts to
 * std::string and forward to the zel::Preferences instance. instance(kind) has to come first, as
 * it passes the application kind to the store and creates the facade; instance() without an
 * argument asserts until then. Both save methods look at the store's error text afterwards and
 * tell the user when there is one.
 */
#include <zel/PreferencesIF.h>

#include <zel/MessageHandler.h>
#include <zel/Preferences.h>
#include <zel/QUserMsg.h>
#include <zel/StringConversions.h>
#include <zel/ZELAssert.h>

PreferencesIF* PreferencesIF::m_instance = nullptr;

namespace {

zel::Preferences::AppType storeKind(PreferencesIF::AppType kind)
{
    // The four listed kinds are cast by number, so both enumerations must give them the same
    // values; renumbering one of them alone would select the wrong kind. Every other value becomes
    // PostProcessing.
    switch (kind) {
    case PreferencesIF::Launcher:
    case PreferencesIF::PreProcessing:
    case PreferencesIF::Meshing:
    case PreferencesIF::SolverManager: return zel::Preferences::AppType(int(kind));
    default: return zel::Preferences::PostProcessing;
    }
}

// The store is looked up at each call: the facade keeps no pointer to it.
zel::Preferences& store()
{
    return *zel::Preferences::instance();
}

// A save that did not reach the file is told to the user, who would otherwise
// find the changes gone at the next start; the values stay for this session.
void reportSaveError()
{
    const zel::Preferences& preferences = store();
    // An empty error text counts as success, and nothing is shown.
    if (preferences.saveError().empty())
        return;
    // The file path fills %1 and the store's error text fills %2, following the order of the arg()
    // calls. Whether this appears as a box or on standard error is up to the message handler's
    // setting.
    MessageHandler::instance()->displayMessage(
        zel::QUserMsg("The settings could not be saved to file\n%1\n%2\nThey apply until the application ends.")
            .arg(preferences.filePath())
            .arg(preferences.saveError()),
        QStringLiteral("WARNING"), zel::QUserMsg("Save Settings Error"));
}

} // namespace

PreferencesIF* PreferencesIF::instance(AppType kind)
{
    // Runs at each call, also when the facade already exists, so the store is told the requested
    // kind every time.
    zel::Preferences::instance(storeKind(kind), false);
    if (!m_instance)
        m_instance = new PreferencesIF; // lives until the process ends
    return m_instance;
}

PreferencesIF* PreferencesIF::instance()
{
    if (!m_instance) {
        zel::ZELAssertImpl::assertFail("The PreferencesIF class needs to be initialized with Application before "
                                       "obtaining regular instances.",
                                       __FILE__, __LINE__);
    }
    return m_instance;
}

QString PreferencesIF::getPrefValue(const QString& key, bool flag) const
{
    // The flag goes to the store unchanged, here and in the three getters that follow.
    return zel::MakeQString(store().getPrefValue(zel::MakeStdString(key), flag));
}

int PreferencesIF::getIntValue(const QString& key, bool flag) const
{
    return store().getIntValue(zel::MakeStdString(key), flag);
}

float PreferencesIF::getFloatValue(const QString& key, bool flag) const
{
    return store().getFloatValue(zel::MakeStdString(key), flag);
}

bool PreferencesIF::getBoolValue(const QString& key, bool flag) const
{
    return store().getBoolValue(zel::MakeStdString(key), flag);
}

void PreferencesIF::setPrefValue(const QString& key, const QString& value)
{
    store().setPrefValue(zel::MakeStdString(key), zel::MakeStdString(value));
}

void PreferencesIF::setPrefValue(const QString& key, const int& value)
{
    store().setPrefValue(zel::MakeStdString(key), value);
}

void PreferencesIF::setPrefValue(const QString& key, const float& value)
{
    store().setPrefValue(zel::MakeStdString(key), value);
}

void PreferencesIF::setPrefValue(const QString& key, bool value)
{
    // Among the overloads here, a string literal given as the value would select this one, because
    // the conversion from pointer to bool ranks before the one to QString. Text therefore has to
    // be passed as a QString.
    store().setPrefValue(zel::MakeStdString(key), value);
}

bool PreferencesIF::paramChanged(const QString& key) const
{
    return store().paramChanged(zel::MakeStdString(key));
}

void PreferencesIF::startChangeSequence()
{
    store().startChangeSequence();
}

void PreferencesIF::saveData()
{
    store().saveData();
    // Reads the error state of the store, so it must follow the save. The same holds for
    // savePanelData().
    reportSaveError();
}

void PreferencesIF::savePanelData()
{
    store().savePanelData();
    reportSaveError();
}
