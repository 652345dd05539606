/*
 * Joins an option tree, a stack of pages and a row of buttons into the options dialog, and moves
 * values between the page widgets, the preferences and the engine. A name picked in the tree is
 * looked up in a map that gives the stack index, and the same index selects the help id. Loading
 * fills the widgets from the store; applying writes them back, announces the change, saves, and
 * then sends changed unit settings as one command. Presets only fill widgets and mark keys as
 * forced, so nothing reaches the store before the next apply.
 */
#include <zel/PreferencesDialogBase.h>

#include "numeric/RefusedNumber.h"
#include "preferences/OptionStyles.h"
#include "preferences/PreferenceKeys.h"
#include "preferences/RemoteHostUse.h"
#include "widgets/TabChain.h"

#include <zel/ComboParamWgt.h>
#include <zel/EngineInterface.h>
#include <zel/ExpectImpl.h>
#include <zel/KSLValueRefusal.h>
#include <zel/MainWindowServices.h>
#include <zel/PreferencesIF.h>
#include <zel/QUserMsg.h>

#include <QFrame>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QPushButton>
#include <QStackedWidget>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>
#include <QVBoxLayout>

namespace keys = zel::PreferenceKeys;

namespace {

// One row per built-in page. The name is the source text for the translated title and,
// untranslated, the object name of the page.
struct BuiltInPage
{
    const char* name;
    const char* helpId;
};

// By stack index.
const BuiltInPage c_builtInPages[] = {
    {"Common", "Options Dialog:Common"},
    {"Appearance", "Options Dialog:Appearance"},
    {"Viewer Setup", "Options Dialog:Viewer Setup"},
    {"Mouse Mapping", "Options Dialog:Mouse Mapping"},
    {"Units", "Options Dialog:Units"},
    {"Remote Server (Beta)", "Options Dialog:Remote Server"},
};

// The translated name is both the key in the index map and the text of the tree item.
// setCurrentPanel() compares the two, so both have to come from here.
QString pageName(int index)
{
    return zel::QUserMsg(c_builtInPages[index].name);
}

// The mouse presets, in the order of the button keys.
const std::array<const char*, 9> c_tarvoPreset = {"Rotate",   "Object Zoom", "Translate",
                                                  "Zoom Box", "Zoom In",     "Zoom Out",
                                                  "Rotate Z", "Set Pivot Point", "Move Light"};
// Position decides the button: entry 4 is Shift+Middle, which gets "Camera Zoom" here and "Zoom
// In" in the preset above. The texts must be among the functions the mouse combos offer.
const std::array<const char*, 9> c_quillexPreset = {"Rotate",   "Rotate",      "Zoom Box",
                                                    "Zoom Box", "Camera Zoom", "Zoom Box",
                                                    "Rotate Z", "Translate",   "Move Light"};

// Only the text is translated; the object name stays the same in any language, so the button can
// be found by it.
QPushButton* makeButton(const char* text, const char* objectName, QWidget* parent)
{
    auto* button = new QPushButton(zel::QUserMsg(text), parent);
    button->setObjectName(QLatin1String(objectName));
    return button;
}

} // namespace

// Builds the whole dialog but leaves the tree without items and the widgets without stored values;
// decorateTree() and initialize() supply those afterwards.
PreferencesDialogBase::PreferencesDialogBase(QWidget* parent, const char* name, bool modal)
    : QDialog(parent)
    , m_optionTree(new QTreeWidget(this))
    , m_pages(new QStackedWidget(this))
    , m_optionsLayout(new QHBoxLayout)
{
    setObjectName(QString::fromLatin1(name));
    setModal(modal);
    // No context help, minimise or maximise button; the close hint keeps the
    // close box under X11 window managers.
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    setWindowTitle(zel::QUserMsg("Options"));

    for (int index = 0; index < int(std::size(c_builtInPages)); ++index)
        addItemToOptionsMap(pageName(index), QLatin1String(c_builtInPages[index].helpId), index);

    layOutFrame();

    // Built in ascending order, because the stack appends a widget whose index lies past its end:
    // page 3 built right after page 0 would land at index 1, away from its row in the table.
    buildCommonPage();
    buildAppearancePage();
    buildViewerPage();
    buildMouseMappingPage();
    buildUnitsPage();
    buildRemoteServerPage();

    // Connected only now, since inserting the first page already changes the current index, and
    // the handler works on widgets that exist only once the Units page is built.
    connect(m_pages, &QStackedWidget::currentChanged, this, &PreferencesDialogBase::aboutToShowOptionsPanel);
    m_pages->setCurrentIndex(0);
}

PreferencesDialogBase::~PreferencesDialogBase()
{
    delete m_optionsLayout; // not installed, so no widget owns it; the pages stay the stack's
}

void PreferencesDialogBase::layOutFrame()
{
    m_optionTree->setObjectName(QStringLiteral("optionTree"));
    m_optionTree->setColumnCount(1);
    m_optionTree->setHeaderLabels({zel::QUserMsg("Option")});
    m_optionTree->setRootIsDecorated(true);
    m_pages->setObjectName(QStringLiteral("optionPages"));
    m_pages->setLineWidth(0);

    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(6, 6, 6, 6);
    outer->setSpacing(6);
    auto* body = new QHBoxLayout;
    body->setSpacing(6);
    body->setContentsMargins(0, 0, 0, 0);
    body->addWidget(m_optionTree);
    body->addWidget(m_pages);
    outer->addLayout(body);

    QPushButton* ok = makeButton("OK", "okButton", this);
    // Enter presses this button unless another one takes the key.
    ok->setDefault(true);
    ok->setFocusPolicy(Qt::StrongFocus);
    QPushButton* applyButton = makeButton("Apply", "applyButton", this);
    applyButton->setFocusPolicy(Qt::StrongFocus);
    QPushButton* tarvo = makeButton("Tarvo Defaults", "tarvoDefaultsButton", this);
    QPushButton* quillex = makeButton("Quillex Defaults", "quillexDefaultsButton", this);
    QPushButton* cancelButton = makeButton("Cancel", "cancelButton", this);

    auto* buttons = new QHBoxLayout;
    buttons->setSpacing(6);
    buttons->setContentsMargins(0, 0, 0, 0);
    buttons->addWidget(ok);
    buttons->addWidget(applyButton);
    // This stretch and the one after the presets share the spare width, which keeps OK and Apply
    // at the left, the presets in the middle and Cancel at the right.
    buttons->addItem(new QSpacerItem(0, 0, QSizePolicy::Expanding, QSizePolicy::Minimum));
    buttons->addWidget(tarvo);
    buttons->addWidget(quillex);
    buttons->addItem(new QSpacerItem(0, 0, QSizePolicy::Expanding, QSizePolicy::Minimum));
    buttons->addWidget(cancelButton);
    outer->addLayout(buttons);

    // Two signals lead to the same page change: the selection signal also covers the keyboard,
    // while the click signal also covers a click on the item already selected. Getting both for
    // one click is harmless, as the second finds the page current.
    connect(m_optionTree, SIGNAL(itemClicked(QTreeWidgetItem*, int)), this,
            SLOT(changeOption(QTreeWidgetItem*, int)));
    connect(m_optionTree, SIGNAL(itemSelectionChanged()), this, SLOT(changeOption()));
    connect(ok, &QPushButton::clicked, this, &PreferencesDialogBase::okPressed);
    connect(applyButton, &QPushButton::clicked, this, &PreferencesDialogBase::apply);
    connect(cancelButton, &QPushButton::clicked, this, &PreferencesDialogBase::cancel);
    connect(tarvo, &QPushButton::clicked, this, &PreferencesDialogBase::useTarvoDefaults);
    connect(quillex, &QPushButton::clicked, this, &PreferencesDialogBase::useQXDefaults);
}

// Into the options layout first, then into the stack: a widget added to a
// layout after the stack laid it out would be taken out of the stack.
QFrame* PreferencesDialogBase::addBuiltInPage(int index, int margin, int spacing)
{
    auto* page = new QFrame(m_pages);
    page->setObjectName(QLatin1String(c_builtInPages[index].name));
    auto* layout = new QVBoxLayout(page);
    layout->setContentsMargins(margin, margin, margin, margin);
    layout->setSpacing(spacing);
    m_optionsLayout->addWidget(page);
    m_pages->insertWidget(index, page);
    return page;
}

// --- Registry and navigation -------------------------------------------------

void PreferencesDialogBase::addItemToOptionsMap(const QString& name, const QString& helpId, const int& index)
{
    m_pageIndexes.emplace(name, index); // a registered name keeps its first index
    // A negative index registers the name alone, without a help id.
    if (index < 0)
        return;
    // Grows the list up to the index. Registering index 7 after the six built-in pages gives eight
    // entries, with an empty id at 6.
    if (std::size_t(index) >= m_panelHelpIds.size())
        m_panelHelpIds.resize(std::size_t(index) + 1);
    // Unlike the name, the help id of an index is replaced by a later call.
    m_panelHelpIds[std::size_t(index)] = helpId;
}

// Appearance, Viewer Setup and Units go below Common, and Mouse Mapping below Viewer Setup. The
// items are added to whatever the tree holds, so a second call would show them twice.
void PreferencesDialogBase::decorateTree()
{
    auto* common = new QTreeWidgetItem(m_optionTree, QStringList{pageName(0)});
    auto* appearance = new QTreeWidgetItem(common, QStringList{pageName(1)});
    // The constructor that takes the preceding sibling has no argument for the text, which is why
    // it is set separately.
    auto* viewer = new QTreeWidgetItem(common, appearance);
    viewer->setText(0, pageName(2));
    new QTreeWidgetItem(viewer, QStringList{pageName(3)});
    auto* units = new QTreeWidgetItem(common, viewer);
    units->setText(0, pageName(4));
    // The page itself is built and registered in either case; only its tree item depends on this.
    if (zel::RemoteHostUse::inUse())
        (new QTreeWidgetItem(common, units))->setText(0, pageName(5));
    common->setExpanded(true);
}

void PreferencesDialogBase::setCurrentPanel(const QString& name)
{
    // An unknown name leaves the current page as it is.
    const auto found = m_pageIndexes.find(name);
    if (found == m_pageIndexes.end())
        return;
    m_pages->setCurrentIndex(found->second);
    // Walks nested items too. A page without a tree item is still shown, and the tree selection
    // then stays where it was.
    for (QTreeWidgetItemIterator item(m_optionTree); *item; ++item) {
        if ((*item)->text(0) == name) {
            // A changed selection calls changeOption(), which comes back here with the same name.
            // That inner pass finds page and item already current, so it ends there.
            m_optionTree->setCurrentItem(*item);
            return;
        }
    }
}

void PreferencesDialogBase::changeOption(QTreeWidgetItem* item, int column)
{
    if (item && column != -1)
        setCurrentPanel(item->text(column));
}

void PreferencesDialogBase::changeOption()
{
    const QList<QTreeWidgetItem*> selected = m_optionTree->selectedItems();
    // A cleared selection keeps the page shown.
    if (!selected.isEmpty())
        setCurrentPanel(selected.first()->text(0));
}

// --- Help --------------------------------------------------------------------

QString PreferencesDialogBase::getHelpId() const
{
    const int id = m_pages->currentIndex();
    if (id < 0)
        return QStringLiteral("Options Dialog");
    // A page put into the stack without addItemToOptionsMap() can have an index past the list;
    // that is reported as a failed expectation and answered with an empty id.
    if (std::size_t(id) >= m_panelHelpIds.size()) {
        zel::ExpectImpl::expectFail("id < m_panelHelpIds.size()", __FILE__, __LINE__);
        return QString();
    }
    return m_panelHelpIds[std::size_t(id)];
}

void PreferencesDialogBase::showHelp()
{
    MainWindowServices::required().showHelp(getHelpId(), QString());
}

// The buttons are made before the pages, so the rows would otherwise follow
// them in the focus chain.
void PreferencesDialogBase::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    zel::TabChain::follow(this);
}

void PreferencesDialogBase::keyPressEvent(QKeyEvent* event)
{
    // F1 is accepted so that it does not travel on to a parent; other keys go to QDialog, which
    // handles Enter and Escape.
    if (event->key() == Qt::Key_F1) {
        event->accept();
        showHelp();
        return;
    }
    QDialog::keyPressEvent(event);
}

// --- Loading, storing and applying ---------------------------------------------

void PreferencesDialogBase::initialize()
{
    // The built-in widgets hold their stored values before doInitialize() runs. restore() loads
    // the same widgets but does not call doInitialize().
    setWidgetsToPreferred();
    doInitialize();
}

void PreferencesDialogBase::restore()
{
    setWidgetsToPreferred();
}

bool PreferencesDialogBase::prefNeedsUpdate(const QString& key) const
{
    // A forced key counts as changed even when its stored value is the same as before.
    return PreferencesIF::instance()->paramChanged(key) || m_forceUpdateKeys.count(key) > 0;
}

void PreferencesDialogBase::setForceUpdateOf(const QString& key)
{
    m_forceUpdateKeys.insert(key);
}

// Nothing is stored or sent while a number the edit just ended is refused.
void PreferencesDialogBase::apply()
{
    if (zel::refusedNumberStopsAction(this))
        return;
    PreferencesIF* preferences = PreferencesIF::instance();
    preferences->startChangeSequence();
    // The order counts: slots connected directly to optionsChanged() already find the new values
    // in the store, and what they store themselves is still covered by saveData().
    setPreferredValuesFromWidgets();
    emit optionsChanged();
    preferences->saveData();

    QStringList settings;
    for (const QString& key : {keys::c_unitsSystem, keys::c_updateUnits, keys::c_customUnits}) {
        if (!prefNeedsUpdate(key))
            continue;
        QString value = preferences->getPrefValue(key, false);
        // The value is itself a list, so its commas are exchanged in this copy: "Mass,kg,Length,m"
        // goes out as "Mass&kg&Length&m", while the stored preference keeps its commas.
        if (key == keys::c_customUnits)
            value.replace(QLatin1Char(','), QLatin1Char('&'));
        // Gives items such as "Preferred Units System = Custom".
        settings << key + QStringLiteral(" = ") + value;
    }
    QString extraText;
    doApply(settings, extraText);
    // Each setting is one item of the command's list, joined by the list alone.
    const auto list = zel::makeKSLList(settings, QStringLiteral("preference setting"));
    // The preferences are stored and saved by now; a refused or empty list only keeps the command
    // from being sent.
    if (!zel::refuseKSL(list) && !list->empty())
        EngineInterface::instance()->sendKSL(QStringLiteral(">setPreferences ") + zel::qText(*list)
                                             + QLatin1Char('\n') + extraText);
    // Forcing lasts for one apply, whether or not a command was sent.
    m_forceUpdateKeys.clear();
}

void PreferencesDialogBase::okPressed()
{
    // Asked here as well as in apply(), because apply() does not tell its caller that it stopped,
    // and accept() would close the dialog over the refused number.
    if (zel::refusedNumberStopsAction(this))
        return; // the dialog stays for the user to correct the number
    apply();
    accept();
}

// The widgets keep their edits until the next initialize or restore; the
// forced keys stay forced for the next apply.
void PreferencesDialogBase::cancel()
{
    reject();
}

// Cancel, Escape and the close button leave without keeping: a text being
// typed is dropped without a message.
void PreferencesDialogBase::reject()
{
    zel::dropEdits(this);
    QDialog::reject();
}

// --- Presets -----------------------------------------------------------------

// The mouse functions given, and the style the application started with.
void PreferencesDialogBase::setPreset(const std::array<const char*, 9>& mouseFunctions)
{
    // The index is shared by the preset, the combos and the keys. The hidden combos for Left and
    // Ctrl+Left are set as well.
    for (std::size_t button = 0; button < m_mouseButtons.size(); ++button) {
        m_mouseButtons[button]->setValue(QLatin1String(mouseFunctions[button]));
        // Makes prefNeedsUpdate() answer true for the button even when the preset equals the
        // stored function.
        setForceUpdateOf(keys::c_mouseButtons[button]);
    }
    m_style->setValue(zel::OptionStyles::startEntry());
}

void PreferencesDialogBase::useTarvoDefaults()
{
    // Text still being typed is dropped before the preset fills the widgets.
    zel::dropEdits(this);
    setPreset(c_tarvoPreset);
    // Runs last, so an override can add to the built-in preset or change what it set.
    doUseTarvoDefaults();
}

void PreferencesDialogBase::useQXDefaults()
{
    zel::dropEdits(this);
    setPreset(c_quillexPreset);
    doUseQXDefaults();
}

// Empty by default, as setPreset() already covers the built-in pages.
void PreferencesDialogBase::doUseTarvoDefaults() {}

void PreferencesDialogBase::doUseQXDefaults() {}
