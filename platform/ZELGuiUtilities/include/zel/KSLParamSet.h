#pragma once

#include <zel/KSLValue.h>
#include <zel/ParamMap.h>

#include <utility>
#include <vector>

namespace zel {

// One object's parameter lines as a KSL command can carry them: names and
// values made as KSL values, in name order. make() makes the whole set from
// a name -> value map with one call, refusing it at the first name or value
// a line cannot carry, so that its caller tells the refusal before its
// action changes anything.
class KSLParamSet
{
public:
    using Line = std::pair<KSLValue, KSLValue>; // name, value

    KSLParamSet() = default; // no parameter

    static KSLMade<KSLParamSet> make(const ParamMap& parameters);
    // Why make() would refuse the parameters, or the empty text when it would
    // make them: the check alone, for a caller that keeps the map itself.
    static std::string refusal(const ParamMap& parameters);

    // A line of made values, after those there.
    void add(KSLValue name, KSLValue value) { m_lines.emplace_back(std::move(name), std::move(value)); }

    const std::vector<Line>& lines() const { return m_lines; }

private:
    std::vector<Line> m_lines;
};

} // namespace zel
