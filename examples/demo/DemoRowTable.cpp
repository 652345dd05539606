#include "DemoRowTable.h"

#include "DemoNumberRows.h"
#include "DemoTextRow.h"

namespace DemoRows {

const QList<Entry>& table()
{
    static const QList<Entry> entries{
        {"SCALAR VARIABLE", "VarMin", Kind::Float, {}, -1000, 1000},
        {"SCALAR VARIABLE", "VarMax", Kind::Float, {}, -1000, 1000},
        {"VECTOR VARIABLE", "VarMin", Kind::Float, {}, 0, 100},
        {"VECTOR VARIABLE", "VarMax", Kind::Float, {}, 0, 100},
        {"VECTOR VARIABLE", "Profile", Kind::FloatList, {}, 0, 0},
        {"VECTOR VARIABLE", "Length", Kind::Integer, {}, 1, 10},
    };
    return entries;
}

Entry entryFor(const QString& objectType, const QString& parameter)
{
    for (const Entry& entry : table()) {
        if (entry.objectType == objectType && entry.parameter == parameter)
            return entry;
    }
    return Entry{objectType, parameter, Kind::Text, {}};
}

ParamWgt* createRow(const Entry& entry, QWidget* parent, const QString& objectPath)
{
    switch (entry.kind) {
    case Kind::Text:
        break;
    case Kind::Float:
        return new DemoFloatRow(parent, entry.parameter, objectPath, float(entry.minimum), float(entry.maximum));
    case Kind::FloatList:
        return new DemoListRow(parent, entry.parameter, objectPath);
    case Kind::Integer:
        return new DemoSpinRow(parent, entry.parameter, objectPath, int(entry.minimum), int(entry.maximum));
    }
    return new DemoTextRow(parent, entry.parameter, objectPath);
}

} // namespace DemoRows
