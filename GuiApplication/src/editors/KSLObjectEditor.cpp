#include <zel/KSLObjectEditor.h>

#include "ObjectKeys.h"
#include "StopPicking.h"

#include <zel/EngineInterface.h>
#include <zel/KSLCommandState.h>
#include <zel/KSLPath.h>
#include <zel/KSLValueRefusal.h>
#include <zel/ParamPanel.h>
#include <zel/QStringUtils.h>
#include <zel/QUserMsg.h>
#include <zel/StringConversions.h>

#include "numeric/RefusedNumber.h"
#include "widgets/TabChain.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QTextDocument>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <iostream>

namespace {

// The caption line. Its rich text shows the object's name whole while it
// fits; once the layout has given the label a width too small for it, the
// name is elided and the whole name goes to the tip. Its size hints never
// ask for more than a short line, so a long name never widens the editor or
// the window around it.
class CaptionLabel : public QLabel
{
public:
    explicit CaptionLabel(QWidget* parent)
        : QLabel(parent)
    {
        setTextFormat(Qt::RichText);
    }

    // pattern holds the caption's rich text with %1 for the name, which is
    // shown as plain text.
    void setCaption(const QString& pattern, const QString& name)
    {
        m_pattern = pattern;
        m_name = name;
        fit();
        updateGeometry();
    }

    QSize minimumSizeHint() const override
    {
        return capped(QLabel::minimumSizeHint(), c_minimumChars);
    }

    QSize sizeHint() const override
    {
        if (m_pattern.isEmpty())
            return QLabel::sizeHint();
        const QSize whole(textWidth(captionOf(m_name)) + 2 * margin(), QLabel::sizeHint().height());
        return capped(whole, c_preferredChars);
    }

protected:
    void resizeEvent(QResizeEvent* event) override
    {
        QLabel::resizeEvent(event);
        fit();
    }

private:
    static constexpr int c_minimumChars = 12;
    static constexpr int c_preferredChars = 60;

    QSize capped(QSize size, int chars) const
    {
        size.setWidth(std::min(size.width(), fontMetrics().averageCharWidth() * chars));
        return size;
    }

    int textWidth(const QString& richText) const
    {
        QTextDocument document;
        document.setDefaultFont(font());
        document.setDocumentMargin(0);
        document.setHtml(richText);
        return int(std::ceil(document.idealWidth()));
    }

    void fit()
    {
        if (m_pattern.isEmpty())
            return;
        QString shown = m_name;
        const int available = contentsRect().width() - 2 * margin();
        // Before the layout has placed the label its width means nothing.
        if (testAttribute(Qt::WA_Resized) && textWidth(captionOf(m_name)) > available) {
            QFont bold = font();
            bold.setBold(true);
            const int room = available - textWidth(captionOf(QString()));
            shown = QFontMetrics(bold).elidedText(m_name, Qt::ElideRight, std::max(room, 0));
        }
        setText(captionOf(shown));
        setToolTip(shown == m_name ? QString() : m_name);
    }

    QString captionOf(const QString& name) const { return m_pattern.arg(name.toHtmlEscaped()); }

    QString m_pattern;
    QString m_name;
};

// The configuration store offers no automatic apply: its isAutoApply answers
// false, so a panel's change never reaches the engine before Apply or OK.
bool autoApplyOn()
{
    return false;
}

} // namespace

KSLObjectEditor::KSLObjectEditor(QWidget* parent, const char* name, QString parentPath, bool showButtons,
                                 const QString& action, bool isNew, bool useTabs, Qt::WindowFlags flags,
                                 bool includeChildren)
    : KSLObjectWidget(parent, name, flags)
    , m_layout(new QVBoxLayout(this))
    , m_parentPath(parentPath.trimmed())
    , m_showButtons(showButtons)
    , m_action(action)
    , m_caption(new CaptionLabel(this))
    , m_includeChildren(includeChildren)
    , m_stateApplied(!isNew)
{
    QStringUtils::splitObjectTypeAndName(QString::fromLatin1(name), m_type, m_name);

    m_layout->setSpacing(5);
    m_layout->setContentsMargins(4, 4, 4, 4);
    m_caption->setObjectName(QStringLiteral("caption"));
    m_caption->hide();
    m_layout->addWidget(m_caption);

    if (useTabs) {
        m_tabs = new QTabWidget(this);
        m_tabs->setObjectName(QStringLiteral("panelTabs"));
        m_layout->addWidget(m_tabs, 1);
    } else {
        m_panelRow = new QWidget(this);
        m_panelRow->setObjectName(QStringLiteral("panelRow"));
        auto* rowLayout = new QHBoxLayout(m_panelRow);
        rowLayout->setContentsMargins(0, 0, 0, 0);
        m_layout->addWidget(m_panelRow, 1);
    }

    if (m_showButtons) {
        auto* buttons = new QHBoxLayout;
        buttons->setSpacing(6);
        buttons->setContentsMargins(0, 0, 0, 0);
        m_apply = new QPushButton(zel::QUserMsg("Apply"), this);
        m_apply->setObjectName(QStringLiteral("applyButton"));
        m_apply->setDefault(true);
        m_apply->setFocusPolicy(Qt::StrongFocus);
        m_reset = new QPushButton(zel::QUserMsg("Reset"), this);
        m_reset->setObjectName(QStringLiteral("resetButton"));
        m_defaults = new QPushButton(zel::QUserMsg("Defaults"), this);
        m_defaults->setObjectName(QStringLiteral("defaultsButton"));
        buttons->addWidget(m_apply);
        buttons->addStretch(1);
        buttons->addWidget(m_reset);
        buttons->addWidget(m_defaults);
        m_layout->addLayout(buttons);
        connect(m_apply, &QPushButton::clicked, this, [this] { m_buttonActions.run([this] { applyState(); }); });
        connect(m_reset, &QPushButton::clicked, this, [this] { m_buttonActions.run([this] { resetState(); }); });
        connect(m_defaults, &QPushButton::clicked, this, [this] { m_buttonActions.run([this] { defaultState(); }); });
    }

    connect(EngineInterface::instance(), &EngineInterface::notify, this, &KSLObjectEditor::handleUpdateKSL);

    // After the subclass's constructor has added its panels; an object applied
    // before then exists in the engine, and its defaults would only undo that.
    if (!m_stateApplied) {
        QTimer::singleShot(0, this, [this] {
            if (!m_stateApplied)
                defaultState();
        });
    }
}

KSLObjectEditor::~KSLObjectEditor() = default;

// The buttons are made before the subclass's panels, so the rows would
// otherwise follow them in the focus chain.
void KSLObjectEditor::showEvent(QShowEvent* event)
{
    KSLObjectWidget::showEvent(event);
    zel::TabChain::follow(this);
}

// --- Identity ----------------------------------------------------------------

void KSLObjectEditor::setType(const QString& type)
{
    m_type = type;
    updatePath();
}

void KSLObjectEditor::setName(const QString& name)
{
    m_name = name;
    for (const auto& panel : m_panels)
        panel.second->setName(name);
    updatePath();
}

void KSLObjectEditor::setParentPath(const QString& parentPath)
{
    m_parentPath = parentPath.trimmed();
    for (const auto& panel : m_panels)
        panel.second->setParentPath(parentPath);
    updatePath();
}

void KSLObjectEditor::setTypeName(const QString& typeName)
{
    QStringUtils::splitObjectTypeAndName(typeName, m_type, m_name);
    updatePath();
}

QString KSLObjectEditor::getTypeName() const
{
    if (m_type == m_name || m_type.isEmpty())
        return m_name;
    if (!m_name.isEmpty())
        return m_type.toUpper() + QLatin1Char(':') + m_name;
    return m_type;
}

void KSLObjectEditor::setPath(const QString& path)
{
    const zel::KSLPath parsed(zel::MakeStdString(path));
    m_name = zel::MakeQString(parsed.getLastName());
    m_type = zel::MakeQString(parsed.getLastType());
    m_parentPath = ObjectKeys::parentPathOf(parsed);
    for (const auto& panel : m_panels) {
        panel.second->setName(m_name);
        panel.second->setParentPath(m_parentPath);
    }
    updatePath();
}

QString KSLObjectEditor::getPath() const
{
    return m_parentPath + QLatin1Char('/') + getTypeName();
}

QString KSLObjectEditor::rootedPath() const
{
    return ObjectKeys::rooted(getPath());
}

void KSLObjectEditor::updatePath() {}

void KSLObjectEditor::updateKSLFrom(const QString& name)
{
    setName(name);
    m_stateApplied = true;
    doUpdateKSL();
}

void KSLObjectEditor::updateKSLFromPath(const QString& path)
{
    setPath(path);
    m_stateApplied = true;
    doUpdateKSL();
}

// --- Panels and appearance ---------------------------------------------------

void KSLObjectEditor::addPanel(ParamPanel* panel, const QString& name, bool showTab)
{
    if (!panel || name.isEmpty())
        return;
    if (panel->getHelpId().isEmpty())
        std::cout << "*** Help ID Warning: Panel '" << zel::MakeStdString(name) << "' has no help ID set.\n"
                  << std::flush;
    m_panels[name] = panel;
    if (m_panelRow) {
        panel->setParent(m_panelRow);
        m_panelRow->layout()->addWidget(panel);
    } else if (showTab) {
        m_tabs->addTab(panel, name);
    } else {
        panel->setParent(this);
        panel->hide();
    }
    connect(panel, SIGNAL(stateChanged(const QString&)), this, SLOT(stateChange(const QString&)));
}

void KSLObjectEditor::setCaptionEnabled(bool enabled)
{
    m_captionEnabled = enabled;
    m_caption->setVisible(enabled);
    updateCaption();
}

void KSLObjectEditor::setCaptionText(const QString& text)
{
    m_captionText = text;
    updateCaption();
}

void KSLObjectEditor::updateCaption()
{
    if (!m_captionEnabled)
        return;
    // A name the engine brought may hold a tab or a line break: shown as the
    // tree shows it, on one line with the character made visible.
    const QString shown = !m_captionText.isEmpty() ? m_captionText : !m_name.isEmpty() ? m_name : m_type;
    static_cast<CaptionLabel*>(m_caption)->setCaption(
        QStringLiteral("&nbsp;") + zel::QUserMsg("Details of <b>%1</b>").str(),
        QStringUtils::withVisibleControls(shown));
}

void KSLObjectEditor::setApplyButtonText(const QString& text)
{
    if (m_apply)
        m_apply->setText(text);
}

void KSLObjectEditor::showResetButton(bool show)
{
    if (m_reset)
        m_reset->setVisible(show);
}

QPushButton* KSLObjectEditor::getApplyButton() const
{
    return m_apply;
}

QPushButton* KSLObjectEditor::getResetButton() const
{
    return m_reset;
}

QPushButton* KSLObjectEditor::getDefaultButton() const
{
    return m_defaults;
}

QString KSLObjectEditor::getHelpId() const
{
    const QString editorId = QStringUtils::toTitleCase(m_type) + QStringLiteral(" Editor");
    QWidget* page = m_tabs ? m_tabs->currentWidget() : nullptr;
    if (!page)
        return editorId;
    if (const auto* link = dynamic_cast<const HelpLink*>(page))
        return link->getHelpId();
    return editorId + QLatin1Char(':') + m_tabs->tabText(m_tabs->indexOf(page));
}

void KSLObjectEditor::setSubObjSelected(const QString&) {}

bool KSLObjectEditor::isValidAfterReload()
{
    return true;
}

// The deletion waits as kept work of the running action, so that it comes
// after the action's last step however deep the waits inside it went.
void KSLObjectEditor::deleteWhenIdle()
{
    zel::dropEditsUnderWay(*this); // the texts being typed go with the editor, untold
    if (!m_buttonActions.isBusy()) {
        delete this;
        return;
    }
    hide();
    m_buttonActions.run([this] { deleteLater(); });
}

// --- Reading -----------------------------------------------------------------

void KSLObjectEditor::doUpdateKSL()
{
    const zel::FollowingEngine following; // a text being typed stays as it is
    EngineInterface* engine = EngineInterface::instance();
    // The edits under way of an object that has gone go with it, untold.
    if (!engine->doesObjectExist(getPath())) {
        if (m_stateApplied)
            zel::dropEditsUnderWay(*this);
        m_stateApplied = false;
    }
    if (m_type.isEmpty() || !m_stateApplied || !m_receiveUpdates)
        return;
    const ParamCollection state = engine->getParameters(getPath(), EngineInterface::Cache, m_includeChildren);
    updateUnits();
    updateRanges();
    updateCaption();
    setState(state);
}

void KSLObjectEditor::handleUpdateKSL()
{
    if (m_catchNextUpdate) {
        m_catchNextUpdate = false;
        doUpdateKSL();
        return;
    }
    if (EngineInterface::instance()->checkUpdate(getPath()))
        doUpdateKSL();
}

void KSLObjectEditor::catchNextUpdate()
{
    m_catchNextUpdate = true;
}

// Reset and Defaults drop a text being typed in the editor, without a message.
void KSLObjectEditor::resetState()
{
    zel::dropEdits(this);
    doUpdateKSL();
}

void KSLObjectEditor::setState(const ParamCollection& state)
{
    fillPanels(m_type.isEmpty() ? state : ObjectKeys::relativeTo(state, rootedPath()));
}

void KSLObjectEditor::setState(const ParamMap& state)
{
    for (const auto& panel : m_panels)
        panel.second->setState(state);
    emit updatedKSL();
}

void KSLObjectEditor::fillPanels(const ParamCollection& state)
{
    for (const auto& panel : m_panels)
        panel.second->setState(state);
    emit updatedKSL();
}

void KSLObjectEditor::updateRanges() {}

void KSLObjectEditor::updateUnits() {}

// --- Defaults ----------------------------------------------------------------

void KSLObjectEditor::defaultState()
{
    zel::dropEdits(this);
    if (m_type.isEmpty() || !hasDefaultState())
        return;
    updateUnits();
    updateRanges();
    updateCaption();
    ParamMap defaults;
    getDefaultState(defaults);
    setState(defaults);
    m_stateApplied = false;
    setDefaultGuiState();
}

bool KSLObjectEditor::hasDefaultState()
{
    return true;
}

void KSLObjectEditor::getDefaultState(ParamMap& defaults)
{
    defaults = EngineInterface::instance()->getParamsForObjectType(m_type);
}

void KSLObjectEditor::setDefaultGuiState() {}

// --- Applying ----------------------------------------------------------------

void KSLObjectEditor::collectPanelState(ParamCollection& state, QStringList& deleted) const
{
    for (const auto& panel : m_panels)
        panel.second->getState(state, deleted);
}

// A number the edit just ended refused stops the apply: the user corrects it first.
void KSLObjectEditor::applyState()
{
    m_applyRefused = false;
    if (m_applyDisabled || zel::refusedNumberStopsAction(this))
        return;
    stopPointPicking();
    ParamCollection state;
    QStringList deleted;
    collectPanelState(state, deleted);
    applyState(state, deleted);
}

zel::KSLMade<zel::KSLCommandState> KSLObjectEditor::makeCommand(const ParamCollection& state,
                                                                 const QStringList& deleted) const
{
    if (m_type.isEmpty())
        return zel::KSLCommandState::make({}, {}, m_action);
    return zel::KSLCommandState::make(ObjectKeys::rootedOn(state, rootedPath()),
                                      ObjectKeys::rootedOn(deleted, rootedPath()), m_action);
}

bool KSLObjectEditor::refusesApply() const
{
    ParamCollection state;
    QStringList deleted;
    collectPanelState(state, deleted);
    return zel::refuseKSL(makeCommand(state, deleted));
}

// Everything the command will carry is made first: a value it cannot carry
// is told and stops the apply before the state is marked applied.
void KSLObjectEditor::applyState(ParamCollection& state, QStringList& deleted)
{
    if (m_applyDisabled)
        return;
    updateAction();
    const auto command = makeCommand(state, deleted);
    m_applyRefused = zel::refuseKSL(command);
    if (m_applyRefused)
        return;
    const bool wasApplied = m_stateApplied;
    m_stateApplied = true;
    EngineInterface::instance()->setParameters(*command);
    if (!wasApplied)
        emit newObjectApplied(getPath());
}

void KSLObjectEditor::updateAction() {}

void KSLObjectEditor::acceptAction()
{
    applyState();
}

void KSLObjectEditor::okState()
{
    if (zel::refusedNumberStopsAction(this))
        return; // the window stays for the user to correct the number
    applyState();
    if (!m_applyRefused) // a refused value stays for the user to correct
        emit closeDialog();
}

void KSLObjectEditor::stateChange(const QString& lines)
{
    if (!autoApplyOn() || !m_stateApplied)
        return;
    ParamCollection state;
    for (const QString& line : QStringUtils::qStringToQStringVector(lines, QLatin1Char('\n'))) {
        const auto [parameterPath, value] = QStringUtils::splitNameValue(line);
        if (parameterPath.isEmpty())
            continue;
        const auto [objectPath, name] = QStringUtils::splitRelativePathName(parameterPath);
        state[objectPath][name] = value;
    }
    QStringList noDeletions;
    applyState(state, noDeletions);
}

QString KSLObjectEditor::getKSLParamState() const
{
    ParamCollection state;
    QStringList deleted;
    collectPanelState(state, deleted);
    QString text;
    for (const auto& object : state) {
        for (const auto& [name, value] : object.second)
            text += name + QStringLiteral(" = ") + value + QLatin1Char('\n');
    }
    return text;
}
