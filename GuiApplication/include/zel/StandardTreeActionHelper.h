#pragma once

#include <zel/KSLPath.h>
#include <zel/ZELGuiApplicationExport.h>

#include <set>
#include <string>
#include <vector>

class QWidget;

namespace zel {

class NameValidatorIF;
class TreeAndLeafReadModel;

// Names for new objects made from a tree, the name dialogs that ask for them,
// and the small path rules around tree actions. Names and paths are UTF-8.
// A validator may be null: names are then judged against the engine's lists.
namespace StandardTreeActionHelper {

// A free name for a new object of the type under parentPath: the base itself
// when tryBaseName is set and it is free, otherwise the base, a blank and the
// first free number from 1. The base is baseName, or the title-cased type, or
// "Object". Empty, with found false, when no number is free.
ZELGUIAPPLICATION_EXPORT std::string getUniqueNameForType(const std::string& parentPath, const std::string& type,
                                                          NameValidatorIF* validator, const std::string& formatRE,
                                                          bool& found, const std::string& baseName = std::string(),
                                                          bool tryBaseName = false);

// The name the user confirms in the "Insert <Type>" dialog for a new object
// under parentPath, which proposes the name getUniqueNameForType finds (or
// nothing when withoutProposal is set). Empty, with ok false, when cancelled.
ZELGUIAPPLICATION_EXPORT std::string getUniqueNameForTypeFromUser(const std::string& parentPath,
                                                                  const std::string& type,
                                                                  NameValidatorIF* validator,
                                                                  const std::string& formatRE, QWidget* parent,
                                                                  bool& ok, const std::string& baseName = std::string(),
                                                                  bool tryBaseName = false,
                                                                  bool withoutProposal = false);

// The name the user confirms in the dialog titled "<title> <last name>" for
// an object that will take path with another last name: a copy placed at
// path, or the object at path renamed. The name must be free among path's
// siblings, under path's parent. Empty, with ok false, when cancelled.
ZELGUIAPPLICATION_EXPORT std::string getUniqueCopyOfNameForPathFromUser(const std::string& path,
                                                                        NameValidatorIF* validator,
                                                                        const std::string& formatRE,
                                                                        const std::string& title, QWidget* parent,
                                                                        bool& ok);

// Whether there are paths and each is an object (not the root) of the type.
ZELGUIAPPLICATION_EXPORT bool isValidPathForObjectType(const std::vector<KSLPath>& paths, std::string type);
// Whether there are paths and each is an object (not the root) of one of the types.
ZELGUIAPPLICATION_EXPORT bool isValidPathForObjectTypes(const std::vector<KSLPath>& paths,
                                                        const std::set<std::string>& types);

// One path converted by the model between its internal form (what trees
// show) and its external form (what the engine is told). A model that does
// not answer with exactly one path is reported; the first answer counts.
ZELGUIAPPLICATION_EXPORT KSLPath intToExtObjectPath(const KSLPath& path, const TreeAndLeafReadModel* model);
ZELGUIAPPLICATION_EXPORT KSLPath extToIntObjectPath(const KSLPath& path, const TreeAndLeafReadModel* model);

} // namespace StandardTreeActionHelper
} // namespace zel
