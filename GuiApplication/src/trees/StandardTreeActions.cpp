/*
 * Implements the copy, paste, delete, rename, duplicate and expand or collapse actions of an
 * object tree. Each action answers in isApplicable whether it fits the selection and does its work
 * in run. Selections and the copied path hold internal paths; what goes to the controller is
 * converted to external paths first and checked by refusesPaths, before a name is asked for. Copy
 * only stores a path, which paste reads later through the reference both were given. Expanding and
 * collapsing work on the tree alone and send nothing to the controller.
 */
#include "trees/StandardTreeActions.h"

#include "trees/CopyNames.h"

#include <zel/EIKSLTreeController.h>
#include <zel/ExpectImpl.h>
#include <zel/FullNameValidator.h>
#include <zel/KSLObjectTree.h>
#include <zel/KSLTreeAdaptor.h>
#include <zel/KSLValueRefusal.h>
#include <zel/ObjectRenamerIF.h>
#include <zel/StandardTreeActionHelper.h>
#include <zel/StringConversions.h>
#include <zel/TreeAndLeafReadModel.h>
#include <zel/TreeBranchController.h>
#include <zel/UserMsg.h>

#include <algorithm>

namespace zel {

namespace {

using StandardTreeActionHelper::intToExtObjectPath;

// The path with its last name replaced.
KSLPath renamed(const KSLPath& path, const std::string& name)
{
    KSLPath result = path.getParentObject();
    result.push_back(path.getLastType(), name);
    return result;
}

// The engine's commands name objects by their paths, one of a list separated
// by ",": a path holding a control character or a "," (a name the engine
// brought can) would act on another object. Such a path is refused with a box
// before anything is asked or sent.
bool refusesPaths(const std::vector<KSLPath>& paths, const char* what)
{
    // Stops at the first refused path, so one call shows at most one box. True means that the
    // caller must give up. Callers pass the external form, since that is the text the commands
    // will contain.
    for (const KSLPath& path : paths) {
        const std::string refusal = KSLList::itemRefusal(path.getFullPath(), what);
        if (!refusal.empty()) {
            showKSLRefusal(QString::fromStdString(refusal));
            return true;
        }
    }
    return false;
}

} // namespace

// ---------------------------------------------------------------------------

StandardCopyAction::StandardCopyAction(KSLPath& copiedPath, std::vector<KSLPath> invalidCopyPaths)
    : m_copiedPath(copiedPath)
    , m_invalidCopyPaths(std::move(invalidCopyPaths))
{
    // The binary search in isApplicable needs this order, and the list arrives in whatever order
    // the caller set it.
    std::sort(m_invalidCopyPaths.begin(), m_invalidCopyPaths.end());
}

bool StandardCopyAction::isApplicable(const std::vector<KSLPath>& selection)
{
    return selection.size() == 1
           && !std::binary_search(m_invalidCopyPaths.begin(), m_invalidCopyPaths.end(), selection.front());
}

void StandardCopyAction::run(const std::vector<KSLPath>& selection, QWidget*)
{
    // The path is stored in its internal form and converted only when pasting. With any other
    // number of selected paths, the path copied before stays in place.
    if (selection.size() == 1)
        m_copiedPath = selection.front();
}

// ---------------------------------------------------------------------------

StandardPasteAction::StandardPasteAction(KSLPath& copiedPath, NameValidatorIF* validator,
                                         EIKSLTreeController* controller, bool automaticName,
                                         refcnt_ptr<const TreeAndLeafReadModel> model, std::string formatRE)
    : m_copiedPath(copiedPath)
    , m_validator(validator)
    , m_controller(controller)
    , m_automaticName(automaticName)
    , m_model(std::move(model))
    , m_formatRE(std::move(formatRE))
{
}

// The root as copied path stands for nothing copied. An object that is not a singleton needs no
// check for names already taken, because run can give it another name.
bool StandardPasteAction::isApplicable(const std::vector<KSLPath>& selection)
{
    if (m_copiedPath.isRoot() || selection.size() != 1)
        return false;
    const KSLPath& target = selection.front();
    // The target is of the same kind, at the same place in the type hierarchy, as the copied
    // object: a copied part cannot be pasted into another part of that kind, only into something
    // that may hold it.
    if (target.getTypePath() == m_copiedPath.getTypePath())
        return false;
    if (!m_copiedPath.isSingleton())
        return true;
    std::vector<std::string> names; // a singleton can be pasted only where there is none yet
    m_model->getChildObjectNamesByType(target, m_copiedPath.getLastType(), names);
    return names.empty();
}

// Relies on isApplicable for the rules about the copied path and does not repeat them. Only the
// first selected path is used as the target.
void StandardPasteAction::run(const std::vector<KSLPath>& selection, QWidget* parent)
{
    if (selection.empty())
        return;
    const KSLPath& target = selection.front();
    const KSLPath source = intToExtObjectPath(m_copiedPath, m_model.get());
    const KSLPath externalTarget = intToExtObjectPath(target, m_model.get());
    // Both ends are checked before the name dialog can open, so the user is not asked for a name
    // that could not be used. The second check is skipped once the first has shown its box.
    if (refusesPaths({source}, "copied path") || refusesPaths({externalTarget}, "path to paste into"))
        return;
    KSLPath destination;
    // A singleton keeps its type and name and needs no search for a free one; isApplicable has
    // made sure that the target holds none yet.
    if (m_copiedPath.isSingleton()) {
        destination = externalTarget;
        destination.push_back(m_copiedPath.getLastType(), m_copiedPath.getLastName());
    } else {
        std::string name;
        if (!newName(target, externalTarget, parent, name))
            return;
        // Under a parent of the same kind as the original one, the copied type fits below the
        // internal target, so the complete new path is built internally and converted as a whole.
        // Under another kind of parent, the name is appended to the converted target instead, with
        // the last type taken from the converted source.
        if (target.getTypePath() == m_copiedPath.getParentObject().getTypePath()) {
            destination = target;
            destination.push_back(m_copiedPath.getLastType(), name);
            destination = intToExtObjectPath(destination, m_model.get());
        } else {
            destination = externalTarget;
            destination.push_back(source.getLastType(), name);
        }
    }
    m_controller->copyObject(source, destination);
}

// The copied object's own name when it is free under the target; otherwise
// the next copy name, or the user's answer. The name joins the target's
// children, so it is judged among them.
bool StandardPasteAction::newName(const KSLPath& target, const KSLPath& externalTarget, QWidget* parent,
                                  std::string& name) const
{
    const std::string& type = m_copiedPath.getLastType();
    const std::string& copiedName = m_copiedPath.getLastName();
    FullNameValidator names(m_validator, MakeQString(externalTarget.getFullPath()), QString());
    // A free name is taken without asking, even when automatic naming is off; the dialog is for
    // conflicts only.
    if (names.isObjectNameAvailable(MakeQString(copiedName), MakeQString(type))) {
        name = copiedName;
        return true;
    }
    bool found = false;
    if (m_automaticName) {
        name = getUniqueCopyOfNameOrUnnamed(copiedName, type, &names, &found);
    } else {
        // The helper reads the type, the name for its caption and the parent from one path. This
        // path puts the copied object below the target, so that the target and not the original
        // parent is the place where the name is judged.
        KSLPath atTarget = target;
        atTarget.push_back(type, copiedName);
        name = StandardTreeActionHelper::getUniqueCopyOfNameForPathFromUser(
            atTarget.getFullPath(), m_validator, m_formatRE, UserMsg("Paste").str(), parent, found);
    }
    // Here found is either the result of the automatic search or the dialog's ok flag. False makes
    // run return without sending anything.
    return found && !name.empty();
}

// ---------------------------------------------------------------------------

StandardDeleteAction::StandardDeleteAction(refcnt_ptr<const TreeAndLeafReadModel> model,
                                           EIKSLTreeController* controller)
    : m_model(std::move(model))
    , m_controller(controller)
{
}

// Accepts an empty selection too; run then finds nothing to delete and sends nothing.
bool StandardDeleteAction::isApplicable(const std::vector<KSLPath>&)
{
    return true;
}

void StandardDeleteAction::run(const std::vector<KSLPath>& selection, QWidget*)
{
    TreeAndLeafReadModel::PathVector external;
    // The whole selection is converted in one call and deleted with one command. A single refused
    // path therefore stops the deletion of all the others as well.
    m_model->intToExtObjectPaths(selection.begin(), selection.end(), std::back_inserter(external));
    if (!external.empty() && !refusesPaths(external, "deleted path"))
        m_controller->deleteObjects(external);
}

// ---------------------------------------------------------------------------

StandardRenameAction::StandardRenameAction(ObjectRenamerIF* renamer, TreeBranchController* branchController,
                                           bool inPlace, refcnt_ptr<const TreeAndLeafReadModel> model,
                                           NameValidatorIF* validator, std::string formatRE)
    : m_renamer(renamer)
    , m_branchController(branchController)
    , m_inPlace(inPlace)
    , m_model(std::move(model))
    , m_validator(validator)
    , m_formatRE(std::move(formatRE))
{
}

// A singleton is known by its type alone: it has no name to change, and one
// given to it would make another object of it.
bool StandardRenameAction::isApplicable(const std::vector<KSLPath>& selection)
{
    return selection.size() == 1 && !selection.front().isSingleton();
}

// The tree and the renamer know the object by its internal path; the renamer
// converts it when it names the object to the engine.
void StandardRenameAction::run(const std::vector<KSLPath>& selection, QWidget* parent)
{
    // The singleton rule is applied again here, so calling run without isApplicable cannot rename
    // one.
    if (selection.empty() || selection.front().isSingleton())
        return;
    const KSLPath& path = selection.front();
    // The check needs the external path, although the renamer and the branch controller are given
    // the internal one. Without a model, the path is checked as it stands.
    if (refusesPaths({m_model ? intToExtObjectPath(path, m_model.get()) : path}, "renamed path"))
        return;
    // In place, the tree takes over the editing with the format and the validator, and no dialog
    // opens. Without a branch controller nothing happens.
    if (m_inPlace) {
        // The tree reports the new name to its renamer when the user is done.
        if (m_branchController)
            m_branchController->renameObject(MakeQString(path.getFullPath()), MakeQString(m_formatRE), m_validator);
        return;
    }
    bool ok = false;
    const std::string name = StandardTreeActionHelper::getUniqueCopyOfNameForPathFromUser(
        path.getFullPath(), m_validator, m_formatRE, UserMsg("Rename").str(), parent, ok);
    // A cancelled dialog or an empty name leaves the object as it is.
    if (ok && !name.empty() && m_renamer)
        m_renamer->rename(path, MakeQString(name));
}

// ---------------------------------------------------------------------------

StandardDuplicateAction::StandardDuplicateAction(bool automaticName, std::vector<std::string> noDuplicateTypes,
                                                 std::string formatRE, EIKSLTreeController* controller,
                                                 NameValidatorIF* validator,
                                                 refcnt_ptr<const TreeAndLeafReadModel> model)
    : m_automaticName(automaticName)
    , m_noDuplicateTypes(std::move(noDuplicateTypes))
    , m_formatRE(std::move(formatRE))
    , m_controller(controller)
    , m_validator(validator)
    , m_model(std::move(model))
{
}

// The binary search requires m_noDuplicateTypes to be sorted. The constructor does not sort it;
// StandardTreeActionFactory does so in setNoDuplicateTypes, and any other creator must as well.
bool StandardDuplicateAction::isApplicable(const std::vector<KSLPath>& selection)
{
    if (selection.size() != 1)
        return false;
    const KSLPath& path = selection.front();
    return !path.isSingleton()
           && !std::binary_search(m_noDuplicateTypes.begin(), m_noDuplicateTypes.end(), path.getLastType());
}

void StandardDuplicateAction::run(const std::vector<KSLPath>& selection, QWidget* parent)
{
    // A wrong number of paths is reported first. If execution goes on, several paths mean that
    // only the first is duplicated, and an empty selection ends the run before front() is called
    // on it.
    if (selection.size() != 1)
        ExpectImpl::expectFail("p_selection.size() == 1", __FILE__, __LINE__);
    if (selection.empty())
        return;
    if (selection.front().isSingleton()) {
        ExpectImpl::expectFail("! p_selection.front().isSingleton()", __FILE__, __LINE__);
        return;
    }
    // From here on only the external path is used: for the check, the name search and the copy
    // command.
    const KSLPath external = intToExtObjectPath(selection.front(), m_model.get());
    if (refusesPaths({external}, "duplicated path"))
        return;
    const std::string& copiedName = external.getLastName();
    std::string name;
    bool found = false;
    if (m_automaticName) {
        // The duplicate will stand beside the original, so names are judged under the original's
        // parent.
        FullNameValidator names(m_validator, MakeQString(external.getParentPath()), QString());
        name = getUniqueCopyOfNameOrUnnamed(copiedName, external.getLastType(), &names, &found);
    } else {
        name = StandardTreeActionHelper::getUniqueCopyOfNameForPathFromUser(
            external.getFullPath(), m_validator, m_formatRE, UserMsg("Duplicate").str(), parent, found);
    }
    // The destination differs from the source in its last name only: "Beam" duplicated as "Beam 2"
    // keeps its parent and type. With no name found or the dialog cancelled, nothing is sent.
    if (found && !name.empty())
        m_controller->copyObject(external, renamed(external, name));
}

// ---------------------------------------------------------------------------

StandardExpandCollapseAction::StandardExpandCollapseAction(TreeBranchController* branchController, bool expand)
    : m_branchController(branchController)
    , m_expand(expand)
{
}

// Depends on the branch controller alone; an empty selection is accepted and leaves run with
// nothing to open or close.
bool StandardExpandCollapseAction::isApplicable(const std::vector<KSLPath>&)
{
    return m_branchController != nullptr;
}

void StandardExpandCollapseAction::run(const std::vector<KSLPath>& selection, QWidget*)
{
    if (!m_branchController)
        return;
    // The branches' new rows are measured once, after the last one opened.
    const KSLTreeAdaptor* adaptor = m_branchController->adaptor();
    // Has to be created before the loop and live until after it, as its lifetime spans the batch.
    // Without an adaptor it is given a null tree.
    const KSLObjectTree::ColumnFitBatch batch(adaptor ? adaptor->tree() : nullptr);
    for (const KSLPath& path : selection) {
        // The tree knows its branches by internal paths, so the selection is used without
        // conversion.
        const QString text = MakeQString(path.getFullPath());
        if (m_expand)
            m_branchController->expandChildren(text, true);
        else
            m_branchController->collapseChildren(text, true);
    }
}

} // namespace zel
