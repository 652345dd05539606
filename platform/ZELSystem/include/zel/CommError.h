#pragma once

#include <zel/Error.h>
#include <zel/ErrorType.h>

namespace zel::comm {

// A communication failure that carries the icon of the message that shows it.
class error : public Error
{
public:
    error(const std::string& className, const std::string& functionName, const std::string& text,
          errorType type);

    errorType type() const { return m_type; }

private:
    errorType m_type;
};

} // namespace zel::comm
