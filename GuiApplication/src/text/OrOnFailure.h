#pragma once

#include <exception>

namespace zel {

// What read gives, or fallback when it throws: a provider's answers never
// throw, whatever its text became since the last update.
template <class Result, class Read>
Result orOnFailure(Result fallback, Read read)
{
    try {
        return read();
    } catch (const std::exception&) { // out of memory for a huge range, a text changed under the reader
        return fallback;
    }
}

} // namespace zel
