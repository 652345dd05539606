#pragma once

#include <zel/HelpLink.h>
#include <zel/ParamMap.h>
#include <zel/ZELGuiApplicationExport.h>

#include <QColor>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <utility>

class QVBoxLayout;

// Abstract base of every parameter widget: edits one named parameter of one
// KSL object and reports it as a state line ("name = value\n"), as ParamMap or
// ParamCollection entries, and through signals. Containers are ParamWgts too.
class ZELGUIAPPLICATION_EXPORT ParamWgt : public QWidget, public HelpLink
{
    Q_OBJECT

public:
    // name: the parameter name, also the Qt object name; objectPath: the full
    // path of the object that owns the parameter.
    explicit ParamWgt(QWidget* parent = nullptr, const char* name = nullptr, QString objectPath = QString());
    ~ParamWgt() override;

    virtual void setName(const QString& name); // the Qt object name is left alone
    virtual QString getValue() const = 0;

    virtual void setState(const ParamCollection& collection);
    virtual void setState(const ParamMap& map);
    virtual QString getState() const; // at most one line; empty for a filtered empty value
    virtual void getState(ParamCollection& collection, QStringList& deleted);
    virtual void getState(ParamMap& map);
    // Turns the parameter into a deletion: its value leaves the collection and
    // its full path is appended to deleted.
    virtual void getNullState(ParamCollection& collection, QStringList& deleted);
    virtual void getNullState(ParamMap& map);
    virtual bool hasParam(const QString& name);

    // Picked points reach a widget through these; the application's pick handler calls them.
    virtual void setPickedValue(float* point, const QString& path, bool flag);
    virtual void setPicking(bool on);
    virtual void setPickedValueInBaseUnits(float* point, const QString& path,
                                           const std::pair<QString, QString>& units);
    // Keeps the entries whose object type is one of the valid picked types, in order.
    virtual void checkPickedList(QStringList& paths, bool flag);

    virtual void setCurrent(ParamWgt* widget);
    virtual void setTitle(const QString& title);
    virtual QString title() const;

    const QString& getName() const { return m_name; }
    const QString& getParentPath() const { return m_parentPath; }
    void setParentPath(const QString& path) { m_parentPath = path; }
    QString getPath() const; // parent path, "/" and the name

    // Shows a value programmatically; emits valueChanged when the widget accepts it.
    void setValue(const QString& value);
    void emitValueChange();
    void setFilterEmptyValues(bool filter) { m_filterEmptyValues = filter; }
    void setValidPickedTypes(const QStringList& types) { m_validPickedTypes = types; }

Q_SIGNALS:
    void stateChanged(const QString& state); // the widget's state text after a change
    void valueChanged(const QString& value);
    // The strict change, from enabled widgets only: parameter path and cleaned value.
    void valueChanged(const QString& p_path, const QString& p_val);

protected Q_SLOTS:
    void valueChange(const QString&);
    void valueChange(float);
    void valueChange(int);
    void valueChange(bool);
    void valueChange(const QColor&);
    void emitStrictValueChanged();
    virtual void pickToggle(bool on);

protected:
    virtual bool doSetValue(const QString& value) = 0; // true when the value was accepted

    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

    QVBoxLayout* paramLayout() const { return m_layout; }

private:
    void emitState();
    void forceParentResize();

    QString m_name;
    QString m_parentPath;
    QStringList m_validPickedTypes;
    bool m_filterEmptyValues = true;
    QString m_title;
    QVBoxLayout* m_layout;
};
