#pragma once

#include <zel/KSLPath.h>
#include <zel/ZELGuiApplicationExport.h>

#include <QObject>

#include <vector>

class EngineInterface;

namespace zel {

// The write side of the engine's object tree: deletes objects and copies one
// object to a new path by sending KSL actions through the engine interface.
// Object names go into the commands unquoted, so they must not hold "," or
// line breaks (the name formats of the tree actions exclude both).
class ZELGUIAPPLICATION_EXPORT EIKSLTreeController : public QObject
{
    Q_OBJECT

public:
    explicit EIKSLTreeController(EngineInterface* ei); // not owned
    ~EIKSLTreeController() override;

public Q_SLOTS:
    // Sends ">delete " with the paths in ascending order, each path below
    // another listed one left out (it goes with its ancestor). An empty list
    // is reported as a programming error and sends nothing. Each path is one
    // item of the command's list (zel::KSLList): the caller refuses a path
    // the list cannot carry before it calls; one that still reaches here is
    // reported as the caller's fault (zel::reportUncheckedKSL), and nothing
    // is sent.
    virtual void deleteObjects(const std::vector<zel::KSLPath>& paths);
    // Sends ">copy from=SOURCE, to=TARGET".
    virtual void copyObject(const zel::KSLPath& source, const zel::KSLPath& target);

private:
    static bool unchecked(const zel::KSLPath& path, const char* what, const char* function);
    void send(const std::string& text);

    EngineInterface* m_ei;
};

} // namespace zel
