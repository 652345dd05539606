/*
 * Turns a parameter map into name and value pairs that have passed KSLValue's checks, all or
 * nothing. make() and refusal() both run makeLines(), so they check in the same order and give the
 * same refusal text for the same map.
 */
#include <zel/KSLParamSet.h>

namespace zel {

namespace {

// Each name and value made in name order, handed to take; the first refusal
// stops it.
template<class Take>
std::string makeLines(const ParamMap& parameters, Take take)
{
    for (const auto& [name, value] : parameters) {
        const std::string nameText = name.toStdString();
        auto madeName = KSLValue::make(nameText, "parameter name");
        if (!madeName)
            return madeName.refusal();
        // The label holds the parameter's name, so that the check of the value knows which
        // parameter it belongs to.
        auto madeValue = KSLValue::make(value.toStdString(), "value of " + nameText);
        if (!madeValue)
            return madeValue.refusal();
        take(*madeName, *madeValue);
    }
    return std::string();
}

} // namespace

KSLMade<KSLParamSet> KSLParamSet::make(const ParamMap& parameters)
{
    KSLParamSet set;
    set.m_lines.reserve(parameters.size());
    std::string refused =
        makeLines(parameters, [&set](const KSLValue& name, const KSLValue& value) { set.add(name, value); });
    // Pairs added before the refusal go away with the local set.
    if (!refused.empty())
        return KSLMade<KSLParamSet>::refused(std::move(refused));
    return set;
}

std::string KSLParamSet::refusal(const ParamMap& parameters)
{
    return makeLines(parameters, [](const KSLValue&, const KSLValue&) {});
}

} // namespace zel
