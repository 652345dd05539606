#include <zel/KSLParamSet.h>

namespace zel {

KSLMade<KSLParamSet> KSLParamSet::make(const ParamMap& parameters)
{
    KSLParamSet set;
    set.m_lines.reserve(parameters.size());
    for (const auto& [name, value] : parameters) {
        const std::string nameText = name.toStdString();
        auto madeName = KSLValue::make(nameText, "parameter name");
        if (!madeName)
            return KSLMade<KSLParamSet>::refused(madeName.refusal());
        auto madeValue = KSLValue::make(value.toStdString(), "value of " + nameText);
        if (!madeValue)
            return KSLMade<KSLParamSet>::refused(madeValue.refusal());
        set.add(*madeName, *madeValue);
    }
    return set;
}

} // namespace zel
