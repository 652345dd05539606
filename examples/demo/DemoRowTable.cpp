#include "DemoRowTable.h"

#include "DemoTextRow.h"

namespace DemoRows {

const QList<Entry>& table()
{
    static const QList<Entry> entries{};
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
    }
    return new DemoTextRow(parent, entry.parameter, objectPath);
}

} // namespace DemoRows
