/*
 * Pairs the texts shown to the user with the values behind them, for lookup in both directions and
 * as lists in the order added.
 */
#include <zel/AliasValueMap.h>

// Adding an alias twice makes lookups give the later value, while the lists keep both entries.
void AliasValueMap::addPair(const Pair& pair)
{
    m_valueToAlias.insert(pair.second, pair.first);
    m_aliasToValue.insert(pair.first, pair.second);
    m_aliasList.append(pair.first);
    m_valueList.append(pair.second);
    m_pairList.append(pair);
}

void AliasValueMap::addList(const QList<Pair>& pairs)
{
    for (const Pair& pair : pairs)
        addPair(pair);
}

QString AliasValueMap::getValue(const QString& alias) const
{
    // An unknown alias comes back unchanged.
    return m_aliasToValue.value(alias, alias);
}

QString AliasValueMap::getAlias(const QString& value) const
{
    return m_valueToAlias.value(value, value);
}

bool AliasValueMap::empty()
{
    return m_valueToAlias.isEmpty() && m_aliasToValue.isEmpty() && m_aliasList.isEmpty() && m_valueList.isEmpty();
}

// All five containers are filled together and have to be emptied together.
void AliasValueMap::clear()
{
    m_valueToAlias.clear();
    m_aliasToValue.clear();
    m_pairList.clear();
    m_aliasList.clear();
    m_valueList.clear();
}
