#include "numeric/RefusedNumber.h"

#include "numeric/NumberText.h"

#include <zel/MessageHandler.h>

#include <QCoreApplication>
#include <QMetaObject>

namespace zel {

void tellRefusedNumber(const QString& typed, const QString& kept)
{
    const QString message = NumberText::refusal(typed, kept);
    QMetaObject::invokeMethod(
        QCoreApplication::instance(),
        [message] { MessageHandler::instance()->displayMessage(message, QStringLiteral("WARNING"), QString()); },
        Qt::QueuedConnection);
}

} // namespace zel
