#pragma once

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QLineEdit>
#include <QStyle>
#include <QStyleOptionButton>
#include <QWheelEvent>
#include <QtTest>
#include <QtTest/qtestspontaneevent.h>

// Real key and mouse events for what QTest alone cannot do.

// Types the text into the widget key by key; characters outside ASCII, which
// QTest::keyClicks cannot map to a key, arrive as key events carrying their text.
inline void typeText(QWidget* widget, const QString& text)
{
    for (const QChar c : text) {
        if (c.unicode() < 0x80)
            QTest::keyClick(widget, char(c.unicode()));
        else
            QTest::sendKeyEvent(QTest::Click, widget, Qt::Key_unknown, QString(c), Qt::NoModifier);
    }
}

// Puts the text on the clipboard and pastes it over the whole field with Ctrl+V.
inline void pasteOver(QLineEdit* edit, const QString& text)
{
    QApplication::clipboard()->setText(text);
    edit->setFocus();
    edit->selectAll();
    QTest::keyClick(edit, Qt::Key_V, Qt::ControlModifier);
}

// Clicks a check box on its indicator: a box stretched by a layout does not
// take a click in the empty space beside its text.
inline void clickCheckBox(QAbstractButton* box)
{
    QStyleOptionButton option;
    option.initFrom(box);
    const QRect indicator = box->style()->subElementRect(QStyle::SE_CheckBoxIndicator, &option, box);
    QTest::mouseClick(box, Qt::LeftButton, Qt::NoModifier, indicator.center());
}

// The wheel turned over the widget's centre by the angle (in eighths of a
// degree; x sideways, as a tilt wheel or a touchpad sends it), delivered as
// the window system delivers it: spontaneous, so that an event the widget
// ignores goes on to its parents. QTest has no wheel events, and sendEvent
// would drop the flag. Returns whether a widget accepted the event.
inline bool turnWheel(QWidget* widget, const QPoint& angleDelta)
{
    const QPoint centre = widget->rect().center();
    QWheelEvent wheel(centre, widget->mapToGlobal(centre), QPoint(), angleDelta, Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
    QSpontaneKeyEvent::setSpontaneous(&wheel);
    qApp->notify(widget, &wheel);
    return wheel.isAccepted();
}

// One notch down unless told.
inline bool turnWheel(QWidget* widget, int delta = -120)
{
    return turnWheel(widget, QPoint(0, delta));
}
