// The built-in pages of the options dialog: their widgets, how they load from
// and store into the preferences, and the rules that run while storing.
#include <zel/PreferencesDialogBase.h>

#include "preferences/OptionStyles.h"
#include "preferences/PreferenceKeys.h"

#include <zel/ComboParamWgt.h>
#include <zel/DialogWindow.h>
#include <zel/FileParamWgt.h>
#include <zel/FloatParamWgt.h>
#include <zel/FullParamWgt.h>
#include <zel/GuiUnitSystemHandler.h>
#include <zel/KSLValueRefusal.h>
#include <zel/ParamWgtGroup.h>
#include <zel/PreferencesIF.h>
#include <zel/QUserMsg.h>
#include <zel/RemoteServerEditor.h>
#include <zel/SimpleLogicalParamWgt.h>
#include <zel/StringConversions.h>
#include <zel/UnitSystemTypes.h>
#include <zel/UnitsSelectionEditor.h>
#include <zel/ZELFile.h>

#include <QApplication>
#include <QFontDialog>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QStackedWidget>
#include <QVBoxLayout>

#include <utility>

namespace keys = zel::PreferenceKeys;

namespace {

// Shared by both rows of the Common page so that their editors line up.
constexpr int c_commonLabelWidth = 12;
// Stack index of the Units page. It has to match the position of "Units" in the page table of the
// dialog's base code, counted from 0, or the unit combos would be refilled for the wrong page.
constexpr int c_unitsPage = 4;
// The one system whose units the user can choose. It is compared with the combo's value and passed
// to the unit service, so it stays untranslated.
const QString c_custom = QStringLiteral("Custom");

using ValuePairs = QList<std::pair<QString, QString>>;

// Shown translated, stored as given.
ValuePairs translatedPairs(const QStringList& values)
{
    // In each pair the first text is shown and the second is the value. Keeping the value
    // untranslated lets a preference written under one language match its entry under another.
    ValuePairs pairs;
    for (const QString& value : values)
        pairs.append({zel::QUserMsg(zel::MakeStdString(value)), value});
    return pairs;
}

// The mouse presets must take their texts from this list, since the combos offer nothing else.
const char* const c_mouseFunctions[] = {"No Function", "Rotate",   "Object Zoom", "Camera Zoom",
                                        "Translate",   "Zoom Box", "Zoom In",     "Zoom Out",
                                        "Rotate Z",    "Set Pivot Point", "Move Light"};

// Labels of the mouse-button combos, in the order of their keys.
const char* const c_mouseLabels[] = {"Left",        "Middle",        "Right",
                                     "Shift+Left",  "Shift+Middle",  "Shift+Right",
                                     "Ctrl+Left",   "Ctrl+Middle",   "Ctrl+Right"};

// Hidden combos are still created, loaded, stored and set by the presets; the user just cannot
// change them here. The numbers follow the order of the labels and keys.
bool isHiddenMouseButton(std::size_t button)
{
    return button == 0 || button == 6; // Left and Ctrl+Left
}

// The quantities the Units page shows itself.
const char* const c_pageQuantities[] = {"Mass",  "Length",   "Time",  "Temperature",
                                        "Angle", "Pressure", "Force", "Velocity"};

// Names the four preferences that make up one font, so loadFont() and storeFont() can serve both
// fonts. The members are references, so they must be bound to strings that outlive the struct, as
// the global keys do.
struct FontKeys
{
    const QString& family;
    const QString& size;
    const QString& weight;
    const QString& italic;
};

const FontKeys c_appFontKeys{keys::c_fontFamily, keys::c_fontSize, keys::c_fontWeight, keys::c_fontItalic};
const FontKeys c_textFontKeys{keys::c_textFontFamily, keys::c_textFontSize, keys::c_textFontWeight,
                              keys::c_textFontItalic};

// A stored font; a store without a family or size keeps the application's.
QFont loadFont(const PreferencesIF& preferences, const FontKeys& fontKeys)
{
    // Starts from the application font, so whatever is not overwritten below keeps its value.
    QFont font = QApplication::font();
    // The family decides whether a font is stored at all: without it a stored size, weight or
    // italic flag is ignored.
    const QString family = preferences.getPrefValue(fontKeys.family, false);
    if (family.isEmpty())
        return font;
    font.setFamily(family);
    // A font sized in pixels has a point size of -1, and storeFont() writes that as it is; such a
    // value keeps the application's size here.
    const int size = preferences.getIntValue(fontKeys.size, false);
    if (size > 0)
        font.setPointSize(size);
    // Held to the range from 0 to 99 that this weight scale allows: a stored 75 stays 75 (bold),
    // and a stored 400 becomes 99.
    font.setWeight(qBound(0, preferences.getIntValue(fontKeys.weight, false), 99));
    font.setItalic(preferences.getBoolValue(fontKeys.italic, false));
    return font;
}

// Counterpart of loadFont() for the same four keys. An oblique font is stored as italic and
// therefore comes back as italic.
void storeFont(PreferencesIF& preferences, const FontKeys& fontKeys, const QFont& font)
{
    preferences.setPrefValue(fontKeys.family, font.family());
    preferences.setPrefValue(fontKeys.size, font.pointSize());
    preferences.setPrefValue(fontKeys.weight, font.weight());
    preferences.setPrefValue(fontKeys.italic, font.style() != QFont::StyleNormal);
}

// "Arial 9 BI": family, size, then B when bold and I when not upright.
QString fontButtonText(const QFont& font)
{
    // The blank after the size is there even when no letter follows, so a plain font reads "Arial
    // 9 " with a blank at its end.
    QString text = font.family() + QLatin1Char(' ') + QString::number(font.pointSize()) + QLatin1Char(' ');
    // Exactly the bold weight gets the letter; a demi-bold or black font shows none.
    if (font.weight() == QFont::Bold)
        text += QLatin1Char('B');
    if (font.style() != QFont::StyleNormal)
        text += QLatin1Char('I');
    return text;
}

// The cast is unchecked. It holds for pages made by addBuiltInPage(), which gives them a
// QVBoxLayout, and not for an arbitrary frame.
QVBoxLayout* pageLayout(QFrame* page)
{
    return static_cast<QVBoxLayout*>(page->layout());
}

// The expanding spacer takes the spare height and keeps the rows at the top. Call it after the
// last row, since a row added later would end up below the gap.
void endPage(QFrame* page)
{
    pageLayout(page)->addItem(new QSpacerItem(0, 0, QSizePolicy::Minimum, QSizePolicy::Expanding));
}

// The row widget supplies the label and holds the button as its editor. The button is returned
// because the caller connects it and later shows the font in its text.
QPushButton* addFontRow(QFrame* page, const char* label)
{
    auto* row = new FullParamWgt(page, nullptr, QString());
    row->setLabel(zel::QUserMsg(label));
    auto* button = new QPushButton(row);
    button->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    row->setEditor(button);
    pageLayout(page)->addWidget(row);
    return button;
}

// The index is the position at which updateUnitsCombos() reads the lists of the unit service for
// this quantity.
int quantityIndex(const QString& quantity)
{
    return zel::UnitSystemTypes::instance().quantityIndex(zel::MakeStdString(quantity));
}

} // namespace

// --- Building ------------------------------------------------------------------

void PreferencesDialogBase::buildCommonPage()
{
    QFrame* page = addBuiltInPage(0, 0, 4);
    m_autoSave = new ComboParamWgt(false, page, "Save State Frequency", QString(), false);
    m_autoSave->setLabel(zel::QUserMsg("Auto Save"));
    m_autoSave->setLabelWidth(c_commonLabelWidth);
    // The stored value is the number of minutes as text, so "1 Hour" is kept as "60"; "-1" stands
    // for never.
    m_autoSave->setValuePairList({{zel::QUserMsg("Never"), QStringLiteral("-1")},
                                  {zel::QUserMsg("1 Minute"), QStringLiteral("1")},
                                  {zel::QUserMsg("2 Minutes"), QStringLiteral("2")},
                                  {zel::QUserMsg("5 Minutes"), QStringLiteral("5")},
                                  {zel::QUserMsg("10 Minutes"), QStringLiteral("10")},
                                  {zel::QUserMsg("15 Minutes"), QStringLiteral("15")},
                                  {zel::QUserMsg("20 Minutes"), QStringLiteral("20")},
                                  {zel::QUserMsg("30 Minutes"), QStringLiteral("30")},
                                  {zel::QUserMsg("1 Hour"), QStringLiteral("60")}});
    pageLayout(page)->addWidget(m_autoSave);
    pageLayout(page)->addSpacing(12);
    m_temporaryDirectory = new FileParamWgt(QStringLiteral("Temporary Directory"), QString(), page,
                                            "User Temporary Directory", QString(), false, true);
    m_temporaryDirectory->setLabel(zel::QUserMsg("Temporary Directory"));
    m_temporaryDirectory->setLabelWidth(c_commonLabelWidth);
    pageLayout(page)->addWidget(m_temporaryDirectory);
    endPage(page);
}

void PreferencesDialogBase::buildAppearancePage()
{
    QFrame* page = addBuiltInPage(1, 0, 4);
    m_style = new ComboParamWgt(false, page, nullptr, QString(), false);
    m_style->setLabel(zel::QUserMsg("GUI Style"));
    // The entries are worked out once, when the dialog is built. startStyle() remembers the style
    // of its first call, so the dialog must be built, or startStyle() asked, before the
    // application's style is changed.
    m_style->setValuePairList(translatedPairs(
        zel::OptionStyles::entriesFor(zel::OptionStyles::keys(), zel::OptionStyles::startStyle())));
    pageLayout(page)->addWidget(m_style);

    m_appFontButton = addFontRow(page, "Font");
    m_appFontButton->setObjectName(QStringLiteral("fontButton"));
    connect(m_appFontButton, &QPushButton::clicked, this, &PreferencesDialogBase::selectFont);
    m_textFontButton = addFontRow(page, "Formatted Font");
    m_textFontButton->setObjectName(QStringLiteral("textFontButton"));
    connect(m_textFontButton, &QPushButton::clicked, this, &PreferencesDialogBase::selectTextFont);
    pageLayout(page)->addSpacing(20);

    m_toolButtons = new SimpleLogicalParamWgt(page, "Show Tool Buttons in Selectors", QString());
    m_toolButtons->setLabel(zel::QUserMsg("Show Tool Buttons in Selectors"));
    m_toolButtons->hide(); // loaded and stored, never shown
    pageLayout(page)->addWidget(m_toolButtons);
    endPage(page);
}

void PreferencesDialogBase::buildViewerPage()
{
    QFrame* page = addBuiltInPage(2, 0, 4);
    m_pickTolerance = new FloatParamWgt(false, page, "Picking Tolerance", QString(), false, false, false, QString(),
                                        false, false, nullptr);
    m_pickTolerance->setRange(QStringLiteral("0.0"), QStringLiteral("1.0"));
    m_pickTolerance->setLabel(zel::QUserMsg("Picking Tolerance"));
    pageLayout(page)->addWidget(m_pickTolerance);
    m_doubleBuffering = new SimpleLogicalParamWgt(page, "Double Buffering", QString());
    m_doubleBuffering->setLabel(zel::QUserMsg("Double Buffering"));
    pageLayout(page)->addWidget(m_doubleBuffering);
    m_unlimitedZoom = new SimpleLogicalParamWgt(page, "Unlimited Zoom", QString());
    m_unlimitedZoom->setLabel(zel::QUserMsg("Unlimited Zoom"));
    pageLayout(page)->addWidget(m_unlimitedZoom);
    auto* note = new QLabel(zel::QUserMsg("<b>Note</b> that using Unlimited Zoom will allow you to exceed the depth "
                                          "buffer accuracy, possibly resulting in rendering artifacts."),
                            page);
    // Set explicitly because the note carries bold markup; the label then does not have to guess
    // the format from a translated text.
    note->setTextFormat(Qt::RichText);
    note->setWordWrap(true);
    pageLayout(page)->addWidget(note);
    pageLayout(page)->addSpacing(20);
    endPage(page);
}

void PreferencesDialogBase::buildMouseMappingPage()
{
    QFrame* page = addBuiltInPage(3, 0, 4);
    QStringList functions;
    for (const char* function : c_mouseFunctions)
        functions << QLatin1String(function);
    // Built once and given to each of the combos, so they offer the same functions in the same
    // order.
    const ValuePairs choices = translatedPairs(functions);
    // The same index selects the label, the combo, the preference key and the preset entry of a
    // button; reordering one of these lists alone would assign functions to the wrong buttons.
    for (std::size_t button = 0; button < m_mouseButtons.size(); ++button) {
        auto* combo = new ComboParamWgt(false, page, nullptr, QString(), false);
        combo->setLabel(zel::QUserMsg(c_mouseLabels[button]));
        combo->setValuePairList(choices);
        combo->setHidden(isHiddenMouseButton(button));
        pageLayout(page)->addWidget(combo);
        m_mouseButtons[button] = combo;
    }
    endPage(page);
}

void PreferencesDialogBase::buildUnitsPage()
{
    QFrame* page = addBuiltInPage(c_unitsPage, 0, 4);
    m_unitsSystem = new ComboParamWgt(false, page, "Units System", QString(), false);
    m_unitsSystem->setLabel(zel::QUserMsg("System"));
    pageLayout(page)->addWidget(m_unitsSystem);
    connectUnitsSystem(true);

    auto* quantities = new ParamWgtGroup(false, page, nullptr, QString());
    // These names also go to UnitsSelectionEditor, both for the "More Units..." dialog and for the
    // text of the custom units.
    for (const char* quantity : c_pageQuantities)
        m_quantityNames << QLatin1String(quantity);
    for (const QString& quantity : m_quantityNames) {
        auto* combo = new ComboParamWgt(false, quantities, quantity.toUtf8().constData(), QString(), false);
        combo->setLabel(zel::QUserMsg(zel::MakeStdString(quantity)));
        quantities->addParamWgt(combo, true);
        m_quantityCombos[quantity] = combo;
    }
    pageLayout(page)->addWidget(quantities);

    auto* moreUnitsRow = new QHBoxLayout;
    m_moreUnits = new QPushButton(zel::QUserMsg("More Units..."), page);
    m_moreUnits->setObjectName(QStringLiteral("moreUnitsButton"));
    // Stays off until updateUnitsCombos() finds the custom system selected.
    m_moreUnits->setEnabled(false);
    connect(m_moreUnits, &QPushButton::clicked, this, &PreferencesDialogBase::showOtherUnits);
    moreUnitsRow->addWidget(m_moreUnits);
    moreUnitsRow->addItem(new QSpacerItem(0, 0, QSizePolicy::Expanding, QSizePolicy::Minimum));
    pageLayout(page)->addLayout(moreUnitsRow);

    m_updateUnits = new SimpleLogicalParamWgt(page, "Update Units to Preferred", QString());
    m_updateUnits->setLabel(zel::QUserMsg("Always convert units to Preferred Units."));
    // Holds only until setWidgetsToPreferred() replaces it with the stored value.
    m_updateUnits->setValue(QStringLiteral("true"));
    pageLayout(page)->addWidget(m_updateUnits);
    endPage(page);
}

void PreferencesDialogBase::buildRemoteServerPage()
{
    QFrame* page = addBuiltInPage(5, 4, 0);
    // Created with the dialog as parent; adding it to the page's layout makes the page its parent.
    m_remoteServer = new RemoteServerEditor(this, "Remote Server Editor");
    // No endPage() follows, so no spacer competes with the editor for the height of the page.
    pageLayout(page)->addWidget(m_remoteServer);
}

// --- Loading and storing -------------------------------------------------------

void PreferencesDialogBase::setWidgetsToPreferred()
{
    // Fills the built-in widgets except the units system and the quantity combos, which
    // aboutToShowOptionsPanel() loads when the Units page comes up.
    const PreferencesIF& preferences = *PreferencesIF::instance();
    m_autoSave->setValue(preferences.getPrefValue(keys::c_saveStateFrequency, false));
    m_temporaryDirectory->setValue(preferences.getPrefValue(keys::c_temporaryDirectory, false));
    QString style = preferences.getPrefValue(keys::c_style, false);
    // Without a stored style the dialog shows the one the application started with instead of an
    // empty choice.
    if (style.isEmpty())
        style = zel::OptionStyles::startEntry();
    m_style->setValue(style);
    // The font itself is kept in the member, and the button only shows a short text of it. Storing
    // reads the member, so the two must be updated together.
    m_appFont = loadFont(preferences, c_appFontKeys);
    updateFont();
    m_textFont = loadFont(preferences, c_textFontKeys);
    updateTextFont();
    m_toolButtons->setValue(preferences.getPrefValue(keys::c_selectorToolBar, false));
    m_doubleBuffering->setValue(preferences.getPrefValue(keys::c_doubleBuffering, false));
    m_unlimitedZoom->setValue(preferences.getPrefValue(keys::c_unlimitedZoom, false));
    m_pickTolerance->setValue(preferences.getPrefValue(keys::c_pickTolerance, false));
    for (std::size_t button = 0; button < m_mouseButtons.size(); ++button)
        m_mouseButtons[button]->setValue(preferences.getPrefValue(keys::c_mouseButtons[button], false));
    m_updateUnits->setValue(preferences.getPrefValue(keys::c_updateUnits, false));
    m_remoteServer->setWidgetsToPreferred();
}

void PreferencesDialogBase::setPreferredValuesFromWidgets()
{
    PreferencesIF& preferences = *PreferencesIF::instance();
    preferences.setPrefValue(keys::c_saveStateFrequency, m_autoSave->getValue());
    preferences.setPrefValue(keys::c_style, m_style->getValue());
    // Taken from the members, since size and weight cannot be read back from the button text.
    storeFont(preferences, c_appFontKeys, m_appFont);
    storeFont(preferences, c_textFontKeys, m_textFont);
    preferences.setPrefValue(keys::c_selectorToolBar, m_toolButtons->getValue());
    preferences.setPrefValue(keys::c_pickTolerance, m_pickTolerance->getValue());
    preferences.setPrefValue(keys::c_doubleBuffering, m_doubleBuffering->getValue());
    preferences.setPrefValue(keys::c_unlimitedZoom, m_unlimitedZoom->getValue());
    for (std::size_t button = 0; button < m_mouseButtons.size(); ++button)
        preferences.setPrefValue(keys::c_mouseButtons[button], m_mouseButtons[button]->getValue());

    // Empty unless the custom system is selected and its items form an accepted list. Custom units
    // stored earlier therefore survive a change to another system.
    const QString customUnits = getCustomUnits();
    if (!customUnits.isEmpty())
        preferences.setPrefValue(keys::c_customUnits, customUnits);
    // The combo gets its systems only when the Units page is shown. An empty value must not
    // overwrite the stored system if the user never went there.
    if (!m_unitsSystem->getValue().isEmpty())
        preferences.setPrefValue(keys::c_unitsSystem, m_unitsSystem->getValue());
    preferences.setPrefValue(keys::c_updateUnits, m_updateUnits->getValue());

    // The notes are collected here and shown last, because the message box waits for the user and
    // the remaining values should be stored before that.
    const QString notes = storeTemporaryDirectory();
    m_remoteServer->setPreferredValuesFromWidgets();
    doSetPreferredValuesFromWidgets();
    if (!notes.isEmpty())
        QMessageBox::warning(this, zel::QUserMsg("Warning"), notes, QMessageBox::Ok);
}

// A changed directory that exists is kept, to take effect at the next start;
// one that does not exist (an emptied field included) is refused and the
// previous one stored again. The field keeps what the user typed. The same
// text counts as unchanged even where the store held no value before (a
// fresh preference file), so an untouched empty field is never refused.
QString PreferencesDialogBase::storeTemporaryDirectory()
{
    PreferencesIF& preferences = *PreferencesIF::instance();
    // Read before the new value is written, as it is needed to undo the change below.
    const QString previous = preferences.getPrefValue(keys::c_temporaryDirectory, false);
    const QString directory = m_temporaryDirectory->getActualValue();
    // Stored before it is checked, because paramChanged() answers from the preferences and not
    // from the field.
    preferences.setPrefValue(keys::c_temporaryDirectory, directory);
    if (directory == previous || !preferences.paramChanged(keys::c_temporaryDirectory))
        return QString();
    if (zel::ZELFile::exists(zel::MakeStdString(directory)))
        return zel::QUserMsg("Change to Temporary Directory will only be active after restarting the application!\n");
    // Undoes the write above: with "/tmp" stored and a missing "/nowhere" typed, the store goes
    // back to "/tmp" and the returned text tells the user.
    preferences.setPrefValue(keys::c_temporaryDirectory, previous);
    return zel::QUserMsg("The specified Temporary Directory does not exist!\n"
                         "The Temporary Directory has not been changed.\n");
}

// --- Fonts ---------------------------------------------------------------------

void PreferencesDialogBase::updateFont()
{
    m_appFontButton->setText(fontButtonText(m_appFont));
}

void PreferencesDialogBase::updateTextFont()
{
    m_textFontButton->setText(fontButtonText(m_textFont));
}

void PreferencesDialogBase::selectFont()
{
    bool chosen = false;
    // The dialog opens with the current choice. Cancelling leaves the flag false and the member
    // untouched; a chosen font stays in the member until the dialog is applied.
    const QFont font = QFontDialog::getFont(&chosen, m_appFont, this);
    if (!chosen)
        return;
    m_appFont = font;
    updateFont();
}

void PreferencesDialogBase::selectTextFont()
{
    bool chosen = false;
    // Works as in selectFont(), on the font behind the "Formatted Font" row.
    const QFont font = QFontDialog::getFont(&chosen, m_textFont, this);
    if (!chosen)
        return;
    m_textFont = font;
    updateTextFont();
}

// --- Units ---------------------------------------------------------------------

void PreferencesDialogBase::connectUnitsSystem(bool connectIt)
{
    // Each connect() adds another connection, so calls with true and false have to alternate; two
    // in a row with true would refill the combos twice for one change.
    if (connectIt)
        connect(m_unitsSystem, SIGNAL(valueChanged(const QString&)), this, SLOT(updateUnits(QString)));
    else
        disconnect(m_unitsSystem, SIGNAL(valueChanged(const QString&)), this, SLOT(updateUnits(QString)));
}

// Each showing of the Units page starts from the stored system and forgets
// what "More Units..." returned.
void PreferencesDialogBase::aboutToShowOptionsPanel(int index)
{
    if (index != c_unitsPage)
        return;
    // The emptied text makes getCustomUnits() and showOtherUnits() start again from what
    // UnitsSelectionEditor supplies itself.
    m_furtherUnits.clear();
    connectUnitsSystem(false); // the quantity combos are filled once, below
    // The list goes in before the value, so that the stored system can be found among its entries.
    m_unitsSystem->setValueList(zel::GuiUnitSystemHandler::instance().getUnitSystemNames());
    m_unitsSystem->setValue(PreferencesIF::instance()->getPrefValue(keys::c_unitsSystem, false));
    connectUnitsSystem(true);
    // Called directly, since the signal was off while the stored system was set.
    updateUnitsCombos();
}

void PreferencesDialogBase::updateUnits(QString)
{
    // The signal's argument is not needed, as the system is read from the combo itself.
    updateUnitsCombos();
}

// Unit lists of the service are read by quantity index; a list too short for
// an index (the service answers empty lists when the units library fails)
// gives no unit.
void PreferencesDialogBase::updateUnitsCombos()
{
    zel::GuiUnitSystemHandler& service = zel::GuiUnitSystemHandler::instance();
    const QString system = m_unitsSystem->getValue();
    const bool custom = system == c_custom;
    // Both lists stay empty when no system is selected, which empties the quantity combos below.
    QStringList allowed;
    QStringList units;
    if (custom) {
        // For the custom system two lists are needed: the units to choose from and the unit now in
        // use for each quantity.
        allowed = service.getMasterUnits();
        units = service.getQuantitiesFor(c_custom);
    } else if (!system.isEmpty()) {
        units = service.getQuantitiesFor(system);
    }
    for (const auto& [quantity, combo] : m_quantityCombos) {
        const int index = quantityIndex(quantity);
        // value() gives an empty string for an index outside the list, a negative one included,
        // where operator[] would not be allowed.
        const QString unit = units.value(index);
        // The custom system offers a choice: "kg,g,lb" becomes three entries, with empty parts
        // skipped. Any other system offers just its own unit, so there is nothing to change, or no
        // entry at all when the unit is empty.
        if (custom)
            combo->setValueList(allowed.value(index).split(QLatin1Char(','), Qt::SkipEmptyParts));
        else
            combo->setValueList(unit.isEmpty() ? QStringList() : QStringList{unit});
        // Set after the list, so that the unit can be selected from the new entries.
        combo->setValue(unit);
    }
    m_moreUnits->setEnabled(custom);
}

QString PreferencesDialogBase::getCustomUnits() const
{
    // The empty answer tells setPreferredValuesFromWidgets() to leave the stored custom units
    // alone.
    if (m_unitsSystem->getValue() != c_custom)
        return QString();
    // The page's names and units as the items of a list; its combos offer
    // only the service's units, and the further units are a list made by
    // their editor: the two lists' texts follow each other.
    QStringList items;
    for (const auto& [quantity, combo] : m_quantityCombos) // in the order of the names
        items << quantity << combo->getValue();
    // Names and units alternate, as in "Mass", "kg", "Length", "m". If the items are refused, the
    // result is empty and the stored setting stays.
    const auto page = zel::makeKSLList(items, QStringLiteral("custom unit"));
    if (!page)
        return QString();
    // The separator at the end joins the page's text to the further units that follow in either
    // case.
    const QString text = zel::qCompactText(*page) + QLatin1Char(zel::KSLList::c_separator);
    if (!m_furtherUnits.isEmpty())
        return text + m_furtherUnits;
    // Without an accepted "More Units..." dialog, an editor that is never shown supplies the
    // remaining units of the custom system, so the stored text still covers them.
    UnitsSelectionEditor others(m_quantityNames);
    others.setUnitSystem(c_custom);
    return text + others.getCustomUnits();
}

void PreferencesDialogBase::showOtherUnits()
{
    const QString system = m_unitsSystem->getValue();
    auto* editor = new UnitsSelectionEditor(m_quantityNames);
    // Continues from the units accepted since the Units page was last shown; an empty text means
    // there are none.
    if (!m_furtherUnits.isEmpty())
        editor->setCustomUnitsSetting(m_furtherUnits);
    editor->setUnitSystem(system);

    DialogWindow window(this, zel::QUserMsg("More Units - %1").arg(zel::MakeStdString(system)), true);
    window.setObjectName(QStringLiteral("moreUnitsDialog"));
    window.setCharWidth(30);
    window.setCharHeight(30);
    window.setWidget(editor); // the window owns it
    // Read while the window is still alive, because the editor goes away with it at the end of
    // this method. The units are only remembered here and reach the preferences with the next
    // apply; showing the Units page again before that drops them.
    if (window.exec() == QDialog::Accepted && system == c_custom)
        m_furtherUnits = editor->getCustomUnits();
}
