/*
 * Builds a command state only from parts that pass the KSL checks. make() tests the object paths
 * with their parameters, then the deleted paths, and returns either the finished state or the
 * first refusal it meets.
 */
#include <zel/KSLCommandState.h>

#include <zel/KSLParamSet.h>
#include <zel/KSLValueRefusal.h>

namespace zel {

namespace {

// The first refusal among the objects' paths, parameter names and values.
std::string stateRefusal(const ParamCollection& state)
{
    for (const auto& [path, parameters] : state) {
        const auto madePath = makeKSLValue(path, QStringLiteral("object path"));
        if (!madePath)
            return madePath.refusal();
        // An empty text means that the parameters were accepted. The path is tested before them,
        // so an object with both at fault is refused for its path.
        std::string refusal = KSLParamSet::refusal(parameters);
        if (!refusal.empty())
            return refusal;
    }
    return std::string();
}

} // namespace

KSLMade<KSLCommandState> KSLCommandState::make(ParamCollection state, const QStringList& deleted, QString action)
{
    std::string refusal = stateRefusal(state);
    if (!refusal.empty())
        return KSLMade<KSLCommandState>::refused(std::move(refusal));
    auto list = makeKSLList(deleted, QStringLiteral("deleted path"));
    if (!list)
        return KSLMade<KSLCommandState>::refused(list.refusal());
    // The arguments are moved only here, after the checks have read them.
    return KSLCommandState(std::move(state), *list, std::move(action));
}

} // namespace zel
