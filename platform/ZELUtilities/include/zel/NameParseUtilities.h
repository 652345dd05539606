#pragma once

#include <zel/KSLPath.h>

namespace zel {

class NameValidatorIF;

namespace NameParseUtilities {

// The highest number createRelatedObjectName tries: a validator that never
// finds a name free must not hold the caller for long.
constexpr int c_maxRelatedNumber = 100000;

// A free path for an object related to source (a duplicate, say): the same
// parent and type, named after source's name, a blank and the first number
// from 2 that the validator finds valid and available ("/A:x/B:y" gives
// "/A:x/B:y 2", then "/A:x/B:y 3", ...). Without a validator the first
// candidate is the answer. The root, or no free number up to
// c_maxRelatedNumber, gives the root.
KSLPath createRelatedObjectName(const KSLPath& source, const NameValidatorIF* validator);

} // namespace NameParseUtilities
} // namespace zel
