#pragma once

#include <zel/KSLPath.h>

#include <iterator>
#include <string>
#include <vector>

namespace zel {

class TreeModelChange;
class TreeModelObserver;

// Read access to a tree of objects (KSL paths) whose leaves are parameters
// with text values, and the list of observers told when it changes. Every
// "out" vector is appended to; nothing is removed from it first.
class TreeAndLeafReadModel
{
public:
    using PathVector = std::vector<KSLPath>;
    using PathInserter = std::back_insert_iterator<PathVector>;
    // One direct child: its last component as text, "TYPE:name" or a
    // singleton's bare "TYPE", and whether it has children itself.
    struct ChildObject
    {
        std::string component;
        bool hasChildren;
    };

    TreeAndLeafReadModel() = default;
    TreeAndLeafReadModel(const TreeAndLeafReadModel&) = delete;
    TreeAndLeafReadModel& operator=(const TreeAndLeafReadModel&) = delete;

    virtual bool hasObject(const KSLPath& path) const = 0;
    // The direct child objects, in the order a tree shows them.
    virtual void getChildObjectPaths(const KSLPath& path, PathVector& out) const = 0;
    // Whether getChildObjectPaths would give anything; models that can answer
    // without building the list override it.
    virtual bool hasChildObjects(const KSLPath& path) const;
    // The direct children in getChildObjectPaths' order, each with what
    // hasChildObjects says of it, from a model that answers both at once
    // without building each child's path. false, with nothing appended, from
    // the others: ask those two instead.
    virtual bool getChildObjects(const KSLPath& path, std::vector<ChildObject>& out) const;
    virtual void getChildObjectNamesByType(const KSLPath& path, const std::string& type,
                                           std::vector<std::string>& out) const = 0;
    virtual void getChildObjectPathsByType(const KSLPath& path, const std::string& type, PathVector& out) const = 0;

    // A parameter path is the object's path followed by the parameter's name.
    // The one-argument forms split it and ask the two-argument ones.
    virtual bool hasParameter(const KSLPath& parameterPath) const;
    virtual bool hasParameter(const KSLPath& objectPath, const std::string& name) const = 0;
    virtual std::string getParameterValue(const KSLPath& parameterPath) const;
    virtual std::string getParameterValue(const KSLPath& objectPath, const std::string& name) const = 0;
    // The value cut at every "," (StringUtilities::splitValue).
    virtual void getParamValueAsList(const KSLPath& parameterPath, std::vector<std::string>& out) const;
    virtual void getParamValueAsList(const KSLPath& objectPath, const std::string& name,
                                     std::vector<std::string>& out) const;
    virtual void getParameterNames(const KSLPath& objectPath, std::vector<std::string>& out) const = 0;

    // Internal paths are the ones the model answers with, external ones those
    // its users name outside; they are the same unless a model says otherwise.
    virtual void intToExtObjectPaths(PathVector::const_iterator first, PathVector::const_iterator last,
                                     PathInserter out) const;
    virtual void extToIntObjectPaths(PathVector::const_iterator first, PathVector::const_iterator last,
                                     PathInserter out) const;

    // While a notification is told: the objects whose children may differ
    // from what they were when the notification before was told (which
    // children there are, their order, or whether they have children), with
    // true, from a model that keeps them; every object whose children changed
    // is among them. false, with nothing appended, from the others, and when
    // the model does not know: an observer then compares its whole picture.
    virtual bool getObjectsWithNewChildren(PathVector& out) const;
    // How many notifications have been told, the one being told included.
    unsigned long long notifications() const { return m_notifications; }

    // Tells every attached observer onTreeModelDestroyed.
    virtual ~TreeAndLeafReadModel();

    // Observers are not owned; one attached twice is told twice.
    virtual void attach(TreeModelObserver* observer);
    virtual void detach(TreeModelObserver* observer); // every occurrence
    // Tells the observers attached now, in attach order. Observers may attach
    // and detach meanwhile: one attached during the round is told next time,
    // one detached before its turn is not told.
    virtual void notify(const TreeModelChange& change);

private:
    template<class Tell>
    void tellObservers(Tell tell) const;

    std::vector<TreeModelObserver*> m_observers;
    unsigned long long m_notifications = 0;
};

} // namespace zel
