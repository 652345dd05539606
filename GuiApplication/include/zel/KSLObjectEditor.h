#pragma once

#include <zel/KSLObjectWidget.h>
#include <zel/ZELGuiApplicationExport.h>

#include <QString>

// Edits one object of the engine's object tree, named by its type, its name
// and the path of its parent.
class ZELGUIAPPLICATION_EXPORT KSLObjectEditor : public KSLObjectWidget
{
    Q_OBJECT

public:
    // name: the object as "TYPE:name"; it is also the Qt object name.
    explicit KSLObjectEditor(QWidget* parent = nullptr, const char* name = nullptr,
                             QString parentPath = QString(), bool showButtons = true,
                             const QString& action = QString(), bool isNew = false, bool useTabs = true,
                             Qt::WindowFlags flags = Qt::WindowFlags(), bool includeChildren = false);
    ~KSLObjectEditor() override;

    void setType(const QString& type);
    const QString& getType() const { return m_type; }
    void setName(const QString& name);
    const QString& getName() const { return m_name; }
    const QString& getParentPath() const { return m_parentPath; }
    QString getTypeName() const;
    QString getPath() const; // parent path, "/" and the type-and-name text

    // Shows another existing object of the editor's type.
    void updateKSLFrom(const QString& name);

public slots:
    void defaultState();
    void acceptAction(); // applies the editor's state

protected slots:
    virtual void applyState();

protected:
    bool isStateApplied() const { return m_stateApplied; }
    const QString& action() const { return m_action; }

private:
    QString m_name;
    QString m_parentPath;
    QString m_type;
    QString m_action;
    bool m_stateApplied;
};
