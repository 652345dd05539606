/*
 * Builds names for copies by trying candidates against a validator, which is asked first whether a
 * name is free and then whether it is valid; a second function retries with the empty name when
 * that yields nothing.
 */
#include "trees/CopyNames.h"

#include <zel/FullNameValidator.h>
#include <zel/StringConversions.h>
#include <zel/StringUtilities.h>

namespace zel {

std::string getUniqueCopyOfName(const std::string& name, const std::string& type, FullNameValidator* validator,
                                bool* found)
{
    const std::string prefix = name.empty() ? "Unnamed " : "Copy ";
    const std::string link = name.empty() ? "" : "of ";
    std::string candidate = prefix + link + name; // tried as it stands, trailing blank and all
    // Returns before found is touched, so found may be null here; past this point it is written
    // through.
    if (!validator)
        return candidate;

    const QString qtType = MakeQString(type);
    bool free = validator->isObjectNameAvailable(MakeQString(candidate), qtType);
    // The unnumbered candidate counts as the first, so numbering starts at 2.
    for (int number = 2; !free && number <= c_maxCopyNumber; ++number) {
        candidate = StringUtilities::removeWhitespace(prefix + StringUtilities::toString(number) + " " + link + name);
        free = validator->isObjectNameAvailable(MakeQString(candidate), qtType);
    }
    // A free name that is not valid for the type ends the search without a name.
    *found = free && validator->isValidObjectName(MakeQString(candidate), qtType);
    return *found ? candidate : std::string();
}

std::string getUniqueCopyOfNameOrUnnamed(const std::string& name, const std::string& type,
                                         FullNameValidator* validator, bool* found)
{
    std::string result = getUniqueCopyOfName(name, type, validator, found);
    // The second search overwrites found, so it matches the name returned.
    if (result.empty())
        result = getUniqueCopyOfName(std::string(), type, validator, found);
    return result;
}

} // namespace zel
