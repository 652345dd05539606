#include "EngineTree.h"

#include <QStringList>

namespace zel::engine {

EngineTree::EngineTree()
    : m_root(std::make_unique<EngineObject>())
{
    m_root->type = m_root->name = QStringLiteral("ROOT");
    m_byPath.emplace(QString(), m_root.get());
}

QString EngineTree::normalizePath(const QString& path)
{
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
    if (name.isEmpty() || name == type)
        return parent->path + QLatin1Char('/') + type;
    return parent->path + QLatin1Char('/') + type + QLatin1Char(':') + name;
}

EngineObject* EngineTree::find(const QString& path) const
{
    const auto it = m_byPath.find(path);
    return it == m_byPath.end() ? nullptr : it->second;
}

EngineObject* EngineTree::ensureChild(EngineObject* parent, const QString& type, const QString& name)
{
    const QString path = childPath(parent, type, name);
    const auto it = parent->children.find(path);
    if (it != parent->children.end())
        return it->second.get();
    auto object = std::make_unique<EngineObject>();
    object->type = type;
    object->name = name.isEmpty() ? type : name;
    object->path = path;
    object->parent = parent;
    EngineObject* raw = object.get();
    parent->children.emplace(path, std::move(object));
    m_byPath.emplace(path, raw);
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
    param.stamp = pendingId();
    touch(object);
}

bool EngineTree::deleteObject(const QString& path)
{
    EngineObject* object = path.isEmpty() ? nullptr : find(path);
    if (!object)
        return false;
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
    m_byPath.erase(object->path);
}

void EngineTree::removeObject(EngineObject* object)
{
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
