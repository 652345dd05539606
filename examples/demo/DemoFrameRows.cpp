/*
 * Creates the two rows of a coordinate frame and works out the point that stands for a picked
 * object. The point is read from the engine as text, split at the commas and brought number by
 * number into the data file's length units.
 */
#include "DemoFrameRows.h"

#include <zel/AxisSelectorParamWgt.h>
#include <zel/EngineInterface.h>
#include <zel/Float3ParamWgt.h>
#include <zel/GuiUnitSystemHandler.h>
#include <zel/QStringUtils.h>

namespace DemoFrameRows {

Float3ParamWgt* createOriginRow(QWidget* parent, const QString& objectPath)
{
    return new Float3ParamWgt(false, parent, nullptr, objectPath, QStringLiteral("Length"));
}

AxisSelectorParamWgt* createAxisRow(QWidget* parent, const QString& objectPath)
{
    return new AxisSelectorParamWgt(parent, nullptr, objectPath);
}

std::optional<std::array<float, 3>> pickedPoint(const QString& objectPath)
{
    EngineInterface* engine = EngineInterface::instance();
    const QStringList pieces = QStringUtils::splitValue(
        engine->getObjectParamValueByPath(objectPath, QStringLiteral("Origin")), QLatin1Char(','));
    if (pieces.size() != 3)
        return std::nullopt;
    QString fileUnits =
        engine->getObjectParamValueByPath(QStringLiteral("/DATA READER"), QStringLiteral("File Length Units"));
    // Metres stand in when the data reader names no units, so the comparison below has something
    // to compare with.
    if (fileUnits.isEmpty())
        fileUnits = QStringLiteral("m");
    std::array<float, 3> point{};
    for (int i = 0; i < 3; ++i) {
        QString units;
        // Sets both the number and its units; one piece that cannot be read gives up the whole
        // point.
        if (!zel::GuiUnitSystemHandler::convertToValueAndUnits(pieces[i].trimmed(), point[i], units))
            return std::nullopt;
        // A number without units is taken to be in the file's units already. With file units "m",
        // a bare 2 stays 2, while 2 in "cm" is converted to 0.02 and overwrites the first reading.
        if (!units.isEmpty() && units != fileUnits)
            zel::GuiUnitSystemHandler::instance().convertValue(pieces[i].trimmed(), fileUnits, point[i]);
    }
    return point;
}

} // namespace DemoFrameRows
