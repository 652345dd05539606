/*
 * Adds a "Demo" page to the standard options dialog and lets the application react to what is
 * applied. run builds the dialog, fills it and connects two reactions before showing it:
 * applyAppearance reads the stored style and fonts back, and the status bar shows the settings
 * that doApply passes on through settingsSent. The preference store is the shared state: the
 * page's check box is read from it and written to it, and setDefaultPreferences fills its gaps.
 */
#include "DemoOptionsDialog.h"

#include <zel/AppWindowBase.h>
#include <zel/ConfigStoreBase.h>
#include <zel/KSLValueRefusal.h>
#include <zel/PreferencesIF.h>
#include <zel/QUserMsg.h>
#include <zel/SimpleLogicalParamWgt.h>

#include <QApplication>
#include <QFrame>
#include <QHBoxLayout>
#include <QStackedWidget>
#include <QStatusBar>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

const int c_demoPage = 6; // the first index after the built-in pages
const QString c_betaFeatures = QStringLiteral("Enable Beta Features");

// A font as the options dialog stored it under the prefix ("" or "Text").
QFont storedFont(const PreferencesIF& preferences, const QString& prefix, const QFont& fallback)
{
    QFont font = fallback;
    const QString family = preferences.getPrefValue(prefix + QStringLiteral("FontFamily"), false);
    // The family decides whether a font counts as stored: without one, a stored size, weight or
    // slant is ignored and the fallback is returned whole.
    if (family.isEmpty())
        return font;
    font.setFamily(family);
    // QFont takes only point sizes above 0, so for other values the fallback's size stays.
    if (const int size = preferences.getIntValue(prefix + QStringLiteral("FontSize"), false); size > 0)
        font.setPointSize(size);
    // Keeps the number on the 0 to 99 scale: a stored 120 becomes 99 and -5 becomes 0.
    font.setWeight(qBound(0, preferences.getIntValue(prefix + QStringLiteral("FontWeight"), false), 99));
    font.setItalic(preferences.getBoolValue(prefix + QStringLiteral("FontItalic"), false));
    return font;
}

// The application's reaction to applied options: style and fonts.
void applyAppearance()
{
    const PreferencesIF& preferences = *PreferencesIF::instance();
    ConfigStoreBase* store = ConfigStoreBase::baseInstance();
    const QString style = preferences.getPrefValue(QStringLiteral("Style"), false);
    if (!style.isEmpty())
        store->setAppStyle(style);
    // The current font is the fallback, so applying options without a stored family changes
    // nothing. The empty prefix reads "FontFamily", while the text font below reads
    // "TextFontFamily" and so on.
    const QFont appFont = storedFont(preferences, QString(), QApplication::font());
    QApplication::setFont(appFont);
    store->setAppFont(appFont);
    store->setTextFont(storedFont(preferences, QStringLiteral("Text"), store->getTextFont()));
}

} // namespace

DemoOptionsDialog::DemoOptionsDialog(QWidget* parent)
    : PreferencesDialogBase(parent, "demoOptions")
{
    const QString name = zel::QUserMsg("Demo");
    auto* page = new QFrame(getOptionPanels());
    page->setObjectName(QStringLiteral("Demo"));
    auto* layout = new QVBoxLayout(page);
    layout->setContentsMargins(0, 0, 0, 0);
    m_betaFeatures = new SimpleLogicalParamWgt(page, "Enable Beta Features", QString());
    m_betaFeatures->setLabel(zel::QUserMsg("Enable Beta Features"));
    layout->addWidget(m_betaFeatures);
    layout->addStretch(1);
    getOptionsLayout()->addWidget(page); // before the stack, which must keep it
    // The page must land at the index registered for its name in the next call. QStackedWidget
    // appends when the index is beyond its count, so the six pages before it have to be there
    // already.
    getOptionPanels()->insertWidget(c_demoPage, page);
    addItemToOptionsMap(name, QStringLiteral("Options Dialog:Demo"), c_demoPage);
}

// Returns once the dialog is closed. The dialog lives on the stack, so it and its connections end
// before the window captured by reference can go.
void DemoOptionsDialog::run(AppWindowBase& window, const QString& page)
{
    DemoOptionsDialog dialog(&window);
    dialog.decorateTree();
    // The tree owns the item. Its text is the same translated "Demo" that the constructor
    // registered for the page, so both must change together.
    new QTreeWidgetItem(dialog.getListView(), QStringList{zel::QUserMsg("Demo")});
    dialog.initialize();
    if (!page.isEmpty())
        dialog.setCurrentPanel(page);
    connect(&dialog, &PreferencesDialogBase::optionsChanged, &dialog, applyAppearance);
    connect(&dialog, &DemoOptionsDialog::settingsSent, &dialog, [&window](const QStringList& settings) {
        // No list means the settings could not be written as one; the status bar then keeps its
        // text.
        const auto list = zel::makeKSLList(settings, QStringLiteral("preference setting"));
        if (list)
            window.getStatusBar()->showMessage(
                zel::QUserMsg("Sent: >setPreferences %1").arg(zel::qText(*list).toStdString()));
    });
    dialog.exec();
}

// An empty value counts as missing, so what the user has stored is kept and a second call changes
// nothing.
void DemoOptionsDialog::setDefaultPreferences()
{
    PreferencesIF& preferences = *PreferencesIF::instance();
    const auto setIfMissing = [&preferences](const char* key, const char* value) {
        if (preferences.getPrefValue(QLatin1String(key), false).isEmpty())
            preferences.setPrefValue(QLatin1String(key), QLatin1String(value));
    };
    setIfMissing("Preferred Units System", "SI");
    setIfMissing("Update Units to Preferred", "On");
    setIfMissing("Save State Frequency", "10");
    const char* const mouse[][2] = {{"Left Button Function", "Rotate"},
                                    {"Middle Button Function", "Object Zoom"},
                                    {"Right Button Function", "Translate"},
                                    {"Shift Left Button Function", "Zoom Box"},
                                    {"Shift Middle Button Function", "Zoom In"},
                                    {"Shift Right Button Function", "Zoom Out"},
                                    {"Ctrl Left Button Function", "Rotate Z"},
                                    {"Ctrl Middle Button Function", "Set Pivot Point"},
                                    {"Ctrl Right Button Function", "Move Light"}};
    for (const auto& [key, function] : mouse)
        setIfMissing(key, function);
}

void DemoOptionsDialog::doInitialize()
{
    // The row takes its value as text, so the stored flag is turned into "true" or "false".
    m_betaFeatures->setValue(PreferencesIF::instance()->getBoolValue(c_betaFeatures, false) ? QStringLiteral("true")
                                                                                          : QStringLiteral("false"));
}

void DemoOptionsDialog::doSetPreferredValuesFromWidgets()
{
    // Uses the key that doInitialize reads, so the box shows the same state when the dialog is
    // next opened.
    PreferencesIF::instance()->setPrefValue(c_betaFeatures, m_betaFeatures->isChecked());
}

// The demo's own page holds nothing the engine needs; the base sends what
// the settings hold once they are not empty.
void DemoOptionsDialog::doApply(QStringList& settings, QString&)
{
    if (!settings.isEmpty())
        emit settingsSent(settings);
}
