#pragma once

#include <zel/ParamWgt.h>
#include <zel/ZELGuiApplicationExport.h>

#include <QMap>
#include <QPointer>

// A parameter widget holding other parameter widgets: it indexes its children
// by parameter path, hands every state call to them in ascending path order,
// and passes each child's stateChanged on as its own. Derived classes place
// the children on screen.
class ZELGUIAPPLICATION_EXPORT ParamWgtContainer : public ParamWgt
{
    Q_OBJECT

public:
    explicit ParamWgtContainer(QWidget* parent = nullptr, const char* name = nullptr,
                               QString objectPath = QString());
    ~ParamWgtContainer() override;

    QString getValue() const override; // empty: a container has no value of its own

    using ParamWgt::getNullState;
    void setState(const ParamCollection& collection) override;
    void setState(const ParamMap& map) override;
    QString getState() const override; // the children's lines in path order
    void getState(ParamCollection& collection, QStringList& deleted) override;
    void getState(ParamMap& map) override;
    void getNullState(ParamCollection& collection, QStringList& deleted) override;
    bool hasParam(const QString& name) override;

    virtual void addSeparator() = 0;

    // registerIt false: the child is placed but takes no part in the state.
    void addParamWgt(ParamWgt* widget, bool registerIt);
    // Moves a child here (out of the container that holds it) at a layout position.
    void insertParamWgt(ParamWgt* widget, int index);
    void removeParamWgt(ParamWgt* widget);

    // The container that holds widget: its nearest ancestor that is one.
    static ParamWgtContainer* owningContainer(const QWidget* widget);

protected:
    bool doSetValue(const QString& value) override;

    virtual void doAddParamWgt(ParamWgt* widget) = 0;
    virtual void doRemoveParamWgt(ParamWgt* widget);
    virtual void doInsertParamWgt(ParamWgt* widget, int index);

private:
    void indexChild(ParamWgt* widget);
    bool unindexChild(ParamWgt* widget);
    QList<ParamWgt*> liveChildren() const; // live children in path order

    // By the path each child had when it was added. Children belong to their
    // Qt parents; a destroyed one leaves a null entry that every call skips.
    QMap<QString, QPointer<ParamWgt>> m_paramWgts;
};
