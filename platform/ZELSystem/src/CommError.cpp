/*
 * Passes the names and text on to Error and keeps the error type beside them.
 */
#include <zel/CommError.h>

namespace zel::comm {

error::error(const std::string& className, const std::string& functionName, const std::string& text,
             errorType type)
    : Error(className, functionName, text)
    , m_type(type)
{
}

} // namespace zel::comm
