#pragma once

#include <zel/Error.h>

namespace zel::units {

// Raised by the units library: unknown units or quantities, units that do not fit.
class error : public Error
{
public:
    using Error::Error;
};

} // namespace zel::units
