#include <zel/KSLObjectWidget.h>

KSLObjectWidget::KSLObjectWidget(QWidget* parent, const char* name, Qt::WindowFlags flags)
    : QWidget(parent, flags)
{
    setObjectName(QString::fromLatin1(name));
}

KSLObjectWidget::~KSLObjectWidget() = default;

bool KSLObjectWidget::isReadyToApply()
{
    return true;
}
