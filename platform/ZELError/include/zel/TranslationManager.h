#pragma once

#include <string>
#include <vector>

namespace zel::TranslationManager {

// Records that a package's dictionary is needed; packages are kept in the order required.
void requirePackageDictionary(const std::string& package);
const std::vector<std::string>& requiredPackages();

// Returns the locale named by ZEL_LOCALE (empty when unset).
std::string initialize();

// No dictionaries are shipped: a text translates to itself.
std::string translate(const std::string& text, bool* found = nullptr);

} // namespace zel::TranslationManager
