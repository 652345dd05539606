#pragma once

#include "TestWaits.h"

#include <zel/ColourButton.h>
#include <zel/ParamWgt.h>

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractSlider>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QCoreApplication>
#include <QGroupBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QStringList>
#include <QTabBar>
#include <QTextEdit>
#include <QWidget>
#include <QtTest>

// Tab and Shift+Tab pressed as a user presses them, and where the focus goes.

// Shows the window and waits until it is active: only an active window's
// widgets take the focus that Tab moves.
inline bool showActive(QWidget& window)
{
    window.show();
    window.activateWindow();
    return zel::test::waitForWindowActive(&window);
}

// Gives the widget the focus and waits until it has it.
inline bool giveFocus(QWidget* widget)
{
    widget->setFocus(Qt::OtherFocusReason);
    return zel::test::waitFor([widget] { return widget->hasFocus(); });
}

// The focus widget named for a reader: "row:class" inside a parameter row,
// else its object name, else its class.
inline QString focusName(const QWidget* widget)
{
    if (!widget)
        return QStringLiteral("(none)");
    for (const QWidget* ancestor = widget->parentWidget(); ancestor; ancestor = ancestor->parentWidget()) {
        if (const auto* row = qobject_cast<const ParamWgt*>(ancestor)) {
            if (!row->getName().isEmpty())
                return row->getName() + QLatin1Char(':') + QLatin1String(widget->metaObject()->className());
        }
    }
    if (!widget->objectName().isEmpty())
        return widget->objectName();
    return QLatin1String(widget->metaObject()->className());
}

// The focus widget named as focusName does, then its own object name where
// it has one, to tell apart the inputs of one row.
inline QString stopName(const QWidget* widget)
{
    const QString name = focusName(widget);
    if (!widget || widget->objectName().isEmpty() || name == widget->objectName())
        return name;
    return name + QLatin1Char('/') + widget->objectName();
}

// Whether a focus stop shows the user something to type into, press or pick
// from, as opposed to a frame around such inputs or a plain label.
inline bool showsInput(const QWidget* widget)
{
    if (!widget)
        return false;
    if (const auto* box = qobject_cast<const QGroupBox*>(widget))
        return box->isCheckable();
    return qobject_cast<const QLineEdit*>(widget) || qobject_cast<const QAbstractSpinBox*>(widget)
           || qobject_cast<const QComboBox*>(widget) || qobject_cast<const QAbstractButton*>(widget)
           || qobject_cast<const QAbstractSlider*>(widget) || qobject_cast<const QAbstractItemView*>(widget)
           || qobject_cast<const QTextEdit*>(widget) || qobject_cast<const QPlainTextEdit*>(widget)
           || qobject_cast<const QTabBar*>(widget) || qobject_cast<const ColourButton*>(widget);
}

// Presses Tab (Shift+Tab when backward) on the focus widget `steps` times and
// names the widget that has the focus after each press, once the events the
// press posted have run.
inline QStringList tabWalk(int steps, bool backward = false, QString (*name)(const QWidget*) = focusName)
{
    QStringList visited;
    for (int step = 0; step < steps; ++step) {
        QWidget* focus = QApplication::focusWidget();
        if (!focus)
            break;
        QTest::keyClick(focus, Qt::Key_Tab, backward ? Qt::ShiftModifier : Qt::NoModifier);
        QCoreApplication::processEvents();
        visited << name(QApplication::focusWidget());
    }
    return visited;
}

// Presses Tab (Shift+Tab when backward) until target has the focus, at most
// `most` times, and names the stops before it. The walk ends early on a stop
// that shows no input, named in frame.
inline QStringList tabWalkTo(const QWidget* target, bool backward, QString& frame, int most = 100)
{
    QStringList stops;
    frame.clear();
    for (int step = 0; step < most; ++step) {
        const QString name = tabWalk(1, backward, stopName).value(0);
        const QWidget* focus = QApplication::focusWidget();
        if (focus == target)
            return stops;
        stops << name;
        if (!showsInput(focus)) {
            frame = name;
            return stops;
        }
    }
    return stops;
}
