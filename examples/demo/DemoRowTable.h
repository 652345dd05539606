#pragma once

#include <zel/ParamMap.h>

#include <QList>
#include <QString>
#include <QStringList>

#include <utility>

class ParamWgt;
class ParamWgtContainer;
class QWidget;

// Which row the demo's panel shows for a parameter, looked up by object type
// and parameter name. A parameter the table does not list is a text row. To
// show a parameter in a new kind of row, add the kind, its case in
// createRow, and the table's entries.
namespace DemoRows {

enum class Kind {
    Text,    // free text
    Logical, // "On" / "Off", a check box
    Radio,   // one of the entry's choices, a radio button each
    Group,   // a switchable group around other parameters, itself "On" / "Off"
    Combo,   // one of the entry's choices, from a drop-down list
    ComboPairs, // a drop-down list that shows names and writes the matching values
    Float,     // a number with the units of the object's "Units", a slider over the entry's range, or an expression
    FloatList, // numbers with the object's units, runs of equal values shown compacted
    Integer,   // a spin box over the entry's range with a slider under it while it has the focus, from the widget factory
    PopupSpin, // a spin box with a pop-up slider over the entry's range
    Picking,   // object paths, several joined; focused, it takes objects clicked in the tree
    ObjectList, // the objects of the entry's category, those of the value selected; New, Edit, Delete
    Variable,  // one of the engine's variables, the others behind a "More Variables" button
    ColourMap, // one of the engine's colour maps, or its default one
    TwoLists,  // the entry's choices in a drop-down; its longer list behind a button, in a locator dialog
    FileName,  // a file or directory name, typed or chosen in the file dialog for the entry's file type
    Point,     // three lengths; focused, it takes the point of an object clicked in the tree
    Axis,      // a coordinate frame of the model and one of its axes
    VariableRange, // the variable range group, holding the entry's lines of parameters
    Colour,        // a colour swatch that cycles on click, with the colour dialog
    CheckedText,   // free text the entry's check takes; a refused text is put back, with a message
};

struct Entry
{
    QString objectType;
    QString parameter;
    Kind kind = Kind::Text;
    QStringList choices;      // Radio, Combo: the values offered, in order
    QList<QStringList> lines; // Group: its parameters line by line; a line of several shows them side by side
    double minimum = 0;       // Float, Integer: the range
    double maximum = 0;
    QList<std::pair<QString, QString>> pairs{}; // ComboPairs: (shown name, value written), in order
    QString category{};                         // ObjectList: the engine's category
    QStringList secondChoices{};                // TwoLists: the longer list offered by the dialog
    QString fileType{};                         // FileName: the file dialog's type
    QString (*check)(const QString& text) = nullptr; // CheckedText: why the text is refused, empty when taken
};

const QList<Entry>& table();
Entry entryFor(const QString& objectType, const QString& parameter);

// The row for one parameter of the object at objectPath, not yet given its
// value. A group comes empty: addRows fills it.
ParamWgt* createRow(const Entry& entry, QWidget* parent, const QString& objectPath);

// One row per parameter of an object of the type, in the parameters' order,
// each showing its value; a group's parameters go into the group. The rows
// belong to the object their editor edits (their object path is empty).
void addRows(ParamWgtContainer* panel, const QString& objectType, const ParamMap& parameters);

} // namespace DemoRows
