#pragma once

#include <zel/KSLObjectWidget.h>
#include <zel/KSLValue.h>
#include <zel/QStringPair.h>

#include <QList>
#include <QMap>
#include <QPointer>
#include <QRegExp>
#include <QStringList>

#include <vector>

class ComboParamWgt;
class ListParamWgt;
class QTreeWidgetItem;

// The applications' object list: engine objects of some kinds as rows of name
// and type, filtered by type and by name, with a Visibility box for kinds
// that can be shown or hidden. The Visibility toggle is the only change it
// makes to the engine; edit, delete and new requests leave as signals that
// carry object paths. It follows every engine update, also while hidden.
class ZELGUIAPPLICATION_EXPORT KSLObjectSelector : public KSLObjectWidget
{
    Q_OBJECT

public:
    // One listed object. An empty path stands for the top-level object of
    // that type and name.
    struct Entry {
        QString name;
        QString type; // title case
        QString path;
        bool operator==(const Entry& other) const
        {
            return name == other.name && type == other.type && path == other.path;
        }
    };

    // name is also the kind of object listed; the list path is parentPath/name.
    // With updateNow, the first refresh runs once the event loop is reached.
    explicit KSLObjectSelector(QWidget* parent = nullptr, const char* name = nullptr,
                               const QString& parentPath = QString(), bool categoryMode = true,
                               bool updateNow = false, bool commandEditorEntry = true);
    ~KSLObjectSelector() override;

    QString getTypeName() const { return m_typeName; }
    QString getParentPath() const { return m_parentPath; }
    QString getPath() const;
    void setNewObjectTitle(const QString& title) { m_newObjectTitle = title; }
    QString getNewObjectTitle() const { return m_newObjectTitle; }
    bool hasSelection() const;
    // The title-case type of the first held object of that name; empty when none.
    QString getObjectType(const QString& name) const;
    // Refills the list with that (name, type) selected, clearing filters that hide it.
    void setSelected(const QStringPair& nameAndType);

Q_SIGNALS:
    void objectSelected(QString p_path);
    void objectSelectedForKSL(QString p_path);
    void objectDeleted(QString p_path);
    void newObjectRequested(QString p_path);

public Q_SLOTS:
    void editSelection();
    void editSelectionAsKSL();
    void deleteSelection();
    // Asks for a name and type and requests the new object; creates nothing itself.
    virtual void newObject();
    // Refreshes when the engine says the list path changed.
    void update();

protected:
    void doUpdateKSL() override;
    // The objects to list; the base class asks the engine.
    virtual QList<Entry> getObjectList();

private Q_SLOTS:
    void setNameFilter(const QString& text);
    void setTypeFilter();
    void clickedItem(QTreeWidgetItem* item, int column);
    void activateItem(QTreeWidgetItem* item);
    void deleteItem(QTreeWidgetItem* item);
    void updateActiveButtons(QTreeWidgetItem* item);
    void forceUpdate();

private:
    void fillTypes();
    void buildLayout(bool commandEditorEntry);
    // readBoxes: the boxes' states are read again; otherwise m_boxes holds them already.
    void refill(const Entry* selection = nullptr, bool readBoxes = true);
    // The state of each listed object's box: true only for a box that is on.
    std::vector<bool> boxStates(const QList<Entry>& objects) const;
    void selectRemembered(); // the rows stay: the remembered one selected, as a refill leaves it
    QTreeWidgetItem* selectedItem() const;
    static QString pathOf(const Entry& entry);
    static QString rowPath(const QTreeWidgetItem* item);
    static QString visibilityCommand(const zel::KSLValue& path, bool visible);

    QPointer<ComboParamWgt> m_filterCombo;
    QPointer<ListParamWgt> m_objectList;
    QList<Entry> m_objects;
    std::vector<bool> m_boxes; // of m_objects, as the rows show them
    bool m_boxesChanged = false; // by the user, since the rows were filled
    QStringList m_typeList;
    QMap<QString, bool> m_visibilityTable;
    QRegExp m_nameFilter;
    QString m_typeFilter;
    QString m_rememberedPath;
    QString m_typeName;
    QString m_parentPath;
    bool m_categoryMode;
    QString m_newObjectTitle;
};
