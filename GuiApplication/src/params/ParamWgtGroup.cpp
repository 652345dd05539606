/*
 * Frames child rows in a titled box that can roll up to its title line and, with a check box, be
 * switched off. m_collapsed and m_turnedOn hold the state; the methods that change them then call
 * updateDisplay, which brings height, icon, tool tips, enabled children and title in line with
 * both. A group that counts as off leaves its children out of the saved state, and in a
 * RollCheckStateBox the On or Off is a parameter itself. A main row can lend its value to the
 * title while the group is rolled up.
 */
#include <zel/ParamWgtGroup.h>

#include <zel/GroupCheck.h>
#include <zel/GroupRoller.h>
#include <zel/QStringUtils.h>
#include <zel/QUserMsg.h>

#include "core/StoreImages.h"

#include <QEvent>
#include <QFrame>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPixmap>
#include <QVBoxLayout>

namespace {

constexpr int c_boxSpacing = 3;
constexpr int c_boxMargin = 5;
constexpr int c_expandedMaxHeight = 2000;
constexpr int c_checkWidthInTitle = 22; // pixels of title the check box covers

const QPixmap* storePixmap(const char* name)
{
    // A group built before the application registered its store has no pictures.
    return zel::StoreImages::pixmap(QString::fromLatin1(name));
}

// The strings are static, so the returned reference stays valid after the call.
const QString& onOff(bool on)
{
    static const QString on_ = QStringLiteral("On");
    static const QString off = QStringLiteral("Off");
    return on ? on_ : off;
}

} // namespace

ParamWgtGroup::ParamWgtGroup(bool rollable, QWidget* parent, const char* name, QString objectPath)
    : ParamWgtContainer(parent, name, std::move(objectPath))
    , m_label(QString::fromLatin1(name))
{
    build(rollable ? RollBox : PlainBox);
}

ParamWgtGroup::ParamWgtGroup(GroupBoxType type, QWidget* parent, const char* name, QString objectPath,
                             unsigned int childMargin, unsigned int, bool rollWithCheck, bool allowShrink,
                             bool noRollButton)
    : ParamWgtContainer(parent, name, std::move(objectPath))
    , m_label(QString::fromLatin1(name))
    , m_childMargin(childMargin)
    , m_rollWithCheck(rollWithCheck)
    , m_allowShrink(allowShrink)
    , m_noRollButton(noRollButton)
{
    build(type);
}

ParamWgtGroup::~ParamWgtGroup()
{
    // The toggles die with the QWidget part: their last signals must not reach this group.
    if (m_check)
        disconnect(m_check, nullptr, this, nullptr);
    if (m_roller)
        disconnect(m_roller, nullptr, this, nullptr);
    if (m_mainParamWgt)
        disconnect(m_mainParamWgt, nullptr, this, nullptr);
}

void ParamWgtGroup::build(GroupBoxType type)
{
    // The width at this moment becomes the lower limit; updateDisplay raises it later as the group
    // widens.
    if (!m_allowShrink)
        setMinimumWidth(width());
    m_groupBox = new QGroupBox(this);
    paramLayout()->addWidget(m_groupBox);
    m_boxLayout = new QVBoxLayout(m_groupBox);
    m_boxLayout->setSpacing(c_boxSpacing);
    m_boxLayout->setContentsMargins(c_boxMargin, c_boxMargin, c_boxMargin, c_boxMargin);

    if (type != PlainBox && !m_noRollButton) {
        m_rollUpPixmap = storePixmap("rollup.xpm");
        m_rollDownPixmap = storePixmap("rolldown.xpm");
        m_roller = new GroupRoller(this);
        m_roller->setFixedSize(12, 12);
        m_roller->setAutoRaise(true);
        m_roller->setBackgroundRole(backgroundRole());
        m_roller->setAutoFillBackground(true);
        // Both signals share one slot, because rollToggled decides by m_collapsed and not by which
        // signal came.
        connect(m_roller, SIGNAL(collapsed()), this, SLOT(rollToggled()));
        connect(m_roller, SIGNAL(expanded()), this, SLOT(rollToggled()));
    }
    if (type == RollCheckBox || type == RollCheckStateBox) {
        m_check = new GroupCheck(m_groupBox);
        m_check->setBackgroundRole(backgroundRole());
        m_check->setLabel(m_label);
        m_check->setAutoFillBackground(true);
        connect(m_check, SIGNAL(checkBoxClicked(Qt::MouseButton)), this, SLOT(checkToggled(Qt::MouseButton)));
        // In a RollCheckBox the check box only switches the children; in a RollCheckStateBox its
        // state is also loaded and saved under the group's name.
        m_checkIsParam = type == RollCheckStateBox;
    }
    updateDisplay();
}

int ParamWgtGroup::lineHeight() const
{
    return fontMetrics().lineSpacing();
}

bool ParamWgtGroup::countsAsOff() const
{
    if (!m_check || m_turnedOn)
        return false;
    const QWidget* ancestor = parentWidget() ? parentWidget() : this;
    // Visibility is asked relative to the parent, so a page that is not open yet makes no
    // difference. A check box hidden by setCheckVisibility makes the group count as on, whatever
    // m_turnedOn says.
    return m_check->isVisibleTo(ancestor);
}

// --- Display -------------------------------------------------------------------

void ParamWgtGroup::updateDisplay()
{
    if (m_roller) {
        m_roller->updatePos();
        m_roller->setIcon(QIcon(m_collapsed ? *m_rollDownPixmap : *m_rollUpPixmap));
        m_roller->setToolTip(m_collapsed ? zel::QUserMsg("Roll Down") : zel::QUserMsg("Roll Up"));
        updateRollBoxHeight(m_collapsed);
    } else if (m_noRollButton) {
        updateRollBoxHeight(m_collapsed);
    }

    if (m_check) {
        if (countsAsOff()) {
            m_check->setChecked(false);
            m_check->setToolTip(zel::QUserMsg("Enable"));
            enableWgts(false);
            if (m_rollWithCheck) {
                // Switching off rolls up an open group. The nested call finds m_collapsed already
                // true and does not come back here, so the recursion ends after one level.
                if (!m_collapsed) {
                    m_collapsed = true;
                    updateDisplay();
                    emit rolledUp();
                }
                if (m_roller)
                    m_roller->setEnabled(false);
            }
        } else {
            m_check->setChecked(true);
            m_check->setToolTip(zel::QUserMsg("Disable"));
            enableWgts(true);
            if (m_rollWithCheck) {
                // Only a group without a roll button opens by itself when it is on; with a button
                // it stays rolled up, and the button is enabled again for the user.
                if (m_collapsed && m_noRollButton) {
                    m_collapsed = false;
                    updateDisplay();
                    if (m_emitRolledDown)
                        emit rolledDown();
                    else
                        m_emitRolledDown = true;
                }
                if (m_roller)
                    m_roller->setEnabled(true);
            }
            // Sent on each pass with the group on, resizes included, so a receiver must not take
            // it for a change of state.
            emit enabledWidgets();
        }
    }

    setTitle(m_label);
    if (!m_allowShrink && minimumWidth() < width())
        setMinimumWidth(width());
}

// With a line spacing of 16 the title line is 20: a rolled up group is fixed at 20, and an open
// one whose box wants 100 gets a minimum of 120. Raising the maximum again is what releases the
// earlier fixed height.
void ParamWgtGroup::updateRollBoxHeight(bool collapsed)
{
    const int titleLine = lineHeight() + 4;
    if (collapsed) {
        setFixedHeight(titleLine);
        return;
    }
    setMinimumHeight(m_groupBox->sizeHint().height() + titleLine);
    setMaximumHeight(c_expandedMaxHeight);
}

void ParamWgtGroup::setTitle(const QString& text)
{
    QString title;
    // Leading spaces move the text clear of the check box. With a space 4 pixels wide, 22 / 4
    // gives 5 of them.
    if (m_check)
        title.fill(QLatin1Char(' '), c_checkWidthInTitle / fontMetrics().horizontalAdvance(QLatin1Char(' ')));
    title += text;
    // A rolled up group "Size" whose main row holds 5 reads "Size - 5"; one that is switched off
    // shows the label alone.
    if (m_collapsed && m_mainParamWgt && (!m_check || m_turnedOn))
        title += QStringLiteral(" - ") + m_mainParamWgt->getValue();
    m_groupBox->setTitle(title);
    if (m_check)
        m_check->setLabel(m_label);
}

QString ParamWgtGroup::title() const
{
    // This is the text as displayed, with any padding and main value, not the bare m_label.
    return m_groupBox->title();
}

void ParamWgtGroup::setLabel(const QString& text)
{
    m_label = text;
    setTitle(text);
}

void ParamWgtGroup::refreshTitle(const QString&)
{
    // The title is rebuilt from the bare label, so main values do not pile up in it.
    setTitle(m_label);
}

void ParamWgtGroup::resizeEvent(QResizeEvent* event)
{
    // Needed even when the size is unchanged: ParamWgt::forceParentResize sends such an event
    // after a row was shown or hidden.
    updateDisplay();
    ParamWgtContainer::resizeEvent(event);
}

void ParamWgtGroup::changeEvent(QEvent* event)
{
    // The title line's height and the number of padding spaces both depend on the font.
    if (event->type() == QEvent::FontChange)
        updateDisplay();
    ParamWgtContainer::changeEvent(event);
}

// --- Rolling and switching -------------------------------------------------------

void ParamWgtGroup::rollUp()
{
    m_collapsed = true;
    updateDisplay();
    emit rolledUp();
}

void ParamWgtGroup::rollDown()
{
    m_collapsed = false;
    updateDisplay();
    // A false m_emitRolledDown silences one rolledDown signal and is then set back to true.
    if (m_emitRolledDown)
        emit rolledDown();
    else
        m_emitRolledDown = true;
}

void ParamWgtGroup::rollToggled()
{
    // A roll by the user's click is announced even if an earlier step had silenced the next
    // signal.
    m_emitRolledDown = true;
    if (m_collapsed)
        rollDown();
    else
        rollUp();
}

void ParamWgtGroup::turnOn()
{
    m_turnedOn = true;
    updateDisplay();
    emit turnedOn();
}

void ParamWgtGroup::turnOff()
{
    m_turnedOn = false;
    updateDisplay();
    emit turnedOff();
}

// The user switched the group: a left click also rolls it, a right click does not.
void ParamWgtGroup::checkToggled(Qt::MouseButton button)
{
    const bool left = button == Qt::LeftButton;
    // After a right click the flag is false, so when updateDisplay opens a group without a roll
    // button, it does so without the signal.
    m_emitRolledDown = left;
    if (m_turnedOn) {
        turnOff();
        if (left)
            rollUp();
    } else {
        turnOn();
        if (left)
            rollDown(); // announced: a left click set m_emitRolledDown
    }
    emit stateChanged(getState()); // the children's lines came or went
}

void ParamWgtGroup::enableWgts(bool on)
{
    // The pointers turn null when a widget is deleted elsewhere, so such entries are skipped.
    for (const QPointer<QWidget>& widget : qAsConst(m_switchedWgts)) {
        if (widget)
            widget->setEnabled(on);
    }
}

void ParamWgtGroup::setCheckVisibility(bool visible)
{
    if (!m_check)
        return;
    if (visible) {
        m_check->show();
        updateDisplay();
    } else {
        m_check->hide();
        // Without its check box the group counts as on, and the user could not enable the children
        // again.
        enableWgts(true);
    }
}

void ParamWgtGroup::disableRollButton(bool disable)
{
    // With m_rollWithCheck, the next updateDisplay sets the button again from the on or off state.
    if (m_roller)
        m_roller->setEnabled(!disable);
}

void ParamWgtGroup::setFlat(bool flat)
{
    m_groupBox->setFlat(flat);
}

// --- Value and state -------------------------------------------------------------

QString ParamWgtGroup::getValue() const
{
    return onOff(m_turnedOn);
}

bool ParamWgtGroup::doSetValue(const QString& value)
{
    // Returning false makes setValue announce nothing, as the switch is no parameter here.
    if (!m_checkIsParam)
        return false;
    // Text that isTrue does not accept switches the group off.
    if (QStringUtils::isTrue(value.toLower()))
        turnOn();
    else
        turnOff();
    return true;
}

bool ParamWgtGroup::hasParam(const QString& name)
{
    if (name.isNull())
        return false;
    if (m_checkIsParam && name == getName())
        return true;
    return ParamWgtContainer::hasParam(name);
}

void ParamWgtGroup::setState(const ParamCollection& collection)
{
    // The group's own value alone: the children take theirs from the collection below, once.
    const auto entry = collection.find(getParentPath());
    if (entry != collection.end())
        ParamWgt::setState(entry->second);
    ParamWgtContainer::setState(collection);
    // This comes after the children have their values, since the title may show the main row's.
    updateDisplay();
}

void ParamWgtGroup::setState(const ParamMap& map)
{
    ParamWgt::setState(map);
    ParamWgtContainer::setState(map);
    updateDisplay();
}

QString ParamWgtGroup::getState() const
{
    QString state;
    // A group "fog" with a child "density" at 2 gives "density = 2" and "fog = On" as two lines;
    // switched off, it gives "fog = Off" alone.
    if (!countsAsOff())
        state = ParamWgtContainer::getState();
    if (m_checkIsParam)
        state += getName() + QStringLiteral(" = ") + onOff(m_turnedOn) + QLatin1Char('\n');
    return state;
}

void ParamWgtGroup::getState(ParamCollection& collection, QStringList& deleted)
{
    // When off, the children write nothing, and entries already in the collection stay as they
    // are.
    if (!countsAsOff())
        ParamWgtContainer::getState(collection, deleted);
    if (m_checkIsParam)
        collection[getParentPath()][getName()] = onOff(m_turnedOn);
}

void ParamWgtGroup::getState(ParamMap& map)
{
    if (!countsAsOff())
        ParamWgtContainer::getState(map);
    if (m_checkIsParam)
        map[getName()] = onOff(m_turnedOn);
}

// --- Children ---------------------------------------------------------------------

QWidget* ParamWgtGroup::intoBox(QWidget* widget)
{
    if (widget->parentWidget() != m_groupBox)
        widget->setParent(m_groupBox);
    if (QLayout* layout = widget->layout()) {
        const int margin = int(m_childMargin);
        // The child margin replaces whatever margins the widget's own layout had.
        layout->setContentsMargins(margin, margin, margin, margin);
        layout->setSpacing(0);
    }
    return widget;
}

void ParamWgtGroup::placeSwitched(QWidget* widget)
{
    if (!m_check)
        return;
    // A row that joins a switched off group has to be disabled here, as adding it does not run
    // updateDisplay.
    if (countsAsOff())
        widget->setEnabled(false);
    m_switchedWgts.append(widget);
}

void ParamWgtGroup::doAddParamWgt(ParamWgt* widget)
{
    if (!widget)
        return;
    addWidgetToLayout(widget);
    placeSwitched(widget);
}

void ParamWgtGroup::doInsertParamWgt(ParamWgt* widget, int index)
{
    if (!widget)
        return;
    // The row's own margins stay untouched here, unlike in intoBox.
    if (widget->parentWidget() != m_groupBox)
        widget->setParent(m_groupBox);
    m_boxLayout->insertWidget(index, widget, 0);
    placeSwitched(widget);
}

void ParamWgtGroup::doRemoveParamWgt(ParamWgt* widget)
{
    if (!widget)
        return;
    // The row leaves the layout but remains a child of m_groupBox until its new owner takes it
    // over.
    m_boxLayout->removeWidget(widget);
    // From here on, switching this group no longer enables or disables the row.
    m_switchedWgts.removeOne(widget);
}

void ParamWgtGroup::addWidgetToLayout(QWidget* widget)
{
    // A widget added directly through this method is not in m_switchedWgts, so the check box does
    // not switch it; doAddParamWgt adds that step.
    if (widget)
        m_boxLayout->addWidget(intoBox(widget));
}

void ParamWgtGroup::addLayoutToLayout(QLayout* layout)
{
    if (layout)
        m_boxLayout->addLayout(layout, 0);
}

void ParamWgtGroup::addItemAndWidget(QLayoutItem* item, QWidget* widget)
{
    if (!widget)
        return;
    auto* line = new QHBoxLayout;
    line->setSpacing(6);
    line->setContentsMargins(0, 0, 0, 0);
    line->addWidget(intoBox(widget), 0);
    if (item)
        line->addItem(item);
    m_boxLayout->addLayout(line);
}

void ParamWgtGroup::addSpacing(int size)
{
    m_boxLayout->addSpacing(size);
}

void ParamWgtGroup::addSeparator()
{
    auto* line = new QFrame(m_groupBox);
    line->setFrameStyle(QFrame::HLine | QFrame::Sunken);
    m_boxLayout->addWidget(line);
}

void ParamWgtGroup::addMainParamWgt(ParamWgt* widget)
{
    if (!widget)
        return;
    addParamWgt(widget, true);
    setMainParamWgt(widget);
}

void ParamWgtGroup::setMainParamWgt(ParamWgt* widget)
{
    // The former main row is cut off first, or its changes would still refresh this title and be
    // forwarded as the group's. Passing null ends here with no main row.
    if (m_mainParamWgt) {
        disconnect(m_mainParamWgt, SIGNAL(valueChanged(QString)), this, SLOT(refreshTitle(QString)));
        disconnect(m_mainParamWgt, SIGNAL(valueChanged(QString, QString)), this,
                   SIGNAL(valueChanged(QString, QString)));
    }
    m_mainParamWgt = widget;
    if (!widget)
        return;
    connect(widget, SIGNAL(valueChanged(QString)), this, SLOT(refreshTitle(QString)));
    // The main row's strict changes go out as the group's own signal, with the row's path in them.
    connect(widget, SIGNAL(valueChanged(QString, QString)), this, SIGNAL(valueChanged(QString, QString)));
}
