/*
 * Defines the import interface's destructor, defaulted and out of line.
 */
#include <zel/KSLImportInterface.h>

namespace zel {

KSLImportInterface::~KSLImportInterface() = default;

} // namespace zel
