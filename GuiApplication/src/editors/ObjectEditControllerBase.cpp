/*
 * Keeps at most one current editor for the object being edited and shows it in the container given
 * to init, which must be called before editObject. Editing, clearing and panel updates pass their
 * work through m_gate. buildEditor reuses the editor while the object's type stays the same, and
 * otherwise retires it and asks createEditor for another. Dropping an editor also clears
 * m_activeObject.
 */
#include <zel/ObjectEditControllerBase.h>

#include "ObjectKeys.h"
#include "StopPicking.h"

#include <zel/ExpectImpl.h>
#include <zel/KSLObjectEditor.h>
#include <zel/KSLPath.h>
#include <zel/StringConversions.h>

#include "numeric/RefusedNumber.h"

ObjectEditControllerBase::ObjectEditControllerBase(bool recreateAlways, bool rewriteActivePath)
    : QWidget(nullptr)
    , m_recreateAlways(recreateAlways)
    , m_rewriteActivePath(rewriteActivePath)
{
}

ObjectEditControllerBase::~ObjectEditControllerBase() = default;

bool ObjectEditControllerBase::isInitialized() const
{
    return !m_editor.isNull();
}

KSLObjectEditor* ObjectEditControllerBase::getEditor() const
{
    return m_editor;
}

void ObjectEditControllerBase::init(QWidget* container)
{
    m_container = container;
}

// By default the object edited is the one asked for. A different result changes the type, name and
// parent given to the editor, while m_activeObject and objectEdited keep the path as passed.
QString ObjectEditControllerBase::getObjectForEdit(const QString& path)
{
    return path;
}

void ObjectEditControllerBase::editObject(const QString& path, bool isNew)
{
    if (!ZEL_EXPECT(m_container != nullptr))
        return;
    // The path is captured by value: getActiveObject hands out a reference to m_activeObject,
    // which buildEditor overwrites.
    m_gate.run([this, path, isNew] { buildEditor(path, isNew); }, ReentrancyGate::Kept::Supersedes);
}

// The editor may be destroyed elsewhere during a wait (its window closed):
// the steps after one that can wait look again.
void ObjectEditControllerBase::buildEditor(const QString& path, bool isNew)
{
    // The texts being typed for the object edited so far go with it, untold,
    // before hiding the editor could end their edits.
    if (m_editor
        && (isNew || path.isEmpty() || ObjectKeys::rooted(getObjectForEdit(path)) != ObjectKeys::rooted(m_editor->getPath())))
        zel::dropEditsUnderWay(*m_editor);
    // Stays hidden until the editor is filled; an exit before the last step, as for an empty path,
    // leaves it hidden.
    m_container->hide();
    m_activeObject = path;
    emit objectSelectionChanged(path);
    stopPointPicking();
    if (path.isEmpty()) {
        dropEditor();
        return;
    }

    const zel::KSLPath object(zel::MakeStdString(getObjectForEdit(path)));
    const QString type = zel::MakeQString(object.getLastType());
    const QString name = zel::MakeQString(object.getLastName());
    const QString parentPath = ObjectKeys::parentPathOf(object);

    // An editor whose button's action waits keeps its object until that is done.
    if (m_recreateAlways || !m_editor || m_editor->getType() != type || m_editor->isBusy()) {
        retireEditor();
        m_editor = createEditor(type, name);
        if (!ZEL_EXPECT(m_editor != nullptr))
            return;
    }
    // A reused editor still carries the last object's name and parent, so they are set before any
    // values are loaded.
    m_editor->setName(name);
    m_editor->setType(type);
    m_editor->setParentPath(parentPath);
    if (isNew)
        m_editor->defaultState();
    else
        m_editor->updateKSLFrom(name);
    if (!m_editor)
        return;
    m_editor->show();
    objectEdited(path);
    m_container->show();
}

void ObjectEditControllerBase::objectEdited(const QString&) {}

void ObjectEditControllerBase::editNewObject(QString p_object)
{
    editObject(p_object, true);
}

void ObjectEditControllerBase::editExistingObject(QString p_object)
{
    editObject(p_object, false);
}

void ObjectEditControllerBase::deleteObject(QString p_object)
{
    clearObjectEditor(p_object);
}

void ObjectEditControllerBase::clearObjectEditor(const QString& name)
{
    m_gate.run([this, name] {
        // An empty name drops whatever editor there is; otherwise the name must equal the one the
        // editor holds.
        if (m_editor && (name.isEmpty() || name == m_editor->getName()))
            dropEditor();
    });
}

void ObjectEditControllerBase::dropEditor()
{
    retireEditor();
    m_activeObject.clear();
}

// Deleting an editor whose Apply or Defaults waits for the engine would pull
// it from under that action: it goes once the action is done.
void ObjectEditControllerBase::retireEditor()
{
    // m_editor is emptied before the deletion is asked for, so no later call reaches the retiring
    // editor through it.
    if (KSLObjectEditor* editor = m_editor) {
        m_editor = nullptr;
        editor->deleteWhenIdle();
    }
}

void ObjectEditControllerBase::setSubObjSelected(const QString& path)
{
    if (m_editor)
        m_editor->setSubObjSelected(path);
}

void ObjectEditControllerBase::updatePanel(bool reloaded)
{
    m_gate.run([this, reloaded] {
        if (!m_editor)
            return;
        // After a reload, an editor that no longer holds valid is dropped; a plain update skips
        // that question.
        if (!reloaded || m_editor->isValidAfterReload())
            m_editor->updateKSL();
        else
            dropEditor();
    });
}

void ObjectEditControllerBase::toggleVisibility()
{
    if (m_editor)
        m_editor->setVisible(!m_editor->isVisible());
}

// May rewrite m_activeObject, not just read it, when the editor's type differs from the path's.
// "/A:x/B:y" with an editor of type "C" becomes "/A:x/C:y".
const QString& ObjectEditControllerBase::getActiveObject()
{
    if (!m_rewriteActivePath || m_activeObject.isEmpty() || !m_editor)
        return m_activeObject;
    const zel::KSLPath active(zel::MakeStdString(m_activeObject));
    const QString type = m_editor->getType();
    if (zel::MakeQString(active.getLastType()) == type)
        return m_activeObject;
    const QString name = zel::MakeQString(active.getLastName());
    m_activeObject = ObjectKeys::parentPathOf(active) + QLatin1Char('/') + type;
    // A name that is empty or equal to the type is left out, so the path then ends in the type
    // alone.
    if (!name.isEmpty() && name != type)
        m_activeObject += QLatin1Char(':') + name;
    return m_activeObject;
}
