#pragma once

#include <zel/ObjectRenamerIF.h>
#include <zel/TreeAndLeafReadModel.h>
#include <zel/refcnt_ptr.h>

#include <functional>

class EngineInterface;

// Renames an object of the engine, which has no rename command: the object is
// written again under the new name, with its parameters and child objects,
// and the old one is deleted, all in one command.
class DemoObjectRenamer : public ObjectRenamerIF
{
public:
    // Told the object's path before and after each rename sent.
    using Sent = std::function<void(const zel::KSLPath& before, const zel::KSLPath& after)>;

    DemoObjectRenamer(EngineInterface* engine, zel::refcnt_ptr<const zel::TreeAndLeafReadModel> model,
                      Sent sent = {});

    void rename(const zel::KSLPath& path, const QString& newName) override;

    // The command rename sends; empty when there is no such object.
    QString renameCommand(const zel::KSLPath& path, const QString& newName) const;

private:
    void appendObject(QString& out, const zel::KSLPath& path, const QString& header, int depth) const;

    EngineInterface* m_engine;
    zel::refcnt_ptr<const zel::TreeAndLeafReadModel> m_model;
    Sent m_sent;
};
