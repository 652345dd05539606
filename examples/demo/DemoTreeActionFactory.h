#pragma once

#include <zel/NameValidatorIF.h>
#include <zel/StandardTreeActionFactory.h>
#include <zel/TreeAndLeafReadModel.h>

class ObjectTreeView;

// The demo tree's standard actions over the engine: copy, paste, delete,
// rename, duplicate, expand and collapse, plus the demo's own edit (the
// object's editor) and insert (a new object named in the "Insert" dialog).
// A duplicate is selected, shown and opened in its editor once the tree has it.
// New names use the dialogs' default pattern, which keeps "," and line
// breaks out of the engine's commands.
class DemoTreeActionFactory : public zel::StandardTreeActionFactory
{
public:
    DemoTreeActionFactory(ObjectTreeView* tree, zel::refcnt_ptr<const zel::TreeAndLeafReadModel> model,
                          ObjectRenamerIF* renamer, zel::TreeBranchController* branches);

protected:
    zel::NameValidatorIF* getNameValidatorForType(const std::string& type) override;
    // The new object goes under path; the flags play no part.
    zel::refcnt_ptr<zel::PathContextAction> insertActionImpl(const zel::KSLPath& path, bool, bool,
                                                             zel::NameValidatorIF* validator,
                                                             const std::string& formatRE, const std::string& type,
                                                             const std::string& further) override;
    // Opens the editor of the path, or else of the one selected object (or
    // the object of a selected parameter row).
    zel::refcnt_ptr<zel::PathContextAction> editActionImpl(bool hasPath, const zel::KSLPath& path, bool) override;
    zel::refcnt_ptr<zel::PathContextAction> duplicateActionImpl(bool automaticName, zel::NameValidatorIF* validator,
                                                                const std::string& formatRE) override;

private:
    class CopyController;

    // A name is free when no object under the same parent bears it, whatever
    // its type: the engine keeps names apart per parent, and the name dialog
    // asks with the type as it shows it ("Contour" for "CONTOUR").
    class FreeNames : public zel::NameValidatorIF
    {
    public:
        explicit FreeNames(zel::refcnt_ptr<const zel::TreeAndLeafReadModel> model) : m_model(std::move(model)) {}
        bool isValidPath(const zel::KSLPath& path) const override { return !path.isRoot(); }
        bool isPathAvailable(const zel::KSLPath& path) const override;

    private:
        zel::refcnt_ptr<const zel::TreeAndLeafReadModel> m_model;
    };

    ObjectTreeView* m_tree;
    FreeNames m_names;
    bool m_duplicating = false; // the copy sent meanwhile is a duplicate's
};
