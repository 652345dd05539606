#pragma once

#include <zel/TreeAndLeafReadModel.h>
#include <zel/ZELGuiApplicationExport.h>
#include <zel/refcnt_ptr.h>

#include <QObject>
#include <QString>

class RemoteEngineInterface;

namespace zel {

// The engine's object tree as a tree model: objects are paths, parameters are
// leaves with text values. It holds nothing itself: every answer comes from
// the engine API's object cache, and every updateObjectLists() of the engine
// API becomes one notification of the observers.
class ZELGUIAPPLICATION_EXPORT EITreeAndLeafModel : public QObject, public TreeAndLeafReadModel
{
    Q_OBJECT

public:
    // The engine interface is not owned and must outlive the model.
    static refcnt_ptr<EITreeAndLeafModel> create(RemoteEngineInterface* engine);

    bool hasObject(const KSLPath& path) const override;
    void getChildObjectPaths(const KSLPath& path, PathVector& out) const override;
    bool hasChildObjects(const KSLPath& path) const override;
    bool getChildObjects(const KSLPath& path, std::vector<ChildObject>& out) const override;
    void getChildObjectNamesByType(const KSLPath& path, const std::string& type,
                                   std::vector<std::string>& out) const override;
    void getChildObjectPathsByType(const KSLPath& path, const std::string& type, PathVector& out) const override;

    using TreeAndLeafReadModel::getParameterValue;
    using TreeAndLeafReadModel::hasParameter;
    // Only the object's external parameters count; an empty value counts as none.
    bool hasParameter(const KSLPath& objectPath, const std::string& name) const override;
    // The external value, else the internal one; empty when neither exists.
    std::string getParameterValue(const KSLPath& objectPath, const std::string& name) const override;
    // The external parameters with a value, ascending by name.
    void getParameterNames(const KSLPath& objectPath, std::vector<std::string>& out) const override;
    // From the engine API, while it tells its update: which objects' children changed.
    bool getObjectsWithNewChildren(PathVector& out) const override;

private Q_SLOTS:
    void doEIUpdate();

private:
    explicit EITreeAndLeafModel(RemoteEngineInterface* engine);

    RemoteEngineInterface* m_engine;
};

} // namespace zel
