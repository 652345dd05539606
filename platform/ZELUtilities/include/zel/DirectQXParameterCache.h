#pragma once

#include <map>
#include <string>

namespace zel {

// Which KSL parameters are bound directly to a host parameter: host parameter
// name -> its "Parameter Path" text, a comma-separated list of KSL parameter
// paths (blanks around each path are ignored).
class DirectQXParameterCache
{
public:
    using Map = std::map<std::string, std::string>;

    void setDirectQXParameters(const Map& parameters); // replaces the previous map
    const Map& getDirectQXParameters() const { return m_parameters; }

    // True when the path is in some host parameter's list; name receives that
    // host parameter's name (the first in name order).
    bool isKSLParamParameterized(const std::string& parameterPath, std::string& name) const;

private:
    Map m_parameters;
};

} // namespace zel
