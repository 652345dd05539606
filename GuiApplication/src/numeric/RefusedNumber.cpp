#include "numeric/RefusedNumber.h"

#include "numeric/NumberText.h"

#include <zel/MessageHandler.h>

#include <QAbstractSpinBox>
#include <QApplication>
#include <QEvent>
#include <QLineEdit>
#include <QMetaObject>
#include <QPointer>
#include <QTimer>
#include <QWidget>

#include <algorithm>
#include <memory>
#include <vector>

namespace zel {

namespace {

// A refusal from the end of its edit until its message is closed.
struct Refusal
{
    QPointer<QWidget> field; // where the focus goes back
};

std::vector<std::shared_ptr<Refusal>>& standing()
{
    static std::vector<std::shared_ptr<Refusal>> refusals;
    return refusals;
}

struct OpenEdit
{
    QPointer<QWidget> field;
    std::function<void()> end;
};

OpenEdit& openEdit()
{
    static OpenEdit edit;
    return edit;
}

void selectText(QWidget* widget)
{
    if (auto* edit = qobject_cast<QLineEdit*>(widget))
        edit->selectAll();
    else if (auto* spin = qobject_cast<QAbstractSpinBox*>(widget))
        spin->selectAll();
}

bool canTakeFocus(const QWidget* field)
{
    return field && field->isVisible() && field->isEnabled();
}

// The focus goes into the field as a Tab would take it there (a row's
// display opens its editor), and the text where it lands is selected.
void focusField(QWidget* field)
{
    if (!field->hasFocus())
        field->setFocus(Qt::TabFocusReason);
    QWidget* landed = QApplication::focusWidget();
    if (landed && landed->window() == field->window())
        selectText(landed);
}

// Focuses the field once its window is active again: a closed message box
// hands the activation back only later, and on some platforms not at all.
class FocusWhenActive : public QObject
{
public:
    explicit FocusWhenActive(QWidget* field)
        : QObject(field->window())
        , m_field(field)
    {
        field->window()->installEventFilter(this);
    }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::WindowActivate)
            return false;
        watched->removeEventFilter(this);
        // After the window has given the focus back to its own focus widget.
        QTimer::singleShot(0, this, [this] {
            if (canTakeFocus(m_field))
                focusField(m_field);
            deleteLater();
        });
        return false;
    }

private:
    QPointer<QWidget> m_field;
};

void returnFocus(QWidget* field)
{
    if (!canTakeFocus(field))
        return;
    QWidget* window = field->window();
    if (window->isActiveWindow()) {
        focusField(field);
        return;
    }
    new FocusWhenActive(field);
    window->activateWindow();
}

} // namespace

void tellRefusedNumber(QWidget& field, const QString& typed, const QString& kept)
{
    const QString message = NumberText::refusal(typed, kept);
    auto refusal = std::make_shared<Refusal>(Refusal{&field});
    standing().push_back(refusal);
    QMetaObject::invokeMethod(
        QCoreApplication::instance(),
        [message, refusal] {
            MessageHandler::instance()->displayMessage(message, QStringLiteral("WARNING"), QString());
            auto& refusals = standing();
            refusals.erase(std::remove(refusals.begin(), refusals.end(), refusal), refusals.end());
            returnFocus(refusal->field);
        },
        Qt::QueuedConnection);
}

void refocusRefusalOn(const QWidget& field, QWidget& other)
{
    for (const std::shared_ptr<Refusal>& refusal : standing()) {
        if (refusal->field == &field)
            refusal->field = &other;
    }
}

void numberEditOpened(QWidget& field, std::function<void()> end)
{
    openEdit() = {&field, std::move(end)};
}

void numberEditClosed(const QWidget& field)
{
    if (openEdit().field == &field)
        openEdit() = {};
}

bool refusedNumberStopsAction()
{
    const OpenEdit edit = openEdit(); // ending the edit may close it
    if (edit.field && edit.end)
        edit.end();
    return !standing().empty();
}

} // namespace zel
