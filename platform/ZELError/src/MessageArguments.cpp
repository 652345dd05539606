/*
 * Fills numbered tokens of a message in place, one number per call, while the caller keeps the
 * counter between calls.
 */
#include <zel/MessageArguments.h>

#include <iostream>
#include <sstream>

namespace zel {

void MessageArguments::apply(std::string& text, int& counter, const std::string& value,
                             bool reportUnused)
{
    ++counter;
    const std::string token = "%" + toText(counter);

    bool used = false;
    std::string::size_type position = text.find(token);
    while (position != std::string::npos) {
        text.replace(position, token.size(), value);
        used = true;
        // Resumes behind the inserted value: a value "%1" put in for the token "%1" would
        // otherwise be found again without end.
        position = text.find(token, position + value.size());
    }
    if (!used && reportUnused)
        std::cerr << "Warning: token %" << counter << " was not used in the message: \"" << value << "\"";
}

std::string MessageArguments::toText(int value)
{
    std::ostringstream stream;
    stream << value;
    return stream.str();
}

} // namespace zel
