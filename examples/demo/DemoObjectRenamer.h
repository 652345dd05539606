#pragma once

#include <zel/ObjectRenamerIF.h>
#include <zel/TreeAndLeafReadModel.h>
#include <zel/refcnt_ptr.h>

#include <functional>

class EngineInterface;

// Renames an object of the engine, which has no rename command: the object is
// written again under the new name, with its parameters and child objects,
// the values that refer to it by its old name are rewritten, and the old one
// is deleted, all in one command.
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

    // A parameter value once the object at before is called after: an axis of
    // the renamed coordinate frame ("Frame 1_X"), the object's path or a path
    // below it. Any other value, even one that holds the old name, is kept.
    static QString renamedValue(const QString& value, const zel::KSLPath& before, const zel::KSLPath& after);

private:
    void appendObject(QString& out, const zel::KSLPath& path, const QString& header, int depth,
                      const zel::KSLPath& before, const zel::KSLPath& after) const;
    void appendReferences(QString& out, const zel::KSLPath& parent, const zel::KSLPath& before,
                          const zel::KSLPath& after) const;

    EngineInterface* m_engine;
    zel::refcnt_ptr<const zel::TreeAndLeafReadModel> m_model;
    Sent m_sent;
};
