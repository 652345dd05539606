#pragma once

#include <zel/PickHandlerIF.h>

#include <QPointer>

class ObjectTreeView;
class ParamWgt;

// The demo has no graphics viewer: objects are picked in the object tree, and
// an object's "Origin" stands for a point picked on it. While
// a row waits for a pick, a left click on an object in the tree goes to that
// row instead of selecting the object (Ctrl toggles it in a multiple
// selection and keeps the row waiting; a plain click ends the wait).
class DemoPickHandler : public PickHandlerIF
{
    Q_OBJECT

public:
    explicit DemoPickHandler(ObjectTreeView* tree);

    void setPickingActive(bool active) override { m_active = active; }
    bool isPickingActive() const override { return m_active; }
    void notifyPointPicking(ParamWgt* requester, bool on) override;
    void stopPickNotification() override;
    void notifyObjectPicking(ParamWgt* requester, bool on) override { notifyPointPicking(requester, on); }
    void stopObjectPickNotification() override { stopPickNotification(); }
    void setPickTolerance(int) override {}
    void clearPickHighlight() override {}

    ParamWgt* requester() const; // the row waiting for a pick, or null

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void deliver(const QString& path, bool toggle);

    QPointer<ObjectTreeView> m_tree;
    QPointer<ParamWgt> m_requester;
    bool m_active = false;
};
