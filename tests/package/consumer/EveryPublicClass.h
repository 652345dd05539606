#pragma once

#include <type_traits>
#include <typeinfo>

// One entry per class the installed headers export (generated).
struct PublicClass
{
    const std::type_info* type;
    void (*destroy)(void*);
};

extern const PublicClass everyPublicClass[];
extern const int publicClassCount;
