#pragma once

#include <zel/ZELGuiApplicationExport.h>

// Scope guard over a flag owned elsewhere: only the outermost holder sets
// the flag and clears it again; nested guards leave it alone.
class ZELGUIAPPLICATION_EXPORT ReentrancyGuard
{
public:
    explicit ReentrancyGuard(bool& flag);
    ~ReentrancyGuard();

    ReentrancyGuard(const ReentrancyGuard&) = delete;
    ReentrancyGuard& operator=(const ReentrancyGuard&) = delete;

    bool isTaken() const { return m_taken; } // false when the flag was already set

private:
    bool& m_flag;
    bool m_taken;
};
