#pragma once

#include <functional>

class ExpressionPopupsDataIF;
class ExpressionPopupsIF;

// The expression pop-up provider and vocabulary source registered in the
// application's configuration store, for the areas below it. The store
// registers its getters while it exists.
namespace zel::StoreExpressionPopups {

using ProviderSource = std::function<ExpressionPopupsIF*()>;
using DataSource = std::function<ExpressionPopupsDataIF*()>;

void setSources(ProviderSource providers, DataSource dataSources); // empty functions: no store

ExpressionPopupsIF* provider();     // null without a store or a registered provider
ExpressionPopupsDataIF* dataSource(); // null without a store or a registered source

} // namespace zel::StoreExpressionPopups
