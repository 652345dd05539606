#pragma once

namespace zel {

class ObjectStateProvider;
class ObjectStateUser;

// An object whose state can be written to a store and read back from one.
class Externalisable
{
public:
    virtual void saveObjectState(ObjectStateUser& user) const = 0;
    virtual void restoreObjectState(const ObjectStateProvider& provider) = 0;

protected:
    Externalisable() = default;
    Externalisable(const Externalisable&) = default;
    Externalisable& operator=(const Externalisable&) = default;
    ~Externalisable() = default; // never deleted through this base
};

} // namespace zel
