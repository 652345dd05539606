#pragma once

#include <zel/ParamWgt.h>

#include <QList>
#include <QPointer>
#include <QStringList>
#include <QVector>

#include <utility>
#include <vector>

class ListWidget;
class QAction;
class QFrame;
class QIcon;
class QLabel;
class QMenu;
class QToolButton;
class QTreeWidgetItem;
class QVBoxLayout;

// A parameter row whose editor is a multi-column list with a column of tool
// buttons beside it and a context menu on its rows. The buttons and menu
// entries only announce actions; the owner does the work. The value is the
// first-column texts of the selected rows (or of every row) joined with ", ".
class ZELGUIAPPLICATION_EXPORT ListParamWgt : public ParamWgt
{
    Q_OBJECT

public:
    enum SelectButtons {
        NewButton = 0x1,
        EditButton = 0x2,
        CopyButton = 0x4,
        DeleteButton = 0x8,
        OptionMenuItem = 0x10, // a menu entry without a button
        OptionButton = 0x20,   // a button without a menu entry of its own
        LoadKeyframeButton = 0x40,
        SaveKeyframeButton = 0x80,
        UpArrowButton = 0x100,
        DownArrowButton = 0x200,
        HybridButton = 0x400,
        ConservativeButton = 0x800,
        InfoButton = 0x1000,
    };

    // allRows: the value names every row, selected or not. stretch: the option
    // button, Hybrid and Conservative sit at the bottom of the tool bar.
    explicit ListParamWgt(QWidget* parent = nullptr, const char* name = nullptr, QString objectPath = QString(),
                          int buttonMask = 0, bool allRows = false, bool stretch = true);
    ~ListParamWgt() override;

    using ParamWgt::setValue;

    ListWidget* getListView() const;
    QToolButton* getNewButton() const;
    QToolButton* getEditButton() const;
    QToolButton* getCopyButton() const;
    QToolButton* getDeleteButton() const;
    QToolButton* getOptionButton() const;
    QToolButton* getInfoButton() const;
    void setLabel(const QString& text); // the row makes no label of its own

    void setColumns(const QStringList& headers);
    void setColumnAlignment(int column, Qt::AlignmentFlag alignment);
    void setColumnWidths(QList<int> widths);
    // Fractions of the list's width; given while hidden, they follow every later resize.
    void setColumnWidthsNormalized(QList<float> fractions);
    void resizeColumnsToFit();
    void sortItems(int column, Qt::SortOrder order);
    virtual void setListItems(const QStringList& items, const QStringList& selected);
    virtual void getAllValues(std::vector<QString>& values) const; // column 0 of every row
    bool hasSelection() const;
    QStringList getSelection() const; // column 0 of the selected rows, in selection order

    void addPredefinedButtons(int mask);
    void addButtonSpacer();
    // member: a slot signature as SLOT() gives it. Returns the user button's index.
    int addUserButton(const char* name, const char* toolTip, QWidget* receiver, const char* member, const QIcon& icon,
                      bool menuEntry);
    int addUserMenuItem(const QString& text); // its index among the menu entries, 12 for the first
    void setButtonText(ListParamWgt::SelectButtons bits, const QString& text);
    void setButtonEnabled(int bits, bool enabled);
    void setOptionButton(const QString& text, const QIcon& icon);
    void setUserButtonEnabled(int index, bool enabled);
    void setUserMenuItemEnabled(int index, bool enabled); // user entries only: 12 and up

public Q_SLOTS:
    void updateButtonStatus(); // the selection-dependent actions follow the selection
    void showToolBar(bool p_isVisible);

Q_SIGNALS:
    void clicked(QTreeWidgetItem* item, int column);
    void doubleClicked(QTreeWidgetItem* item);
    void currentChanged(QTreeWidgetItem* item);
    void newActivated();
    void editActivated();
    void copyActivated();
    void deleteActivated();
    void optionActivated();
    void loadKeyframeActivated();
    void saveKeyframeActivated();
    void moveUpActivated();
    void moveDownActivated();
    void hybridActivated();
    void conservativeActivated();
    void userItemActivated(int index);
    void infoActivated();

protected:
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    QString getValue() const override; // " " when no row counts
    bool doSetValue(const QString& value) override;
    // Rows from the engine: the names of the category's objects, those of
    // `selection` (","-separated) selected.
    void setValue(const QString& category, const QString& selection);

private Q_SLOTS:
    void popupMenu(QTreeWidgetItem* p_item, const QPoint& p_pos);
    void toggleNew(bool on);
    void toggleEdit(bool on);
    void toggleCopy(bool on);
    void toggleDelete(bool on);
    void toggleOption(bool on);
    void toggleLoadKeyframe(bool on);
    void toggleSaveKeyframe(bool on);
    void toggleUpArrow(bool on);
    void toggleDownArrow(bool on);
    void toggleHybrid(bool on);
    void toggleConservative(bool on);
    void toggleInfo(bool on);
    void deleteKeyPressed();
    void selectionEdited();

private:
    struct Action;
    static const Action s_actions[13];
    static const Action* actionForEntry(int entry);
    void addPredefinedAction(const Action& action);
    void setEntryChecked(int entry, bool on);
    void runEntry(int entry);
    template<class Function>
    void forEachAction(int bits, Function function);
    void fillRows(const QStringList& items, const QStringList& selected);
    QTreeWidgetItem* newRow(const QString& text) const;
    void selectRows(const QStringList& texts);

    bool m_allRows;
    ListWidget* m_list;
    QPointer<QLabel> m_label;
    QPointer<QMenu> m_menu;
    QVector<QAction*> m_entries; // 0 to 11: the predefined actions' entries (or null); then the user entries
    QVector<std::pair<QPointer<QToolButton>, QPointer<QAction>>> m_userButtons;
    QPointer<QVBoxLayout> m_buttonLayout;
    QPointer<QFrame> m_toolBar;
    QPointer<QToolButton> m_buttons[12]; // by entry slot: New, Edit, Copy, Delete, option, ... View Information
    QList<float> m_pendingWidths;
    bool m_filling = false; // the rows change by program, not by the user
};
