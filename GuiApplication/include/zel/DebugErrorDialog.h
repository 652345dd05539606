#pragma once

#include <zel/ZELMessageDialog.h>

#include <exception>

namespace zel {

// The fatal-error window: Abort, Continue and Report. Abort makes exec throw
// ExpectImpl::ExpectException("aborted from dialog") to the code that opened it.
class ZELGUIAPPLICATION_EXPORT DebugErrorDialog : public ZELMessageDialog
{
    Q_OBJECT

public:
    DebugErrorDialog(QWidget* parent, const char* name);

    // Rethrows the Abort button's exception once the dialog's loop has ended:
    // exceptions must not cross Qt's event loop.
    int exec() override;

private Q_SLOTS:
    void abort();
    void debug();
    void reportError();

private:
    std::exception_ptr m_abortRequest;
};

} // namespace zel
