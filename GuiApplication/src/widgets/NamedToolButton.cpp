/*
 * A tool button that passes its stored name along with each click, so one receiver can serve
 * several buttons.
 */
#include <zel/NamedToolButton.h>

namespace zel {

NamedToolButton::NamedToolButton(const std::string& name, QWidget* parent, const char* objectName)
    : QToolButton(parent)
    , m_name(name)
{
    setObjectName(QString::fromLatin1(objectName));
    connect(this, &QAbstractButton::clicked, this, &NamedToolButton::handleClicked);
}

void NamedToolButton::handleClicked()
{
    emit clicked(m_name);
}

} // namespace zel
