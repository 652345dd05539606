/*
 * Builds the context actions of an object tree and holds what they share: the read model, the
 * controller, the renamer, the branch controller and the copied path. For paste, duplicate and
 * rename, a type is first taken from the copied path or the selection, a validator and a name
 * format are looked up for it, and an Impl method creates the action with both. The copied path
 * links copy to paste, as both Impl methods get a reference to this factory's member. Actions
 * receive the owned controller as a plain pointer, so they must not be run after it is gone.
 */
#include <zel/StandardTreeActionFactory.h>

#include "trees/StandardTreeActions.h"

#include <zel/EIKSLTreeController.h>
#include <zel/TreeAndLeafReadModel.h>

#include <algorithm>

namespace zel {

// Takes ownership of the controller. The renamer and the branch controller stay with the caller
// and are not deleted here, so both must outlive the factory and the actions made with them.
StandardTreeActionFactory::StandardTreeActionFactory(refcnt_ptr<const TreeAndLeafReadModel> model,
                                                     std::unique_ptr<EIKSLTreeController> controller,
                                                     ObjectRenamerIF* renamer, TreeBranchController* branchController)
    : m_model(std::move(model))
    , m_controller(std::move(controller))
    , m_branchController(branchController)
    , m_renamer(renamer)
{
}

// The source is not const because its controller moves into the new factory. Afterwards the source
// holds a null controller and would hand that null to the delete, duplicate and paste actions it
// makes. The copied path is duplicated, so a later copy in one factory is not seen by a paste from
// the other.
StandardTreeActionFactory::StandardTreeActionFactory(StandardTreeActionFactory& other)
    : StandardTreeActionFactoryBase(other)
    , m_noDuplicateTypes(other.m_noDuplicateTypes)
    , m_model(other.m_model)
    , m_controller(std::move(other.m_controller))
    , m_branchController(other.m_branchController)
    , m_renamer(other.m_renamer)
    , m_invalidCopyPaths(other.m_invalidCopyPaths)
    , m_copiedPath(other.m_copiedPath)
{
}

// Empties the other factory of its controller, as the copy constructor does. Actions made here
// earlier still point to the controller destroyed by the assignment and must not be run any more.
StandardTreeActionFactory& StandardTreeActionFactory::operator=(StandardTreeActionFactory& other)
{
    if (this == &other)
        return *this;
    StandardTreeActionFactoryBase::operator=(other);
    m_noDuplicateTypes = other.m_noDuplicateTypes;
    m_model = other.m_model;
    m_controller = std::move(other.m_controller); // destroys the one held before
    m_branchController = other.m_branchController;
    m_renamer = other.m_renamer;
    m_invalidCopyPaths = other.m_invalidCopyPaths;
    m_copiedPath = other.m_copiedPath;
    return *this;
}

// Defined here, where EIKSLTreeController is a complete type, as deleting the owned controller
// requires.
StandardTreeActionFactory::~StandardTreeActionFactory() = default;

void StandardTreeActionFactory::setNoDuplicateTypes(const std::vector<std::string>& types)
{
    m_noDuplicateTypes = types;
    // StandardDuplicateAction looks types up with a binary search and does not sort the list
    // itself, so the order has to be established here.
    std::sort(m_noDuplicateTypes.begin(), m_noDuplicateTypes.end());
}

void StandardTreeActionFactory::setInvalidCopyPaths(const std::vector<KSLPath>& paths)
{
    // Kept in the caller's order: StandardCopyAction sorts its own list before searching it.
    m_invalidCopyPaths = paths;
}

// The first selected path decides for the whole selection. An empty selection gives an empty type,
// which the validator and format lookups must accept.
std::string StandardTreeActionFactory::typeOf(const std::vector<KSLPath>& selection)
{
    return selection.empty() ? std::string() : selection.front().getLastType();
}

refcnt_ptr<PathContextAction> StandardTreeActionFactory::insertAction(const KSLPath& path, const std::string& type,
                                                                      bool first, bool second)
{
    // The type comes from the caller and not from the path, since the object to be inserted does
    // not exist yet.
    NameValidatorIF* validator = getNameValidatorForType(type);
    return insertActionImpl(path, first, second, validator, getFormatREForType(type), type, std::string());
}

refcnt_ptr<PathContextAction> StandardTreeActionFactory::deleteAction()
{
    return deleteActionImpl();
}

refcnt_ptr<PathContextAction> StandardTreeActionFactory::editAction(const KSLPath& path, bool flag)
{
    return editActionImpl(true, path, flag);
}

refcnt_ptr<PathContextAction> StandardTreeActionFactory::editAction(bool flag)
{
    return editActionImpl(false, KSLPath(), flag);
}

refcnt_ptr<PathContextAction> StandardTreeActionFactory::copyAction()
{
    return copyActionImpl(m_copiedPath, m_invalidCopyPaths);
}

// The validator and the format are chosen now, from the type copied at this moment, while the path
// itself goes on by reference. Create the paste action after the copy it is meant for.
refcnt_ptr<PathContextAction> StandardTreeActionFactory::pasteAction(bool automaticName)
{
    const std::string type = m_copiedPath.getLastType(); // empty for the root: nothing copied
    NameValidatorIF* validator = getNameValidatorForType(type);
    return pasteActionImpl(m_copiedPath, automaticName, validator, getFormatREForType(type));
}

refcnt_ptr<PathContextAction> StandardTreeActionFactory::duplicateAction(const std::vector<KSLPath>& selection,
                                                                         bool automaticName)
{
    const std::string type = typeOf(selection);
    NameValidatorIF* validator = getNameValidatorForType(type);
    return duplicateActionImpl(automaticName, validator, getFormatREForType(type));
}

// Validator and format are fixed for the selection given here, so the action should be run on that
// same selection.
refcnt_ptr<PathContextAction> StandardTreeActionFactory::renameAction(const std::vector<KSLPath>& selection,
                                                                      bool inPlace)
{
    const std::string type = typeOf(selection);
    NameValidatorIF* validator = getNameValidatorForType(type);
    return renameActionImpl(inPlace, validator, getFormatREForType(type));
}

refcnt_ptr<PathContextAction> StandardTreeActionFactory::expandCollapseBranchAction(bool expand)
{
    return refcnt_ptr<PathContextAction>(new StandardExpandCollapseAction(m_branchController, expand));
}

// The answer is null for each type, and the callers pass it on unchecked, so the actions have to
// cope with having no validator.
NameValidatorIF* StandardTreeActionFactory::getNameValidatorForType(const std::string&)
{
    return nullptr;
}

std::string StandardTreeActionFactory::getFormatREForType(const std::string&)
{
    return std::string();
}

refcnt_ptr<PathContextAction> StandardTreeActionFactory::deleteActionImpl()
{
    return refcnt_ptr<PathContextAction>(new StandardDeleteAction(m_model, m_controller.get()));
}

refcnt_ptr<PathContextAction> StandardTreeActionFactory::duplicateActionImpl(bool automaticName,
                                                                             NameValidatorIF* validator,
                                                                             const std::string& formatRE)
{
    return refcnt_ptr<PathContextAction>(new StandardDuplicateAction(automaticName, m_noDuplicateTypes, formatRE,
                                                                     m_controller.get(), validator, m_model));
}

// Takes no controller: a rename goes through the renamer, or through the branch controller when
// done in place.
refcnt_ptr<PathContextAction> StandardTreeActionFactory::renameActionImpl(bool inPlace, NameValidatorIF* validator,
                                                                          const std::string& formatRE)
{
    return refcnt_ptr<PathContextAction>(
        new StandardRenameAction(m_renamer, m_branchController, inPlace, m_model, validator, formatRE));
}

refcnt_ptr<PathContextAction> StandardTreeActionFactory::copyActionImpl(KSLPath& copiedPath,
                                                                        const std::vector<KSLPath>& invalidCopyPaths)
{
    return refcnt_ptr<PathContextAction>(new StandardCopyAction(m_model, copiedPath, invalidCopyPaths));
}

refcnt_ptr<PathContextAction> StandardTreeActionFactory::pasteActionImpl(KSLPath& copiedPath, bool automaticName,
                                                                         NameValidatorIF* validator,
                                                                         const std::string& formatRE)
{
    return refcnt_ptr<PathContextAction>(
        new StandardPasteAction(copiedPath, validator, m_controller.get(), automaticName, m_model, formatRE));
}

} // namespace zel
