/*
 * Sets a flag for the guard's lifetime. Only the guard that found it clear resets it, so an inner
 * guard leaves it set for the outer one.
 */
#include <zel/ReentrancyGuard.h>

ReentrancyGuard::ReentrancyGuard(bool& flag)
    : m_flag(flag)
    , m_taken(!flag)
{
    m_flag = true;
}

ReentrancyGuard::~ReentrancyGuard()
{
    if (m_taken)
        m_flag = false;
}
