/*
 * Constructs the QObject base without a parent, so no parent deletes the handler.
 */
#include <zel/PickHandlerIF.h>

PickHandlerIF::PickHandlerIF()
    : QObject(nullptr)
{
}
