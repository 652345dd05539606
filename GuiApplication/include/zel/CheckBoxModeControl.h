#pragma once

#include <zel/FileSelectionModeControl.h>
#include <zel/ZELGuiApplicationExport.h>

#include <QObject>
#include <QPointer>

class QCheckBox;

namespace zel {

// A selection-mode option shown as an unchecked check box on the given
// parent, which owns the box. modeChanged carries the box's check state
// (0 unchecked, 2 checked) to the observer's slot.
class ZELGUIAPPLICATION_EXPORT CheckBoxModeControl : public QObject, public FileSelectionModeControl
{
    Q_OBJECT
    Q_INTERFACES(zel::FileSelectionModeControl)

public:
    bool isSelected() const override;
    void connectObserver(QObject* observer) override;
    QAbstractButton* getWidget() const override;

Q_SIGNALS:
    void modeChanged(int state);

protected:
    // observerSlot: the observer's slot as SLOT() names it.
    CheckBoxModeControl(QWidget* parent, const QString& text, const char* observerSlot);

private:
    QPointer<QCheckBox> m_checkBox;
    const char* m_observerSlot;
};

} // namespace zel
