/*
 * Supplies a tree's context actions, each built from a test and a run function. Insert asks for a
 * name, checks the resulting path and sends a KSL block to the engine; edit only emits the tree's
 * editRequested. Duplicate wraps the base class's action and raises m_duplicating while it runs,
 * and CopyController reads that flag to tell a duplicate from an ordinary copy. The actions keep
 * plain pointers to the tree, the validator or this factory, so those must outlive them.
 */
#include "DemoTreeActionFactory.h"

#include "DemoTreeActions.h"
#include "ObjectTreeView.h"

#include <zel/EIKSLTreeController.h>
#include <zel/KSLValueRefusal.h>
#include <zel/RemoteEngineInterface.h>
#include <zel/StandardTreeActionHelper.h>

#include <QScopedValueRollback>

namespace {

using Paths = std::vector<zel::KSLPath>;

QString textOf(const std::string& utf8)
{
    return QString::fromStdString(utf8);
}

// The new object's path, made as a KSL value: refused when a typed name holds
// what the command cannot carry.
zel::KSLMade<zel::KSLValue> newObjectPath(const zel::KSLPath& parent, const std::string& type,
                                          const std::string& name)
{
    zel::KSLPath object = parent;
    object.push_back(type, name);
    return zel::KSLValue::make(object.getFullPath(), "path of the new object");
}

// The KSL that makes the object TYPE:name under parent: the parent's blocks
// opened around the new one. The caller has made its path first.
QString newObjectCommand(const zel::KSLPath& parent, const std::string& type, const std::string& name)
{
    // For a parent "A:x" and a new "B:y" the lines are "A:x", "  B:y", "  END" and "END": each
    // level indents by two spaces, and every opened block is closed. A parent of size 0 leaves
    // just the new object's own two lines.
    QString text;
    const int depth = int(parent.size());
    for (int k = 0; k < depth; ++k) {
        const std::size_t i = std::size_t(k);
        // A parent whose name equals its type is written as the type and a colon, with no name
        // after it.
        const bool singleton = parent.getName(i) == parent.getType(i);
        text += QString(2 * k, QLatin1Char(' ')) + textOf(parent.getType(i)) + QLatin1Char(':')
                + (singleton ? QString() : textOf(parent.getName(i))) + QLatin1Char('\n');
    }
    const QString indent(2 * depth, QLatin1Char(' '));
    text += indent + textOf(type) + QLatin1Char(':') + textOf(name) + QLatin1Char('\n');
    text += indent + QStringLiteral("END\n");
    // The test decrements k before the body runs, so a depth of 2 closes level 1 and then level 0,
    // the reverse of the opening order.
    for (int k = depth; k-- > 0;)
        text += QString(2 * k, QLatin1Char(' ')) + QStringLiteral("END\n");
    return text;
}

} // namespace

// Sends the engine's ">copy" as the standard controller does; a duplicate's
// copy is selected in the tree once the tree has it.
class DemoTreeActionFactory::CopyController : public zel::EIKSLTreeController
{
public:
    CopyController(ObjectTreeView* tree, const bool* duplicating)
        : EIKSLTreeController(tree->engine())
        , m_tree(tree)
        , m_duplicating(duplicating)
    {
    }

    void copyObject(const zel::KSLPath& source, const zel::KSLPath& target) override
    {
        // The copy is sent first. The new object may not be in the tree yet, so the selection is
        // requested by path and left to the tree to carry out.
        EIKSLTreeController::copyObject(source, target);
        if (*m_duplicating)
            m_tree->selectWhenShown(QString::fromStdString(target.getFullPath()));
    }

private:
    // The flag is the factory's own, held by pointer because it changes after this controller is
    // built.
    ObjectTreeView* m_tree;
    const bool* m_duplicating;
};

// Reads the siblings from the model at each call, so the answer follows the model's current state.
// A parent without children leaves any name free.
bool DemoTreeActionFactory::FreeNames::isPathAvailable(const zel::KSLPath& path) const
{
    zel::TreeAndLeafReadModel::PathVector siblings;
    m_model->getChildObjectPaths(path.getParentObject(), siblings);
    for (const zel::KSLPath& sibling : siblings) {
        if (sibling.getLastName() == path.getLastName())
            return false;
    }
    return true;
}

// The base class is constructed before m_duplicating is initialised. That works because
// CopyController only stores the address and first reads the flag when a copy is made.
DemoTreeActionFactory::DemoTreeActionFactory(ObjectTreeView* tree,
                                             zel::refcnt_ptr<const zel::TreeAndLeafReadModel> model,
                                             ObjectRenamerIF* renamer, zel::TreeBranchController* branches)
    : StandardTreeActionFactory(model, std::make_unique<CopyController>(tree, &m_duplicating), renamer, branches)
    , m_tree(tree)
    , m_names(model)
{
}

// The validator is a member of the factory, so callers must not delete it or use it after the
// factory is gone.
zel::NameValidatorIF* DemoTreeActionFactory::getNameValidatorForType(const std::string&)
{
    return &m_names;
}

zel::refcnt_ptr<zel::PathContextAction> DemoTreeActionFactory::insertActionImpl(
    const zel::KSLPath& path, bool, bool, zel::NameValidatorIF* validator, const std::string& formatRE,
    const std::string& type, const std::string&)
{
    // Copied to a local so that the lambda captures the tree and not the factory. The target path
    // is fixed when the action is made; the selection is ignored.
    ObjectTreeView* tree = m_tree;
    return zel::refcnt_ptr<zel::PathContextAction>(new DemoPathAction(
        [](const Paths&) { return true; },
        [tree, path, type, validator, formatRE](const Paths&, QWidget* parent) {
            bool ok = false;
            const std::string name = zel::StandardTreeActionHelper::getUniqueNameForTypeFromUser(
                path.getFullPath(), type, validator, formatRE, parent, ok);
            // Nothing is sent if the dialog is cancelled, the name is empty or the path is
            // refused. The refusal test must come before newObjectCommand, which writes the name
            // into the text unchecked.
            if (ok && !name.empty() && !zel::refuseKSL(newObjectPath(path, type, name)))
                tree->engine()->sendKSL(newObjectCommand(path, type, name));
        }));
}

zel::refcnt_ptr<zel::PathContextAction> DemoTreeActionFactory::editActionImpl(bool hasPath, const zel::KSLPath& path,
                                                                              bool)
{
    ObjectTreeView* tree = m_tree;
    // Shared by the test and the run, so both agree on the object. Without a fixed path, selecting
    // two objects or none gives an empty string, which disables the action.
    const auto objectOf = [tree, hasPath, path](const Paths& selection) {
        if (hasPath)
            return tree->objectPathOf(path);
        return selection.size() == 1 ? tree->objectPathOf(selection.front()) : QString();
    };
    return zel::refcnt_ptr<zel::PathContextAction>(new DemoPathAction(
        [objectOf](const Paths& selection) { return !objectOf(selection).isEmpty(); },
        [tree, objectOf](const Paths& selection, QWidget*) {
            const QString object = objectOf(selection);
            if (!object.isEmpty())
                emit tree->editRequested(object);
        }));
}

zel::refcnt_ptr<zel::PathContextAction> DemoTreeActionFactory::duplicateActionImpl(bool automaticName,
                                                                                  zel::NameValidatorIF* validator,
                                                                                  const std::string& formatRE)
{
    // The base action is held by reference count in both lambdas, so it lives as long as the
    // wrapper.
    const zel::refcnt_ptr<zel::PathContextAction> duplicate =
        StandardTreeActionFactory::duplicateActionImpl(automaticName, validator, formatRE);
    return zel::refcnt_ptr<zel::PathContextAction>(new DemoPathAction(
        [duplicate](const Paths& selection) { return duplicate->isApplicable(selection); },
        [this, duplicate](const Paths& selection, QWidget* parent) {
            // The rollback restores the flag however run ends, even by an exception. Only copies
            // made before run returns count as duplicates.
            const QScopedValueRollback<bool> duplicating(m_duplicating, true);
            duplicate->run(selection, parent);
        }));
}
