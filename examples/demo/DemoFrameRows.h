#pragma once

#include <QString>

#include <array>
#include <optional>

class AxisSelectorParamWgt;
class Float3ParamWgt;
class QWidget;

// The rows of a coordinate frame: its origin, a point in lengths that takes a
// point picked in the tree, and its axis, a frame of the model and one of its
// axes. The demo has no viewer: the point of a picked object is its "Origin".
namespace DemoFrameRows {

Float3ParamWgt* createOriginRow(QWidget* parent, const QString& objectPath);
AxisSelectorParamWgt* createAxisRow(QWidget* parent, const QString& objectPath);

// The "Origin" of the object in the data file's length units, as a viewer
// would hand over a picked point; nothing when the object has no origin of
// three numbers.
std::optional<std::array<float, 3>> pickedPoint(const QString& objectPath);

} // namespace DemoFrameRows
