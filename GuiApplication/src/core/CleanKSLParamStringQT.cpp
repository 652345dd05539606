/*
 * Wraps a std::string cleaner for Qt callers, converting the text on entry and again on return.
 */
#include <zel/CleanKSLParamStringQT.h>

#include <zel/StringConversions.h>

namespace zel {

CleanKSLParamStringQT::CleanKSLParamStringQT(const QString& text)
    : m_cleaner(MakeStdString(text))
{
}

QString CleanKSLParamStringQT::qstr() const
{
    return MakeQString(m_cleaner.str());
}

} // namespace zel
