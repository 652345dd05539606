#pragma once

#include <memory>
#include <utility>

namespace zel {

// A counted pointer: every handle shares the count, the last one deletes the
// object through the type it was created with. Handles of a derived type
// convert to handles of a base (and to const) and share the same count.
template<class T>
class refcnt_ptr
{
public:
    refcnt_ptr() = default;
    explicit refcnt_ptr(T* object)
        : m_object(object)
    {
    }
    template<class U>
    refcnt_ptr(const refcnt_ptr<U>& other) // NOLINT: converts like a plain pointer
        : m_object(other.m_object)
    {
    }

    T* get() const { return m_object.get(); }
    T* operator->() const { return m_object.get(); }
    T& operator*() const { return *m_object; }
    explicit operator bool() const { return m_object != nullptr; }
    long use_count() const { return m_object.use_count(); }

    friend bool operator==(const refcnt_ptr& a, const refcnt_ptr& b) { return a.m_object == b.m_object; }
    friend bool operator!=(const refcnt_ptr& a, const refcnt_ptr& b) { return a.m_object != b.m_object; }

private:
    template<class U>
    friend class refcnt_ptr;

    std::shared_ptr<T> m_object;
};

} // namespace zel
