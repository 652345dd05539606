#pragma once

#include <zel/ParamWgt.h>

#include <QApplication>
#include <QCoreApplication>
#include <QStringList>
#include <QWidget>
#include <QtTest>

// Tab and Shift+Tab pressed as a user presses them, and where the focus goes.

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

// Presses Tab (Shift+Tab when backward) on the focus widget `steps` times and
// names the widget that has the focus after each press, once the events the
// press posted have run.
inline QStringList tabWalk(int steps, bool backward = false)
{
    QStringList visited;
    for (int step = 0; step < steps; ++step) {
        QWidget* focus = QApplication::focusWidget();
        if (!focus)
            break;
        QTest::keyClick(focus, Qt::Key_Tab, backward ? Qt::ShiftModifier : Qt::NoModifier);
        QCoreApplication::processEvents();
        visited << focusName(QApplication::focusWidget());
    }
    return visited;
}
