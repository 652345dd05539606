#include "DemoTreeActionFactory.h"

#include "DemoTreeActions.h"
#include "ObjectTreeView.h"

#include <zel/EIKSLTreeController.h>
#include <zel/RemoteEngineInterface.h>
#include <zel/StandardTreeActionHelper.h>

namespace {

using Paths = std::vector<zel::KSLPath>;

QString textOf(const std::string& utf8)
{
    return QString::fromStdString(utf8);
}

// The KSL that makes the object TYPE:name under parent: the parent's blocks
// opened around the new one.
QString newObjectCommand(const zel::KSLPath& parent, const std::string& type, const std::string& name)
{
    QString text;
    const int depth = int(parent.size());
    for (int k = 0; k < depth; ++k) {
        const std::size_t i = std::size_t(k);
        const bool singleton = parent.getName(i) == parent.getType(i);
        text += QString(2 * k, QLatin1Char(' ')) + textOf(parent.getType(i)) + QLatin1Char(':')
                + (singleton ? QString() : textOf(parent.getName(i))) + QLatin1Char('\n');
    }
    const QString indent(2 * depth, QLatin1Char(' '));
    text += indent + textOf(type) + QLatin1Char(':') + textOf(name) + QLatin1Char('\n');
    text += indent + QStringLiteral("END\n");
    for (int k = depth; k-- > 0;)
        text += QString(2 * k, QLatin1Char(' ')) + QStringLiteral("END\n");
    return text;
}

} // namespace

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

DemoTreeActionFactory::DemoTreeActionFactory(ObjectTreeView* tree,
                                             zel::refcnt_ptr<const zel::TreeAndLeafReadModel> model,
                                             ObjectRenamerIF* renamer, zel::TreeBranchController* branches)
    : StandardTreeActionFactory(model, std::make_unique<zel::EIKSLTreeController>(tree->engine()), renamer, branches)
    , m_tree(tree)
    , m_names(model)
{
}

zel::NameValidatorIF* DemoTreeActionFactory::getNameValidatorForType(const std::string&)
{
    return &m_names;
}

zel::refcnt_ptr<zel::PathContextAction> DemoTreeActionFactory::insertActionImpl(
    const zel::KSLPath& path, bool, bool, zel::NameValidatorIF* validator, const std::string& formatRE,
    const std::string& type, const std::string&)
{
    ObjectTreeView* tree = m_tree;
    return zel::refcnt_ptr<zel::PathContextAction>(new DemoPathAction(
        [](const Paths&) { return true; },
        [tree, path, type, validator, formatRE](const Paths&, QWidget* parent) {
            bool ok = false;
            const std::string name = zel::StandardTreeActionHelper::getUniqueNameForTypeFromUser(
                path.getFullPath(), type, validator, formatRE, parent, ok);
            if (ok && !name.empty())
                tree->engine()->sendKSL(newObjectCommand(path, type, name));
        }));
}

zel::refcnt_ptr<zel::PathContextAction> DemoTreeActionFactory::editActionImpl(bool hasPath, const zel::KSLPath& path,
                                                                              bool)
{
    ObjectTreeView* tree = m_tree;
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
