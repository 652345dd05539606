#pragma once

#include <zel/ZELGuiApplicationExport.h>

#include <QObject>
#include <QString>

#include <functional>

class QLineEdit;

namespace zel {

// Runs set, which may show another text in the field, while the typed text
// stays as it is: kept is what the field showed before the typing and
// becomes what set shows. Without a typed text (the field shows kept) set
// simply shows its text. The field's signals are held meanwhile, and its
// cursor and selection stay.
ZELGUIAPPLICATION_TEST_EXPORT void holdTypedText(QLineEdit& field, QString& kept, const std::function<void()>& set);

// The edit under way of a line of text that nothing judges as it ends: a text
// row, an editable choice, an expression, units. It starts with the focus or
// the first key and ends where the user ends it: Tab, Shift+Tab, Return, a
// click elsewhere in the window, an action that takes the value. Another
// window's activation and a pop-up or context menu of the field leave it under
// way; a value from the engine then goes behind the typed text (see
// followBehindEdits), and Cancel, Reset or the object's going drop it for that
// value. Made a child of the field, it lives as long as the field.
class ZELGUIAPPLICATION_TEST_EXPORT TypedTextEdit : public QObject
{
    Q_OBJECT

public:
    // The field's edit, made at the first call.
    static TypedTextEdit& of(QLineEdit& field);
    ~TypedTextEdit() override;

    bool underWay() const { return m_underWay; }
    QString kept() const { return m_kept; }
    // True while the edit is under way with a text the user typed, other than
    // the kept one.
    bool holdsTypedText() const;
    // A value from outside: set shows it, or, while the field holds a typed
    // text, leaves that text as it is and keeps the value behind it.
    void follow(const std::function<void()>& set);

    bool eventFilter(QObject* watched, QEvent* event) override;

Q_SIGNALS:
    // After follow kept a value behind the typed text, the field's signals
    // held: the field shows the typed text still.
    void typedTextHeld();

private:
    explicit TypedTextEdit(QLineEdit& field);
    void start(const QString& kept);
    void end();
    void drop();

    QLineEdit& m_field;
    QWidget* m_focusHolder; // the field, or the combo box that holds it and passes it its events
    QString m_kept; // shown when the edit started, or set since
    QString m_shown; // the field's text, and the one before it: what a paste that starts an edit replaced
    QString m_before;
    bool m_underWay = false;
    bool m_typed = false; // since the edit started
};

} // namespace zel
