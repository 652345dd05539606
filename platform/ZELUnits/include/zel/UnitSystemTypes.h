#pragma once

#include <string>
#include <vector>

namespace zel {

// The index of quantity types ("Length", "Velocity", ...): their number and names.
class UnitSystemTypes
{
public:
    static UnitSystemTypes& instance();

    int getNumQuantityTypes() const; // The declared count; equals the names' count.
    const std::vector<std::string>& getQuantityTypeNames() const;
    int quantityIndex(const std::string& name) const; // -1 for an unknown name.

    // Lets tests make the declared count differ from the names; a negative count restores it.
    void setDeclaredCountForTesting(int count);

private:
    UnitSystemTypes();

    std::vector<std::string> m_names;
    int m_declaredCount = -1;
};

} // namespace zel
