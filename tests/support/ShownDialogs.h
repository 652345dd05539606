#pragma once

#include <QCoreApplication>
#include <QDialog>
#include <QEvent>
#include <QStringList>
#include <QTextEdit>
#include <QTimer>

// Once watching, notes every dialog that shows ("objectName: text of its
// label"), or only those of one object name, and closes each at once so that
// nothing waits on it.
class ShownDialogs : public QObject
{
public:
    explicit ShownDialogs(QString onlyName = QString())
        : m_onlyName(std::move(onlyName))
    {
    }

    void watch() { QCoreApplication::instance()->installEventFilter(this); }

    QStringList shown;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        auto* dialog = qobject_cast<QDialog*>(watched);
        if (event->type() != QEvent::Show || !dialog || !dialog->isWindow())
            return false;
        if (!m_onlyName.isEmpty() && dialog->objectName() != m_onlyName)
            return false;
        const auto* label = dialog->findChild<QTextEdit*>(QStringLiteral("label"));
        shown << dialog->objectName() + QStringLiteral(": ") + (label ? label->toPlainText() : QString());
        QTimer::singleShot(0, dialog, &QWidget::close);
        return false;
    }

private:
    QString m_onlyName;
};
