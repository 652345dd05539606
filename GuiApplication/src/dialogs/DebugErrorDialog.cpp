/*
 * Presents a failed expectation and lets the user abort, continue or append a stack trace. Abort
 * does not throw from its slot: it stores an exception and closes the dialog, and exec() rethrows
 * it once the event loop has returned. Callers of exec() must therefore be ready for an exception.
 */
#include <zel/DebugErrorDialog.h>

#include <zel/DebugUtils.h>
#include <zel/ExpectException.h>
#include <zel/QUserMsg.h>

#include <QPushButton>

#include <utility>

namespace zel {

namespace {
QPushButton* addButton(ZELMessageDialog* dialog, const char* text, const char* name)
{
    auto* button = new QPushButton(QUserMsg(text), dialog);
    button->setObjectName(QString::fromLatin1(name));
    button->setFocusPolicy(Qt::StrongFocus);
    dialog->addButtonWidget(button);
    return button;
}
} // namespace

DebugErrorDialog::DebugErrorDialog(QWidget* parent, const char* name)
    : ZELMessageDialog(parent, name, false)
{
    setType(ErrorTypeCritical);

    QPushButton* abortButton = addButton(this, "Abort", "Abort button");
    abortButton->setDefault(true);
    abortButton->setFocus();
    connect(abortButton, &QPushButton::clicked, this, &DebugErrorDialog::abort);
    connect(addButton(this, "Continue", "continue button"), &QPushButton::clicked, this, &QDialog::accept);
    connect(addButton(this, "Report", "Report button"), &QPushButton::clicked, this, &DebugErrorDialog::reportError);
}

int DebugErrorDialog::exec()
{
    // Clears a request left by an earlier run, which would otherwise be thrown again.
    m_abortRequest = nullptr;
    const int result = ZELMessageDialog::exec();
    if (m_abortRequest)
        std::rethrow_exception(std::exchange(m_abortRequest, nullptr));
    return result;
}

void DebugErrorDialog::abort()
{
    // Only stored here, because Qt does not support exceptions that leave a slot through its event
    // loop.
    m_abortRequest = std::make_exception_ptr(ExpectImpl::ExpectException("aborted from dialog", "", 0));
    done(QDialog::Rejected);
}

void DebugErrorDialog::debug()
{
    accept();
    DebugUtils::DebugBreak("");
}

void DebugErrorDialog::reportError()
{
    addText(QUserMsg("The error occurred at the following location:\n").utf8());
    // Each frame is appended as its own paragraph and the dialog stays open, so the user can still
    // choose to abort or continue.
    const bool walked = DebugUtils::walkStack([this](const std::string& frame) { addText(frame); });
    if (!walked)
        addText(std::string("(stack trace failed)\n"));
}

} // namespace zel
