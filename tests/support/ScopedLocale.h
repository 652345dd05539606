#pragma once

#include <clocale>
#include <string>

// Switches the whole C locale for one scope (for example to the decimal-comma
// "de_DE.UTF-8") and restores the previous one at its end.
class ScopedLocale
{
public:
    explicit ScopedLocale(const char* name)
        : m_previous(std::setlocale(LC_ALL, nullptr))
        , m_active(std::setlocale(LC_ALL, name) != nullptr)
    {
    }
    ~ScopedLocale() { std::setlocale(LC_ALL, m_previous.c_str()); }
    ScopedLocale(const ScopedLocale&) = delete;
    ScopedLocale& operator=(const ScopedLocale&) = delete;

    bool active() const { return m_active; } // false when the locale is not installed

private:
    std::string m_previous;
    bool m_active;
};
