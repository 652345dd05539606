#pragma once

#include <QString>

#include <map>
#include <memory>
#include <vector>

namespace zel::engine {

// One parameter of an engine object. The stamp is the change set that last
// wrote it.
struct EngineParam
{
    QString value;
    bool set = true;
    bool external = true;
    int stamp = 0;
};

// One object of the engine's tree. A singleton's name equals its type.
struct EngineObject
{
    QString type;
    QString name;
    QString path; // empty for the root
    EngineObject* parent = nullptr;
    std::map<QString, std::unique_ptr<EngineObject>> children; // keyed by path
    std::map<QString, EngineParam> params;
    int stamp = 0;        // change set that created the object
    int subtreeStamp = 0; // newest stamp of the object, its parameters and descendants

    bool isSingleton() const { return type == name; }
    bool isEmpty() const { return children.empty() && params.empty(); }
};

// The engine's object tree with numbered change sets. Deleting an object or a
// parameter removes every ancestor it leaves empty (never the root), as the
// library's object cache does, so that both sides stay alike.
class EngineTree
{
public:
    struct Deletion
    {
        int id;
        bool object; // else a parameter, path = object path + "/" + name
        QString path;
    };

    EngineTree();
    EngineTree(const EngineTree&) = delete; // it keeps a place in its own index
    EngineTree& operator=(const EngineTree&) = delete;

    // "/A:a/B:B" -> "/A:a/B": an element whose name equals its type is a singleton.
    static QString normalizePath(const QString& path);
    static QString childPath(const EngineObject* parent, const QString& type, const QString& name);

    EngineObject* root() { return m_root.get(); }
    const EngineObject* root() const { return m_root.get(); }
    EngineObject* find(const QString& path) const;
    const std::map<QString, EngineObject*>& objectsByPath() const { return m_byPath; }

    // The child of that type and name; made when there is none (then *made is set).
    EngineObject* ensureChild(EngineObject* parent, const QString& type, const QString& name, bool* made = nullptr);
    void setParam(EngineObject* object, const QString& name, const QString& value, bool set,
                  bool external);
    bool deleteObject(const QString& path);
    bool deleteParam(const QString& objectPath, const QString& name);

    // Closes the open change set, if anything changed; returns the last id.
    int commit();
    int lastId() const { return m_lastId; }
    bool hasPendingChanges() const { return m_dirty; }
    const std::vector<Deletion>& deletions() const { return m_deletions; }

private:
    int pendingId() const { return m_lastId + 1; }
    void touch(EngineObject* object);
    void unindex(EngineObject* object);
    void removeObject(EngineObject* object);
    void pruneUpwards(EngineObject* object);

    std::unique_ptr<EngineObject> m_root;
    std::map<QString, EngineObject*> m_byPath;
    // The last object indexed: objects made in path order go in after it at once.
    std::map<QString, EngineObject*>::iterator m_lastIndexed = m_byPath.end();
    std::vector<Deletion> m_deletions; // in id order
    int m_lastId = 0;
    bool m_dirty = false;
};

} // namespace zel::engine
