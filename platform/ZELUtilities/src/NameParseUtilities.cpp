/*
 * Searches for a free numbered sibling of a path, building each candidate afresh from the parent.
 */
#include <zel/NameParseUtilities.h>

#include <zel/NameValidatorIF.h>

#include <string>

namespace zel::NameParseUtilities {

KSLPath createRelatedObjectName(const KSLPath& source, const NameValidatorIF* validator)
{
    if (source.isRoot())
        return KSLPath();
    const KSLPath parent = source.getParentObject();
    for (int number = 2; number <= c_maxRelatedNumber; ++number) {
        KSLPath candidate = parent;
        // The number follows the whole last name, so a source named "y 2" is first tried as "y 2
        // 2".
        candidate.push_back(source.getLastType(), source.getLastName() + ' ' + std::to_string(number));
        if (!validator || (validator->isValidPath(candidate) && validator->isPathAvailable(candidate)))
            return candidate;
    }
    return KSLPath();
}

} // namespace zel::NameParseUtilities
