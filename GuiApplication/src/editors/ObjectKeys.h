#pragma once

#include <zel/ParamMap.h>
#include <zel/ZELGuiApplicationExport.h>

#include <QString>
#include <QStringList>

namespace zel {
class KSLPath;
}

// How an editor's panels and the engine name the objects of one state: the
// panels use paths relative to the edited object (the empty key is the object
// itself, "/CHILD:x" a child), the engine full paths.
namespace ObjectKeys {

// The object path with a leading "/" (the empty path stays empty).
ZELGUIAPPLICATION_TEST_EXPORT QString rooted(const QString& objectPath);

// A full key relative to objectPath: objectPath itself gives "", a key below
// it the rest after objectPath ("/CHILD:x"); any other key stays as it is.
ZELGUIAPPLICATION_TEST_EXPORT QString relativeKey(const QString& key, const QString& objectPath);
ZELGUIAPPLICATION_TEST_EXPORT ParamCollection relativeTo(const ParamCollection& state, const QString& objectPath);

// A relative key on objectPath: "" gives objectPath, "CHILD:x" and "/CHILD:x" objectPath + "/CHILD:x".
ZELGUIAPPLICATION_TEST_EXPORT QString rootedKey(const QString& key, const QString& objectPath);
ZELGUIAPPLICATION_TEST_EXPORT ParamCollection rootedOn(const ParamCollection& state, const QString& objectPath);
ZELGUIAPPLICATION_TEST_EXPORT QStringList rootedOn(const QStringList& paths, const QString& objectPath);

// The parent's full path, empty for a top-level object (KSLPath writes the root as "/").
ZELGUIAPPLICATION_TEST_EXPORT QString parentPathOf(const zel::KSLPath& path);

} // namespace ObjectKeys
