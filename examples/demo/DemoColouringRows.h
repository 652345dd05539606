#pragma once

#include <QStringList>

class ParamWgt;
class QWidget;

// The rows of a colouring object: the variable range group (variable, range
// type, limits, value list, boundary data, colour scale and map) and the
// colour row.
namespace DemoColouring {

// The parameters the range group holds besides the variable ("Colour
// Variable", whose entry makes the group), so that no other row shows them.
const QStringList& rangeGroupParameters();

// The group takes the edited object's local ranges once it is shown in its editor.
ParamWgt* createRangeGroup(QWidget* parent);
ParamWgt* createColourRow(QWidget* parent, const QString& parameter, const QString& objectPath);

} // namespace DemoColouring
