#pragma once

#include <zel/ZELGuiApplicationExport.h>

#include <string>

// A check of the file names a file-name row is given. Shared through a
// zel::refcnt_ptr to a const validator; the last holder deletes it.
class ZELGUIAPPLICATION_EXPORT FileValidator
{
public:
    FileValidator() = default;
    FileValidator(const FileValidator&) = default;
    FileValidator& operator=(const FileValidator&) = default;
    virtual ~FileValidator();

    // True when the UTF-8 name is acceptable; otherwise false with the reason in message.
    virtual bool validate(const std::string& value, std::string& message) const = 0;
};
