/*
 * Gives the tree model its default answers, built on the queries a concrete model must supply, and
 * keeps the list of its observers. The one-argument parameter calls split the path and go on to
 * the virtual two-argument ones, so a model implements each lookup once. Updates and the model's
 * end both reach the observers through tellObservers, which allows the list to change during a
 * round.
 */
#include <zel/TreeAndLeafReadModel.h>

#include <zel/StringUtilities.h>
#include <zel/TreeModelChange.h>
#include <zel/TreeModelObserver.h>

#include <algorithm>

namespace zel {

// Builds the whole child list just to see whether it is empty, so its cost grows with the number
// of children.
bool TreeAndLeafReadModel::hasChildObjects(const KSLPath& path) const
{
    PathVector children;
    getChildObjectPaths(path, children);
    return !children.empty();
}

bool TreeAndLeafReadModel::getChildObjects(const KSLPath&, std::vector<ChildObject>&) const
{
    // Means "not supported", not "no children": the caller has to fall back on the path list and
    // hasChildObjects.
    return false;
}

bool TreeAndLeafReadModel::hasParameter(const KSLPath& parameterPath) const
{
    return hasParameter(parameterPath.getParentObject(), parameterPath.getLastName());
}

std::string TreeAndLeafReadModel::getParameterValue(const KSLPath& parameterPath) const
{
    return getParameterValue(parameterPath.getParentObject(), parameterPath.getLastName());
}

void TreeAndLeafReadModel::getParamValueAsList(const KSLPath& parameterPath, std::vector<std::string>& out) const
{
    const std::vector<std::string> pieces = StringUtilities::splitValue(getParameterValue(parameterPath), ',');
    out.insert(out.end(), pieces.begin(), pieces.end());
}

void TreeAndLeafReadModel::getParamValueAsList(const KSLPath& objectPath, const std::string& name,
                                               std::vector<std::string>& out) const
{
    const std::vector<std::string> pieces = StringUtilities::splitValue(getParameterValue(objectPath, name), ',');
    out.insert(out.end(), pieces.begin(), pieces.end());
}

void TreeAndLeafReadModel::intToExtObjectPaths(PathVector::const_iterator first, PathVector::const_iterator last,
                                               PathInserter out) const
{
    std::copy(first, last, out);
}

void TreeAndLeafReadModel::extToIntObjectPaths(PathVector::const_iterator first, PathVector::const_iterator last,
                                               PathInserter out) const
{
    std::copy(first, last, out);
}

TreeAndLeafReadModel::~TreeAndLeafReadModel()
{
    // The derived model is already destroyed here and its overrides are gone, so an observer may
    // use the pointer to recognise the source but not to query it. The observer list still exists,
    // so detaching from within the call works.
    tellObservers([this](TreeModelObserver* observer) { observer->onTreeModelDestroyed(this); });
}

void TreeAndLeafReadModel::attach(TreeModelObserver* observer)
{
    m_observers.push_back(observer);
}

void TreeAndLeafReadModel::detach(TreeModelObserver* observer)
{
    m_observers.erase(std::remove(m_observers.begin(), m_observers.end(), observer), m_observers.end());
}

bool TreeAndLeafReadModel::getObjectsWithNewChildren(PathVector&) const
{
    return false;
}

void TreeAndLeafReadModel::notify(const TreeModelChange& change)
{
    // Counted before the round, so an observer told of the first change reads 1 from
    // notifications().
    ++m_notifications;
    tellObservers([this, &change](TreeModelObserver* observer) { observer->onTreeModelUpdate(this, change); });
}

// Walks a copy, since observers attach and detach while they are told; one
// detached meanwhile may be gone already and is skipped.
template<class Tell>
void TreeAndLeafReadModel::tellObservers(Tell tell) const
{
    const std::vector<TreeModelObserver*> observers = m_observers;
    for (TreeModelObserver* observer : observers) {
        // Looked up in the live list just before each call. With A attached twice and B between,
        // the copy is A, B, A; if A detaches in its first turn, both entries go and its second
        // turn is skipped.
        if (std::find(m_observers.begin(), m_observers.end(), observer) != m_observers.end())
            tell(observer);
    }
}

} // namespace zel
