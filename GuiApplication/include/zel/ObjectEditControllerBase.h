#pragma once

#include <zel/ReentrancyGate.h>
#include <zel/ZELGuiApplicationExport.h>

#include <QPointer>
#include <QString>
#include <QWidget>

class KSLObjectEditor;

// Keeps the one object editor of an application's edit area: given the path
// of a selected object it makes sure an editor of the object's type exists
// (the application's createEditor builds it inside the container), points it
// at the object, fills it from the engine or with the type's defaults, and
// shows the container. The controller itself is never shown.
//
// Building and filling an editor may wait for the engine, and such a wait
// processes events: a selection, a deletion or an engine update arriving
// then is taken once the editor is done, never in the middle of it. Of the
// selections that arrive meanwhile only the last is edited, so there is one
// editor at a time and it holds the rows of the object it names.
class ZELGUIAPPLICATION_EXPORT ObjectEditControllerBase : public QWidget
{
    Q_OBJECT

public:
    // recreateAlways: a new editor for every object, even of the same type.
    // rewriteActivePath: getActiveObject names the editor's type in the last component.
    explicit ObjectEditControllerBase(bool recreateAlways = true, bool rewriteActivePath = false);
    ~ObjectEditControllerBase() override; // leaves the editor to its Qt parent

    // The widget that holds the editors; called before the first editObject.
    virtual void init(QWidget* container);
    // The object to edit when the user selects the one at path; the path itself here.
    virtual QString getObjectForEdit(const QString& path);
    // Creates and places the editor for objects of the type; never null.
    virtual KSLObjectEditor* createEditor(const QString& type, const QString& name) = 0;
    virtual void editObject(const QString& path, bool isNew);
    // Whether the application can edit the object at path (for its own menus and tools).
    virtual bool isEditable(const QString& path) = 0;
    virtual void objectEdited(const QString& path);

    // Drops the editor when name is empty or the editor's bare object name.
    void clearObjectEditor(const QString& name);
    void setSubObjSelected(const QString& path);
    // The engine's objects may have changed; reloaded: the engine read new data.
    void updatePanel(bool reloaded);
    const QString& getActiveObject();
    bool isInitialized() const; // an editor exists

public Q_SLOTS:
    void editNewObject(QString p_object);
    void editExistingObject(QString p_object);
    void deleteObject(QString p_object);
    void toggleVisibility();

Q_SIGNALS:
    void objectSelectionChanged(QString p_object);
    void visibilityChanged(bool); // for the applications; not emitted here

protected:
    KSLObjectEditor* getEditor() const; // null while there is none
    QWidget* getContainer() const { return m_container; }
    void setActiveObject(const QString& path) { m_activeObject = path; }

private:
    void buildEditor(const QString& path, bool isNew);
    void dropEditor();
    void retireEditor();

    QWidget* m_container = nullptr;
    QPointer<KSLObjectEditor> m_editor;
    QString m_activeObject;
    bool m_recreateAlways;
    bool m_rewriteActivePath;
    ReentrancyGate m_gate; // editObject, clearObjectEditor and updatePanel, one at a time
};
