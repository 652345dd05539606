/*
 * Defines the destructor out of line, with the default behaviour.
 */
#include <zel/FileValidator.h>

FileValidator::~FileValidator() = default;
