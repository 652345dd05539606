#pragma once

#include <zel/ObjectRenamerIF.h>
#include <zel/TreeAndLeafReadModel.h>
#include <zel/refcnt_ptr.h>

#include <functional>

class EngineInterface;

// Renames an object of the engine, which has no rename command: the engine
// copies the object to the new name, whole (every parameter as it is, set or
// not, and every descendant), the values that refer to it by its old name are
// rewritten, and the old one is deleted, all in one command. A value that names the object where the new
// name cannot be written stops the rename, with a message, before anything
// is sent. A singleton keeps its name, and no object takes its type's name.
class DemoObjectRenamer : public ObjectRenamerIF
{
public:
    // Told the object's path before and after each rename sent.
    using Sent = std::function<void(const zel::KSLPath& before, const zel::KSLPath& after)>;

    DemoObjectRenamer(EngineInterface* engine, zel::refcnt_ptr<const zel::TreeAndLeafReadModel> model,
                      Sent sent = {});

    void rename(const zel::KSLPath& path, const QString& newName) override;

    // The command rename sends, or the value that stops the rename.
    struct Command
    {
        QString text; // empty when there is no such object, it is a singleton or the rename stops
        zel::KSLPath stoppedBy; // the object holding the value; the root when none stops it
        QString stoppingParameter;
    };
    Command renameCommand(const zel::KSLPath& path, const QString& newName) const;

private:
    EngineInterface* m_engine;
    zel::refcnt_ptr<const zel::TreeAndLeafReadModel> m_model;
    Sent m_sent;
};
