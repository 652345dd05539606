/*
 * A message dialog with a single OK button, which is the default and has the focus. The static
 * functions build one on the stack, fill it and return when it is closed.
 */
#include <zel/ZELMessageBox.h>

#include <zel/QUserMsg.h>
#include <zel/StringConversions.h>

#include <QPushButton>

namespace zel {

ZELMessageBox::ZELMessageBox(QWidget* parent, const char* name, bool modal, Qt::WindowFlags flags)
    : ZELMessageDialog(parent, name, modal, flags)
{
    auto* ok = new QPushButton(QUserMsg("OK"), this);
    ok->setObjectName(QStringLiteral("OK button"));
    ok->setDefault(true);
    ok->setFocusPolicy(Qt::StrongFocus);
    addButtonWidget(ok);
    ok->setFocus();
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
}

void ZELMessageBox::displayMessage(QWidget* parent, const QString& title, const QString& text, errorType type)
{
    // Although created as not modal, the box blocks its caller, because exec() makes it modal
    // while it runs.
    ZELMessageBox box(parent, "message box", false);
    box.setWindowTitle(title);
    box.setText(text);
    box.setType(type);
    box.exec();
}

void ZELMessageBox::displayMessage(QWidget* parent, const std::string& title, const std::string& text,
                                   errorType type)
{
    // Both strings are converted from UTF-8.
    displayMessage(parent, MakeQString(title), MakeQString(text), type);
}

} // namespace zel
