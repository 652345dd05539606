#pragma once

#include <string>

#include <zel/ZELGuiApplicationExport.h>

class FullNameValidator;

namespace zel {

// The name for a copy of the object called name (UTF-8): "Copy of name",
// then "Copy 2 of name", "Copy 3 of name" and so on until the validator says
// one is free for the type; for the empty name "Unnamed ", "Unnamed 2" and so
// on. The free candidate must also be valid, or the search fails: then found
// is false and the result empty. Without a validator the first candidate is
// the result and found is left alone. The search gives up after
// c_maxCopyNumber candidates.
ZELGUIAPPLICATION_TEST_EXPORT std::string getUniqueCopyOfName(const std::string& name, const std::string& type,
                                                              FullNameValidator* validator, bool* found);
// As getUniqueCopyOfName, falling back to the "Unnamed" sequence when the
// copy sequence finds nothing.
ZELGUIAPPLICATION_TEST_EXPORT std::string getUniqueCopyOfNameOrUnnamed(const std::string& name, const std::string& type,
                                                                       FullNameValidator* validator, bool* found);

// The highest number a copy search tries: a validator that never finds a name
// free must not hold the user's interface for long.
constexpr int c_maxCopyNumber = 100000;

} // namespace zel
