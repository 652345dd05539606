#include <zel/PickingComboParamWgt.h>

#include <zel/ComboParamWgtData.h>
#include <zel/KSLValueRefusal.h>
#include <zel/QStringUtils.h>

#include <set>
#include <vector>

namespace {

// The value that a pick gives over the choices in row order: the kept and added
// choices in row order less the removed ones, behind the added texts that are
// not choices yet (the new paths, in ascending order).
struct PickMerge
{
    QString value;
    std::vector<QString> newPaths;
};

PickMerge merge(const QStringList& choices, std::set<QString> kept, std::set<QString> added,
                std::set<QString> removed)
{
    PickMerge result;
    QStringList listed;
    for (const QString& choice : choices) {
        const bool wasKept = kept.erase(choice) > 0;
        const bool wasAdded = added.erase(choice) > 0;
        if (removed.erase(choice) > 0)
            continue;
        if (wasKept || wasAdded)
            listed << choice;
    }
    result.newPaths.assign(added.begin(), added.end());
    QStringList items(result.newPaths.begin(), result.newPaths.end());
    items << listed;
    // The picks are the items of the value's list; the picker refused those it cannot carry.
    const auto list = zel::makeKSLList(items, QStringLiteral("picked path"));
    result.value = list ? zel::qText(*list) : QString();
    return result;
}

std::vector<QString> pickedPaths(const QString& objectPaths)
{
    std::vector<QString> paths;
    for (const QString& path : QStringUtils::qStringToQStringVector(objectPaths, QLatin1Char(',')))
        if (!path.isEmpty()) // an empty part names no object
            paths.push_back(path);
    return paths;
}

} // namespace

PickingComboParamWgt::PickingComboParamWgt(bool multiSelect, QWidget* parent, const char* name, QString objectPath,
                                           bool editable, bool pickOnFocus)
    : ComboParamWgt(multiSelect, false, parent, name, std::move(objectPath), editable, QString())
{
    if (pickOnFocus)
        connect(this, &ComboParamWgt::gainedFocus, this, &PickingComboParamWgt::setPickingMode);
}

PickingComboParamWgt::~PickingComboParamWgt() = default;

void PickingComboParamWgt::setPickedValue(float* /*point*/, const QString& objectPaths, bool toggle)
{
    const std::vector<QString> paths = pickedPaths(objectPaths);
    if (paths.empty())
        return;
    // A multiple choice is a list: an object whose path it cannot carry is not taken.
    if (isMultiSelect()
        && zel::refuseKSL(zel::makeKSLList(QStringList(paths.begin(), paths.end()), QStringLiteral("picked path"))))
        return;
    const QStringList choices = getValueList();

    PickMerge picked;
    if (!isMultiSelect()) {
        picked = merge(choices, {}, {paths.front()}, {});
    } else if (toggle && paths.size() == 1) {
        const QStringList items = getData()->itemsOf(getValue());
        const std::set<QString> selection(items.begin(), items.end());
        if (selection.count(paths.front()) > 0)
            picked = merge(choices, selection, {}, {paths.front()});
        else
            picked = merge(choices, selection, {paths.front()}, {});
    } else {
        picked = merge(choices, {}, std::set<QString>(paths.begin(), paths.end()), {});
    }

    // Last to first, so that the first new path ends on top.
    for (auto path = picked.newPaths.rbegin(); path != picked.newPaths.rend(); ++path)
        if (!choices.contains(*path))
            addItemToValueList(*path);
    const QString before = getValue();
    ParamWgt::setValue(picked.value);
    if (getValue() != before)
        valueChange(picked.value); // the user's pick reaches the editor as a state line
}

void PickingComboParamWgt::setPickingMode()
{
    setPicking(true);
}
