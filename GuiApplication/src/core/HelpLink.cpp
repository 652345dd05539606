/*
 * Holds a help id that can be read and replaced.
 */
#include <zel/HelpLink.h>

HelpLink::HelpLink(const QString& helpId)
    : m_helpId(helpId)
{
}

void HelpLink::setHelpId(const QString& helpId)
{
    m_helpId = helpId;
}

QString HelpLink::getHelpId() const
{
    return m_helpId;
}
