#pragma once

#include <QString>

#include <set>
#include <utility>
#include <vector>

// The source of the expression vocabulary: the lists the pop-up menus offer
// and the highlighter colours. An entry is a display text and an insert
// string. A list getter's set lives as long as the source and changes only
// when the source refreshes that list.
class ExpressionPopupsDataIF
{
public:
    using Entry = std::pair<QString, QString>; // display text, insert string
    using EntrySet = std::set<Entry>;
    using NameSet = std::set<QString>;

    virtual ~ExpressionPopupsDataIF() = default;

    // Marks every list stale; the next getter that needs one reads it again.
    virtual void invalidateCache() = 0;
    virtual std::vector<QString> getAllLocationTypes() const = 0; // ascending
    virtual std::vector<int> getAllVariableLevels() const = 0;    // ascending
    virtual int getLocationsCount(const QString& locationType) const = 0;
    virtual const NameSet& getCases() const = 0;
    virtual const NameSet& getCommonlyUsedVariables() const = 0;
    virtual const EntrySet& getAvailableVariables(bool which) const = 0;
    virtual const EntrySet& getVariables(int userLevel) const = 0;
    virtual const EntrySet& getExpressionNames(int unused) const = 0;
    virtual const EntrySet& getLocations(const QString& locationType) const = 0;
    virtual const EntrySet& getLocatorFuncNames() const = 0;
    virtual const EntrySet& getHxlFuncNames() const = 0;
    virtual const EntrySet& getConstants() const = 0;
    virtual const EntrySet& getUserFunctions() const = 0;

protected:
    ExpressionPopupsDataIF() = default;
    ExpressionPopupsDataIF(const ExpressionPopupsDataIF&) = default;
    ExpressionPopupsDataIF& operator=(const ExpressionPopupsDataIF&) = default;
};
