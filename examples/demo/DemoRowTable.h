#pragma once

#include <QList>
#include <QString>
#include <QStringList>

class ParamWgt;
class QWidget;

// Which row the demo's panel shows for a parameter, looked up by object type
// and parameter name. A parameter the table does not list is a text row. To
// show a parameter in a new kind of row, add the kind, its case in
// createRow, and the table's entries.
namespace DemoRows {

enum class Kind {
    Text,
    Float,     // a number with a slider over the entry's range
    FloatList, // numbers separated by commas, runs of equal values compacted
    Integer,   // a spin box with a pop-up slider over the entry's range
};

struct Entry
{
    QString objectType;
    QString parameter;
    Kind kind = Kind::Text;
    QStringList choices; // the values a choice row offers, in order
    double minimum = 0;  // the range of a number row
    double maximum = 0;
};

const QList<Entry>& table();
Entry entryFor(const QString& objectType, const QString& parameter);

// The row for one parameter of the object at objectPath, not yet given its value.
ParamWgt* createRow(const Entry& entry, QWidget* parent, const QString& objectPath);

} // namespace DemoRows
