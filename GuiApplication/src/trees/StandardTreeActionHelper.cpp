/*
 * Finds and asks for object names, checks the types of a selection, and converts single paths
 * between the internal and the external form. Free names are found by trying numbered candidates
 * against a FullNameValidator for the parent. The functions that ask the user settle a caption and
 * a proposal first and then share one dialog call, whose ok flag tells an answer from a cancelled
 * dialog. The path conversions wrap the model's range functions for a single path.
 */
#include <zel/StandardTreeActionHelper.h>

#include "trees/CopyNames.h"

#include <zel/ExpectImpl.h>
#include <zel/FullNameValidator.h>
#include <zel/NameTypeDialog.h>
#include <zel/QUserMsg.h>
#include <zel/StringConversions.h>
#include <zel/StringUtilities.h>
#include <zel/TreeAndLeafReadModel.h>

#include <QStringList>

#include <algorithm>

namespace zel::StandardTreeActionHelper {

namespace {

// An explicit base name wins, then the title-cased type; "Object" is the last resort, so that an
// empty type still yields a usable name.
std::string baseNameFor(const std::string& type, const std::string& baseName)
{
    if (!baseName.empty())
        return baseName;
    return type.empty() ? std::string("Object") : StringUtilities::toTitleCaseWithPunct(type);
}

// The name dialog with a single type, its row hidden; only the name is read.
std::string askName(const std::string& caption, const std::string& proposal, const std::string& type,
                    const std::string& parentPath, NameValidatorIF* validator, const std::string& formatRE,
                    bool keepName, QWidget* parent, bool& ok)
{
    // Cleared first, so that the result counts as cancelled unless the dialog sets it.
    ok = false;
    const QStringPair answer = NameTypeDialog::getNameType(
        MakeQString(caption), MakeQString(proposal), QStringList{MakeQString(type)}, 0, &ok, parent, "",
        MakeQString(parentPath), validator, nullptr, MakeQString(formatRE), keepName, nullptr, nullptr);
    return ok ? MakeStdString(answer.first) : std::string();
}

// Passes a range of one path to the model, which must not be null. One answer is expected. Any
// other number is reported, and should execution go on, the first answer is used.
KSLPath convertedPath(const KSLPath& path, const TreeAndLeafReadModel* model, bool toExternal)
{
    const TreeAndLeafReadModel::PathVector in{path};
    TreeAndLeafReadModel::PathVector out;
    if (toExternal)
        model->intToExtObjectPaths(in.begin(), in.end(), std::back_inserter(out));
    else
        model->extToIntObjectPaths(in.begin(), in.end(), std::back_inserter(out));
    if (out.size() != 1)
        ExpectImpl::expectFail("out.size() == 1", __FILE__, __LINE__);
    return out.empty() ? path : out.front(); // no answer at all: the path as it was
}

} // namespace

// Tries the bare base only if tryBaseName is set, then appends numbers from 1 up to and including
// c_maxCopyNumber. With base "Beam", tryBaseName set, and "Beam" and "Beam 1" taken, the result is
// "Beam 2". If every candidate is taken, found stays false and the result is empty, so callers
// must check found. The format argument is not used.
std::string getUniqueNameForType(const std::string& parentPath, const std::string& type,
                                 NameValidatorIF* validator, const std::string&, bool& found,
                                 const std::string& baseName, bool tryBaseName)
{
    const std::string base = baseNameFor(type, baseName);
    const FullNameValidator names(validator, MakeQString(parentPath), QString());
    const QString qtType = MakeQString(type);
    found = false;
    if (tryBaseName && names.isObjectNameAvailable(MakeQString(base), qtType)) {
        found = true;
        return base;
    }
    for (int number = 1; number <= c_maxCopyNumber; ++number) {
        const std::string candidate = base + " " + StringUtilities::toString(number);
        if (names.isObjectNameAvailable(MakeQString(candidate), qtType)) {
            found = true;
            return candidate;
        }
    }
    return std::string();
}

// With withoutProposal set, the dialog starts with an empty name and the same flag is passed on as
// its keepName argument. Otherwise the first free name is proposed.
std::string getUniqueNameForTypeFromUser(const std::string& parentPath, const std::string& type,
                                         NameValidatorIF* validator, const std::string& formatRE, QWidget* parent,
                                         bool& ok, const std::string& baseName, bool tryBaseName,
                                         bool withoutProposal)
{
    std::string proposal;
    if (!withoutProposal) {
        proposal = baseNameFor(type, baseName);
        bool found = false;
        const std::string free =
            getUniqueNameForType(parentPath, type, validator, formatRE, found, proposal, tryBaseName);
        // When no free name was found, the plain base name stays as the proposal and the user has
        // to choose another.
        if (found)
            proposal = free;
    }
    const std::string caption = QUserMsg("Insert").utf8() + " " + StringUtilities::toTitleCaseWithPunct(type);
    return askName(caption, proposal, type, parentPath, validator, formatRE, withoutProposal, parent, ok);
}

// The object keeps its parent: the new name is judged among its siblings.
std::string getUniqueCopyOfNameForPathFromUser(const std::string& path, NameValidatorIF* validator,
                                               const std::string& formatRE, const std::string& title,
                                               QWidget* parent, bool& ok)
{
    const KSLPath object(path);
    // The title "Rename" and an object named "Steel" give the caption "Rename Steel".
    const std::string caption = title + " " + object.getLastName();
    const std::string proposal = StringUtilities::toTitleCaseWithPunct(object.getLastType());
    return askName(caption, proposal, object.getLastType(), object.getParentPath(), validator, formatRE, false,
                   parent, ok);
}

bool isValidPathForObjectType(const std::vector<KSLPath>& paths, std::string type)
{
    // std::all_of is true for an empty range, so the empty selection is turned down separately.
    // The root is excluded before its type is compared, which also keeps an empty type from
    // matching it.
    return !paths.empty() && std::all_of(paths.begin(), paths.end(), [&type](const KSLPath& path) {
               return !path.isRoot() && path.getLastType() == type;
           });
}

bool isValidPathForObjectTypes(const std::vector<KSLPath>& paths, const std::set<std::string>& types)
{
    // Each path may match a different type of the set: with the types "Part" and "Material", a
    // selection of one of each is valid, but a single path of a third type makes the whole
    // selection invalid.
    return !paths.empty() && std::all_of(paths.begin(), paths.end(), [&types](const KSLPath& path) {
               return !path.isRoot() && types.count(path.getLastType()) > 0;
           });
}

KSLPath intToExtObjectPath(const KSLPath& path, const TreeAndLeafReadModel* model)
{
    return convertedPath(path, model, true);
}

KSLPath extToIntObjectPath(const KSLPath& path, const TreeAndLeafReadModel* model)
{
    return convertedPath(path, model, false);
}

} // namespace zel::StandardTreeActionHelper
