#pragma once

#include <QPair>
#include <QString>

// Two texts that belong together; for a KSL object, its (name, type), name first.
using QStringPair = QPair<QString, QString>;
