#pragma once

#include <zel/ParamWgtContainer.h>
#include <zel/ZELGuiApplicationExport.h>

#include <QList>
#include <QPointer>

class GroupCheck;
class GroupRoller;
class QGroupBox;
class QLayout;
class QLayoutItem;
class QPixmap;
class QVBoxLayout;

// A titled group of parameter widgets. A rolling group can be rolled up to its
// title line by the roll button on the right of the title; a switching group
// has a check box over the start of its title that disables its children and,
// while it is shown, leaves their parameters out of the state. A group of the
// fourth kind also writes its own switch as the parameter "name = On|Off".
class ZELGUIAPPLICATION_EXPORT ParamWgtGroup : public ParamWgtContainer
{
    Q_OBJECT

public:
    enum GroupBoxType {
        PlainBox = 0,
        RollBox = 1,
        RollCheckBox = 2,
        RollCheckStateBox = 3,
    };

    // rollable: a RollBox, otherwise a PlainBox.
    explicit ParamWgtGroup(bool rollable, QWidget* parent = nullptr, const char* name = nullptr,
                           QString objectPath = QString());
    // The unnamed value is kept for callers and has no effect. noRollButton: a
    // rolling type without the button, whose rolled height still applies.
    ParamWgtGroup(GroupBoxType type, QWidget* parent, const char* name, QString objectPath,
                  unsigned int childMargin = 0, unsigned int = 4, bool rollWithCheck = false, bool allowShrink = true,
                  bool noRollButton = false);
    ~ParamWgtGroup() override;

    QString getValue() const override; // "On" or "Off"

    using ParamWgtContainer::getNullState;
    void setState(const ParamCollection& collection) override;
    void setState(const ParamMap& map) override;
    QString getState() const override;
    void getState(ParamCollection& collection, QStringList& deleted) override;
    void getState(ParamMap& map) override;
    bool hasParam(const QString& name) override;

    void setTitle(const QString& text) override;
    QString title() const override; // the box's title as shown
    void setLabel(const QString& text);
    void addSeparator() override;
    void addSpacing(int size);
    void addMainParamWgt(ParamWgt* widget); // added, and its value shown in the rolled-up title
    void setMainParamWgt(ParamWgt* widget);
    virtual void addWidgetToLayout(QWidget* widget);
    virtual void addLayoutToLayout(QLayout* layout);
    virtual void addItemAndWidget(QLayoutItem* item, QWidget* widget); // side by side on one line

    bool isTurnedOn() const { return m_turnedOn; }
    bool isCollapsed() const { return m_collapsed; }
    void setCheckVisibility(bool visible); // nothing without a check box
    void disableRollButton(bool disable);
    void setFlat(bool flat);
    QGroupBox* getGroupBox() const { return m_groupBox; }

public Q_SLOTS:
    void rollUp();
    void rollDown();
    void turnOn();
    void turnOff();

Q_SIGNALS:
    void rolledUp();
    void rolledDown();
    void turnedOn();
    void turnedOff();
    void enabledWidgets();

protected:
    bool doSetValue(const QString& value) override;
    void doAddParamWgt(ParamWgt* widget) override;
    void doRemoveParamWgt(ParamWgt* widget) override;
    void doInsertParamWgt(ParamWgt* widget, int index) override;

    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;

    void enableWgts(bool on);

private Q_SLOTS:
    void rollToggled();
    void checkToggled(Qt::MouseButton button);
    void refreshTitle(const QString&);

private:
    void build(GroupBoxType type);
    void updateDisplay();
    void updateRollBoxHeight(bool collapsed);
    // The check box shows and the group is off: the children are disabled and
    // their parameters left out. A check box counts as showing unless it or a
    // widget up to the group's parent is hidden, so a group on a page that is
    // not on screen still leaves them out.
    bool countsAsOff() const;
    void placeSwitched(QWidget* widget);
    QWidget* intoBox(QWidget* widget);
    int lineHeight() const;

    QGroupBox* m_groupBox = nullptr;
    QVBoxLayout* m_boxLayout = nullptr;
    GroupRoller* m_roller = nullptr;
    const QPixmap* m_rollUpPixmap = nullptr;
    const QPixmap* m_rollDownPixmap = nullptr;
    bool m_collapsed = false;
    GroupCheck* m_check = nullptr;
    bool m_turnedOn = false;
    bool m_checkIsParam = false;
    QString m_label;
    QList<QPointer<QWidget>> m_switchedWgts;
    QPointer<ParamWgt> m_mainParamWgt;
    unsigned int m_childMargin = 0;
    bool m_emitRolledDown = true;
    bool m_rollWithCheck = false;
    bool m_allowShrink = true;
    bool m_noRollButton = false;
};
