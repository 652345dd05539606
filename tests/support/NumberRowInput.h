#pragma once

#include "ModalAnswerer.h"
#include "TestWaits.h"
#include "VirtualDisplay.h"

#include <zel/FloatParamWgt.h>
#include <zel/FloatValueEditorBase.h>
#include <zel/FloatWgtStackBase.h>
#include <zel/IntParamWgt.h>
#include <zel/IntValueEditor.h>
#include <zel/LineDisplayWgt.h>

#include <QLineEdit>

#include <QtTest>

// A number row's editor, reached and typed into as the user does.

// The editor a number row opens while it is edited; null at rest.
inline FloatValueEditorBase* valueEditorOf(const FloatParamWgt* row)
{
    auto* stack = row->findChild<FloatWgtStackBase*>();
    return stack ? stack->getValueEditor() : nullptr;
}

// That editor while it holds the focus.
inline FloatValueEditorBase* focusedValueEditorOf(const FloatParamWgt* row)
{
    FloatValueEditorBase* editor = valueEditorOf(row);
    return editor && editor->hasFocus() ? editor : nullptr;
}

// Types the text over the value of a row of a number, an integer or a text,
// reached with a click as the user reaches it, the keys going where the
// focus is (an integer's spin box). The field typed into, which keeps the
// focus; null once the test has failed.
inline QLineEdit* clickAndType(ParamWgt* row, const QString& text)
{
    QLineEdit* field = nullptr;
    [&] {
        QVERIFY(row);
        if (auto* number = qobject_cast<FloatParamWgt*>(row)) {
            QTest::mouseClick(number->display(), Qt::LeftButton);
            QTRY_VERIFY(focusedValueEditorOf(number));
            field = focusedValueEditorOf(number);
        } else if (auto* integer = qobject_cast<IntParamWgt*>(row)) {
            QTest::mouseClick(integer->valueEditor(), Qt::LeftButton);
            QTRY_VERIFY(integer->valueEditor()->hasFocus());
            field = integer->valueEditor()->findChild<QLineEdit*>();
        } else {
            QLineEdit* line = row->findChild<QLineEdit*>();
            QVERIFY(line);
            QTest::mouseClick(line, Qt::LeftButton);
            QTRY_VERIFY(line->hasFocus());
            field = line;
        }
        field->selectAll();
        QTest::keyClicks(QApplication::focusWidget(), text);
        QCOMPARE(field->text(), text);
    }();
    return QTest::currentTestFailed() ? nullptr : field;
}

// Clicks the row with the X server's pointer and types the text over its
// value with the server's keys (a VirtualDisplay's environment); false once
// the test has failed.
inline bool typeOverOnTheServer(FloatParamWgt* row, const QString& text)
{
    [&] {
        QVERIFY(VirtualDisplay::movePointerTo(row->display(), row->display()->rect().center()));
        QVERIFY(VirtualDisplay::xdotool({QStringLiteral("click"), QStringLiteral("1")}));
        QTRY_VERIFY(focusedValueEditorOf(row));
        focusedValueEditorOf(row)->selectAll();
        QVERIFY(VirtualDisplay::xdotool({QStringLiteral("type"), text}));
        QTRY_COMPARE(valueEditorOf(row)->text(), text);
    }();
    return !QTest::currentTestFailed();
}

// The message about a refused number, closed with the X server's Return key
// as the user closes it; closed() says whether the key could be sent.
class RefusalClosedOnTheServer : public ModalAnswerer
{
public:
    RefusalClosedOnTheServer()
        : ModalAnswerer(
            QStringLiteral("ErrorMessage"),
            [this](QWidget* box) {
                // Keys reach the box once the server has given it the focus.
                m_closed = zel::test::waitForWindowActive(box)
                           && VirtualDisplay::xdotool({QStringLiteral("key"), QStringLiteral("Return")});
            },
            10000)
    {
    }
    bool closed() const { return m_closed; }

private:
    bool m_closed = false;
};
