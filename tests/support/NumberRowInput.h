#pragma once

#include "ModalAnswerer.h"
#include "TestWaits.h"
#include "VirtualDisplay.h"

#include <zel/FloatParamWgt.h>
#include <zel/FloatValueEditorBase.h>
#include <zel/FloatWgtStackBase.h>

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
