/*
 * Serves the quantity type names, copied once from the built-in table in the table's own order, so
 * an index from quantityIndex() also addresses that table.
 */
#include <zel/UnitSystemTypes.h>

#include "UnitsData.h"

#include <algorithm>

namespace zel {

UnitSystemTypes& UnitSystemTypes::instance()
{
    static UnitSystemTypes types;
    return types;
}

UnitSystemTypes::UnitSystemTypes()
{
    for (const units::data::QuantityType& type : units::data::quantityTypes())
        m_names.push_back(type.name);
}

int UnitSystemTypes::getNumQuantityTypes() const
{
    // A negative m_declaredCount means no override, while zero is a real one. The names and
    // quantityIndex() ignore the override.
    return m_declaredCount >= 0 ? m_declaredCount : static_cast<int>(m_names.size());
}

const std::vector<std::string>& UnitSystemTypes::getQuantityTypeNames() const
{
    return m_names;
}

int UnitSystemTypes::quantityIndex(const std::string& name) const
{
    const auto found = std::find(m_names.begin(), m_names.end(), name);
    return found == m_names.end() ? -1 : static_cast<int>(found - m_names.begin());
}

void UnitSystemTypes::setDeclaredCountForTesting(int count)
{
    m_declaredCount = count;
}

} // namespace zel
