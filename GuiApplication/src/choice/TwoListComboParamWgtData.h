#pragma once

#include <zel/ComboParamWgtData.h>

// The two-list combo's value model: the second list's entries are rows
// hidden from the drop-down.
class TwoListComboParamWgtData : public ComboParamWgtData
{
public:
    void addSecondValues(const QStringList& values); // values already present are not added again
    QStringList getSecondValues() const;              // every row's displayed value but the composite rows'
};
