/*
 * Keeps the object tree in two structures that must change together: each parent owns its
 * children, and m_byPath indexes the same objects by full path. Changes are stamped with the id of
 * the open change set, one above the last closed one, until commit closes it. Deletions leave no
 * stamp behind; they go into m_deletions under the same id.
 */
#include "EngineTree.h"

#include <QStringList>

namespace zel::engine {

EngineTree::EngineTree()
    : m_root(std::make_unique<EngineObject>())
{
    m_root->type = m_root->name = QStringLiteral("ROOT");
    // The root is indexed under the empty path, so find("") returns it and its children's paths
    // begin with "/".
    m_byPath.emplace(QString(), m_root.get());
}

QString EngineTree::normalizePath(const QString& path)
{
    // Skipping empty parts drops doubled and trailing slashes: "/A:a//B:B/" gives "/A:a/B", and
    // "/" gives the root's empty path.
    QStringList elements = path.split(QLatin1Char('/'), Qt::SkipEmptyParts);
    for (QString& element : elements) {
        const int colon = element.indexOf(QLatin1Char(':'));
        if (colon > 0 && element.left(colon) == element.mid(colon + 1))
            element.truncate(colon);
    }
    return elements.isEmpty() ? QString() : QLatin1Char('/') + elements.join(QLatin1Char('/'));
}

QString EngineTree::childPath(const EngineObject* parent, const QString& type, const QString& name)
{
    const bool singleton = name.isEmpty() || name == type;
    QString path;
    path.reserve(parent->path.size() + 2 + type.size() + (singleton ? 0 : name.size())); // one allocation
    path += parent->path;
    path += QLatin1Char('/');
    path += type;
    if (!singleton) {
        path += QLatin1Char(':');
        path += name;
    }
    return path;
}

EngineObject* EngineTree::find(const QString& path) const
{
    // Matches the exact key, so "/B:B" finds nothing where "/B" is indexed; pass such texts
    // through normalizePath first.
    const auto it = m_byPath.find(path);
    return it == m_byPath.end() ? nullptr : it->second;
}

EngineObject* EngineTree::ensureChild(EngineObject* parent, const QString& type, const QString& name, bool* made)
{
    const QString path = childPath(parent, type, name);
    // One search serves twice: it finds an existing child or gives the place to insert the new
    // one.
    const auto it = parent->children.lower_bound(path);
    if (it != parent->children.end() && it->first == path)
        return it->second.get();
    if (made)
        *made = true;
    auto object = std::make_unique<EngineObject>();
    object->type = type;
    object->name = name.isEmpty() ? type : name;
    object->path = path;
    object->parent = parent;
    EngineObject* raw = object.get();
    parent->children.emplace_hint(it, path, std::move(object));
    // In path order the new object goes right after the last one indexed.
    auto next = m_lastIndexed == m_byPath.end() ? m_byPath.end() : std::next(m_lastIndexed);
    // The hint holds only if the path falls between the last indexed one and its successor, as
    // "/A/B:b2" does between "/A/B:b1" and "/A/C". Otherwise the map is searched as usual.
    const bool follows = m_lastIndexed != m_byPath.end() && m_lastIndexed->first < path
                         && (next == m_byPath.end() || path < next->first);
    m_lastIndexed = follows ? m_byPath.emplace_hint(next, path, raw) : m_byPath.emplace(path, raw).first;
    raw->stamp = pendingId();
    touch(raw);
    return raw;
}

void EngineTree::setParam(EngineObject* object, const QString& name, const QString& value,
                          bool set, bool external)
{
    EngineParam& param = object->params[name];
    param.value = value;
    param.set = set;
    param.external = external;
    // Stamped even when the value is the same as before, so rewriting a parameter counts as a
    // change.
    param.stamp = pendingId();
    touch(object);
}

bool EngineTree::deleteObject(const QString& path)
{
    EngineObject* object = path.isEmpty() ? nullptr : find(path);
    if (!object)
        return false;
    // Read before removeObject, which destroys the object.
    EngineObject* parent = object->parent;
    removeObject(object);
    pruneUpwards(parent);
    return true;
}

bool EngineTree::deleteParam(const QString& objectPath, const QString& name)
{
    EngineObject* object = find(objectPath);
    if (!object || object->params.erase(name) == 0)
        return false;
    m_deletions.push_back({pendingId(), false, objectPath + QLatin1Char('/') + name});
    m_dirty = true;
    pruneUpwards(object);
    return true;
}

int EngineTree::commit()
{
    // An id is used up only by a real change: with last id 4, changes carry 5, and commit then
    // returns 5 until something changes again.
    if (m_dirty) {
        ++m_lastId;
        m_dirty = false;
    }
    return m_lastId;
}

void EngineTree::touch(EngineObject* object)
{
    m_dirty = true;
    for (EngineObject* o = object; o; o = o->parent)
        o->subtreeStamp = pendingId();
}

void EngineTree::unindex(EngineObject* object)
{
    for (auto& child : object->children)
        unindex(child.second.get());
    // Erasing could leave this iterator dangling, so the remembered place is given up.
    m_lastIndexed = m_byPath.end();
    m_byPath.erase(object->path);
}

void EngineTree::removeObject(EngineObject* object)
{
    // Only the top of the removed subtree is recorded, not its descendants.
    m_deletions.push_back({pendingId(), true, object->path});
    m_dirty = true;
    unindex(object);
    object->parent->children.erase(object->path); // destroys the subtree
}

void EngineTree::pruneUpwards(EngineObject* object)
{
    while (object != m_root.get() && object->isEmpty()) {
        EngineObject* parent = object->parent;
        removeObject(object);
        object = parent;
    }
}

} // namespace zel::engine
