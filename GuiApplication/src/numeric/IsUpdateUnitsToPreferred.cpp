/*
 * Tells whether the engine's unit system object has its preferred-units update switched on; when
 * that object does not exist the answer is false.
 */
#include <zel/IsUpdateUnitsToPreferred.h>

#include <zel/EngineInterface.h>
#include <zel/QStringUtils.h>

bool isUpdateUnitsToPreferred()
{
    const QString path = QStringLiteral("/UNIT SYSTEM");
    EngineInterface* engine = EngineInterface::instance();
    if (!engine->doesObjectExist(path))
        return false;
    return QStringUtils::isTrue(engine->getObjectParamValueByPath(path, QStringLiteral("Update Units to Preferred")));
}
