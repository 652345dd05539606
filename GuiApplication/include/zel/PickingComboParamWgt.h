#pragma once

#include <zel/ComboParamWgt.h>

// A combo row that also takes its value from objects picked in the graphics
// viewer: picked paths that are not choices yet go to the top of the list; a
// multiple-selection row replaces its selection by the picked objects, or
// toggles one object in or out of it.
class ZELGUIAPPLICATION_EXPORT PickingComboParamWgt : public ComboParamWgt
{
    Q_OBJECT

public:
    // pickOnFocus: gaining the focus switches picking on for this row.
    PickingComboParamWgt(bool multiSelect, QWidget* parent, const char* name, QString objectPath, bool editable,
                         bool pickOnFocus);
    ~PickingComboParamWgt() override;

    // objectPaths: one or more paths separated by ","; the point is not used.
    void setPickedValue(float* point, const QString& objectPaths, bool toggle) override;

private Q_SLOTS:
    void setPickingMode();
};
