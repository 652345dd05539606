#pragma once

#include <zel/FullParamWgt.h>
#include <zel/PickHandlerIF.h>

#include <QLineEdit>

#include "TestApplication.h"

// The smallest concrete labelled row for the tests: a line edit whose typing
// re-emits the state and whose finished edit is the strict change.
class TextRow : public FullParamWgt
{
    Q_OBJECT

public:
    explicit TextRow(QWidget* parent = nullptr, const char* name = nullptr, const QString& objectPath = QString())
        : FullParamWgt(parent, name, objectPath)
        , m_edit(new QLineEdit(this))
    {
        setEditor(m_edit);
        connect(m_edit, &QLineEdit::textEdited, this, qOverload<const QString&>(&TextRow::valueChange));
        connect(m_edit, &QLineEdit::editingFinished, this, &TextRow::emitValueChange);
    }

    QString getValue() const override { return m_edit->text(); }
    QLineEdit* edit() const { return m_edit; }

    bool refuse = false; // doSetValue turns every value down

    using FullParamWgt::getObjectPath;
    using FullParamWgt::getParameterPath;
    using FullParamWgt::extension;

protected:
    bool doSetValue(const QString& value) override
    {
        if (refuse)
            return false;
        m_edit->setText(value);
        return true;
    }

private:
    QLineEdit* m_edit;
};

// Records what point picking asks of the viewer.
class RecordingPickHandler : public PickHandlerIF
{
    Q_OBJECT

public:
    void setPickingActive(bool active) override { calls << QStringLiteral("active %1").arg(active); }
    bool isPickingActive() const override { return false; }
    void notifyPointPicking(ParamWgt* requester, bool on) override
    {
        calls << QStringLiteral("notify %1 %2").arg(requester->getPath()).arg(on);
    }
    void stopPickNotification() override {}
    void notifyObjectPicking(ParamWgt*, bool) override {}
    void stopObjectPickNotification() override {}
    void setPickTolerance(int) override {}
    void clearPickHighlight() override {}

    QStringList calls;
};

