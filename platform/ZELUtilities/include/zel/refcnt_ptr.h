#pragma once

#include <cstddef>
#include <memory>
#include <utility>

namespace zel {

// A counted pointer. The count lives in the handles, not in the object: every
// copy shares it, and the last handle deletes the object through the type it
// was created with (refcnt_ptr<Base>(new Derived) deletes a Derived, virtual
// destructor or not). Handles of a derived type convert to handles of a base,
// and to const, sharing the same count.
template<class T>
class refcnt_ptr
{
public:
    refcnt_ptr() = default;
    refcnt_ptr(std::nullptr_t) {} // NOLINT: an empty handle, like a null pointer
    template<class U>
    explicit refcnt_ptr(U* object)
        : m_object(object)
    {
    }
    template<class U>
    refcnt_ptr(const refcnt_ptr<U>& other) // NOLINT: converts like a plain pointer
        : m_object(other.m_object)
    {
    }
    template<class U>
    refcnt_ptr(refcnt_ptr<U>&& other) // NOLINT: converts like a plain pointer
        : m_object(std::move(other.m_object))
    {
    }

    T* get() const { return m_object.get(); }
    T* operator->() const { return m_object.get(); }
    T& operator*() const { return *m_object; }
    explicit operator bool() const { return m_object != nullptr; }
    long use_count() const { return m_object.use_count(); }

    friend bool operator==(const refcnt_ptr& a, const refcnt_ptr& b) { return a.get() == b.get(); }
    friend bool operator!=(const refcnt_ptr& a, const refcnt_ptr& b) { return a.get() != b.get(); }

private:
    template<class U>
    friend class refcnt_ptr;

    std::shared_ptr<T> m_object;
};

} // namespace zel
