/*
 * Passes requests for the expression pop-up provider and the data source to two registered
 * getters. They are called anew each time and no result is kept here, so the answer follows the
 * registrant's present state.
 */
#include "core/StoreExpressionPopups.h"

#include <utility>

namespace zel::StoreExpressionPopups {

namespace {
ProviderSource& providerSource()
{
    static ProviderSource source;
    return source;
}

DataSource& dataSourceSource()
{
    static DataSource source;
    return source;
}
} // namespace

void setSources(ProviderSource providers, DataSource dataSources)
{
    // Both getters are replaced together. A registrant they refer to must set empty functions
    // before it goes away.
    providerSource() = std::move(providers);
    dataSourceSource() = std::move(dataSources);
}

ExpressionPopupsIF* provider()
{
    return providerSource() ? providerSource()() : nullptr;
}

ExpressionPopupsDataIF* dataSource()
{
    return dataSourceSource() ? dataSourceSource()() : nullptr;
}

} // namespace zel::StoreExpressionPopups
