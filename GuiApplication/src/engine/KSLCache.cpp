#include <zel/KSLCache.h>

#include "engine/KSLUpdateText.h"

#include <zel/QStringUtils.h>
#include <zel/ZELAssert.h>

#include <algorithm>
#include <utility>

namespace {

// The path of a child object. Creation and look-up both use it, so that a
// singleton written "X:" or "X:X" always meets the same object "/X".
QString childPath(const QString& parentPath, QStringView type, QStringView name)
{
    QString path;
    path.reserve(parentPath.size() + int(type.size()) + int(name.size()) + 2); // built without regrowing
    path += parentPath;
    path += QLatin1Char('/');
    path += type;
    if (!name.isEmpty() && name != type) {
        path += QLatin1Char(':');
        path += name;
    }
    return path;
}

} // namespace

struct KSLCache::ObjNode
{
    struct Parameter
    {
        QString value;
        ParamStatus status;
    };

    ObjNode(ObjNode* parentNode, QStringView typeText, QStringView nameText)
        : ObjNode(parentNode, typeText, nameText,
                  parentNode ? childPath(parentNode->path, typeText, nameText) : QString())
    {
    }
    // fullPath: childPath of the parent's path, the type and the name.
    ObjNode(ObjNode* parentNode, QStringView typeText, QStringView nameText, QString fullPath)
        : type(typeText.toString()),
          name(nameText.isEmpty() ? type : nameText.toString()),
          path(std::move(fullPath)),
          singleton(type == name),
          parent(parentNode)
    {
    }

    QString type;
    QString name; // equal to the type for a singleton
    QString path;
    bool singleton;
    ObjNode* parent; // null for the root
    NodeSet children; // owned
    std::map<QString, Parameter, TextLess> parameters;
};

bool KSLCache::PathLess::operator()(const ObjNode* a, const ObjNode* b) const
{
    return a->path < b->path;
}

KSLCache::KSLCache(const TypesByCategory& typesByCategory)
{
    initCategoryData(typesByCategory);
    initRoot();
}

KSLCache::~KSLCache()
{
    deleteObjectInternal(m_root);
}

void KSLCache::initCategoryData(const TypesByCategory& typesByCategory)
{
    m_typesByCategory = typesByCategory;
    for (const auto& [category, types] : typesByCategory) {
        m_categories.insert(category);
        for (const QString& type : types)
            m_categoriesByType[type].insert(category);
    }
}

void KSLCache::initRoot()
{
    m_root = new ObjNode(nullptr, u"ROOT", u"ROOT");
    m_objectsByPath.emplace(m_root->path, m_root);
    m_objectsByType[m_root->type].insert(m_root);
}

// Returns the object now indexed under the path: the given one, or the one
// already there (the given one is then destroyed).
KSLCache::ObjNode* KSLCache::addObject(ObjNode* parent, ObjNode* object)
{
    const auto [it, added] = m_objectsByPath.emplace(object->path, object);
    if (!added) {
        delete object;
        return it->second;
    }
    parent->children.insert(object);
    m_objectsByType[object->type].insert(object);
    const auto categories = m_categoriesByType.find(object->type);
    if (categories != m_categoriesByType.end()) {
        for (const QString& category : categories->second)
            m_objectsByCategory[category].insert(object);
    }
    return object;
}

KSLCache::ObjNode* KSLCache::findObject(const QString& path) const
{
    const auto it = m_objectsByPath.find(path);
    return it == m_objectsByPath.end() ? nullptr : it->second;
}

// Removes the object and every ancestor it leaves empty; the root stays.
void KSLCache::deleteObject(const QString& path)
{
    ObjNode* object = findObject(path);
    while (object && object != m_root) {
        ObjNode* parent = object->parent;
        parent->children.erase(object);
        deleteObjectInternal(object);
        if (!parent->parameters.empty() || !parent->children.empty())
            return;
        object = parent;
    }
}

// Destroys the subtree without recursion (the depth comes from the engine's text).
void KSLCache::deleteObjectInternal(ObjNode* object)
{
    std::vector<ObjNode*> pending{object};
    while (!pending.empty()) {
        ObjNode* node = pending.back();
        pending.pop_back();
        pending.insert(pending.end(), node->children.begin(), node->children.end());
        unindexObject(node);
        delete node;
    }
}

void KSLCache::unindexObject(ObjNode* object)
{
    const auto byPath = m_objectsByPath.find(object->path);
    ZEL_ASSERT(byPath != m_objectsByPath.end() && byPath->second == object);
    m_objectsByPath.erase(byPath);

    const auto byType = m_objectsByType.find(object->type);
    ZEL_ASSERT(byType != m_objectsByType.end() && byType->second.count(object));
    byType->second.erase(object);
    if (byType->second.empty())
        m_objectsByType.erase(byType);

    const auto categories = m_categoriesByType.find(object->type);
    if (categories == m_categoriesByType.end())
        return;
    for (const QString& category : categories->second) {
        const auto byCategory = m_objectsByCategory.find(category);
        ZEL_ASSERT(byCategory != m_objectsByCategory.end() && byCategory->second.count(object));
        byCategory->second.erase(object);
        if (byCategory->second.empty())
            m_objectsByCategory.erase(byCategory);
    }
}

void KSLCache::deleteParameter(const QString& objectPath, const QString& name)
{
    ObjNode* object = findObject(objectPath);
    if (!object || object->parameters.erase(name) == 0)
        return;
    if (object->parameters.empty() && object->children.empty())
        deleteObject(objectPath); // leaves the root alone
}

bool KSLCache::update(const QString& text, QString* errorText)
{
    const KSLUpdateText parsed(text);
    if (!parsed.isValid()) {
        if (errorText)
            *errorText = parsed.errorText();
        return false;
    }
    m_lastUpdateId = parsed.updateId();
    for (const Section& section : parsed.sections()) {
        switch (section.kind) {
        case KSLUpdateText::SectionKind::State:
            parseState(parsed, section);
            break;
        case KSLUpdateText::SectionKind::DelObjs:
            parseDelObjs(parsed, section);
            break;
        case KSLUpdateText::SectionKind::DelParams:
            parseDelParams(parsed, section);
            break;
        case KSLUpdateText::SectionKind::Reset:
            parseReset();
            break;
        }
    }
    return true;
}

// The text has been checked whole: every line decodes and the objects balance.
void KSLCache::parseState(const KSLUpdateText& text, const Section& section)
{
    std::vector<ObjNode*> open{m_root};
    text.forEachLine(section, [&](QStringView line) {
        KSLUpdateText::StateLine decoded;
        KSLUpdateText::decodeStateLine(line, decoded);
        ObjNode* current = open.back();
        switch (decoded.kind) {
        case KSLUpdateText::StateLine::Kind::Object: {
            QString path = childPath(current->path, decoded.first, decoded.second);
            ObjNode* object = findObject(path);
            if (!object)
                object = addObject(current, new ObjNode(current, decoded.first, decoded.second, std::move(path)));
            open.push_back(object);
            break;
        }
        case KSLUpdateText::StateLine::Kind::Parameter: {
            auto& parameters = current->parameters;
            const auto it = parameters.lower_bound(decoded.first);
            if (it != parameters.end() && it->first == decoded.first) {
                it->second.value = decoded.second.toString();
                it->second.status = decoded.status;
            } else {
                parameters.emplace_hint(it, parameterName(decoded.first),
                                        ObjNode::Parameter{decoded.second.toString(), decoded.status});
            }
            break;
        }
        case KSLUpdateText::StateLine::Kind::End:
            open.pop_back();
            break;
        }
    });
}

// Objects of one type share a few parameter names: they share one copy of each.
const QString& KSLCache::parameterName(QStringView name)
{
    auto it = m_parameterNames.find(name);
    if (it == m_parameterNames.end())
        it = m_parameterNames.insert(name.toString()).first;
    return *it;
}

void KSLCache::parseDelObjs(const KSLUpdateText& text, const Section& section)
{
    text.forEachLine(section, [this](QStringView line) {
        if (!line.isEmpty()) // an empty path would name the root, which only RESET replaces
            deleteObject(line.toString());
    });
}

void KSLCache::parseDelParams(const KSLUpdateText& text, const Section& section)
{
    text.forEachLine(section, [this](QStringView line) {
        const int slash = int(line.lastIndexOf(QLatin1Char('/')));
        deleteParameter(line.left(slash).toString(), line.mid(slash + 1).toString());
    });
}

void KSLCache::parseReset()
{
    deleteObjectInternal(m_root);
    m_objectsByPath.clear();
    m_objectsByType.clear();
    m_objectsByCategory.clear();
    m_parameterNames.clear();
    initRoot();
}

QString KSLCache::getLastUpdateID() const
{
    return QString::number(m_lastUpdateId);
}

const std::set<QString>& KSLCache::getCategories() const
{
    return m_categories;
}

const std::set<QString>& KSLCache::getTypesByCategory(const QString& category) const
{
    const auto it = m_typesByCategory.find(category);
    return it == m_typesByCategory.end() ? m_emptySet : it->second;
}

const std::set<QString>& KSLCache::getCategoriesByType(const QString& type) const
{
    const auto it = m_categoriesByType.find(type);
    return it == m_categoriesByType.end() ? m_emptySet : it->second;
}

bool KSLCache::doesObjectExist(const QString& path) const
{
    return findObject(path) != nullptr;
}

bool KSLCache::doesObjectExistByName(const QString& parentPath, const QString& name) const
{
    const ObjNode* parent = findObject(parentPath);
    if (!parent)
        return false;
    return std::any_of(parent->children.begin(), parent->children.end(),
                       [&name](const ObjNode* child) { return child->name == name; });
}

bool KSLCache::isParamInObject(const QString& path, const QString& parameter) const
{
    const ObjNode* object = findObject(path);
    return object && object->parameters.count(parameter) > 0;
}

KSLQueryInterface::ParamStatus KSLCache::getParamStatus(const QString& path, const QString& parameter)
{
    const ObjNode* object = findObject(path);
    if (!object)
        return {};
    const auto it = object->parameters.find(parameter);
    return it == object->parameters.end() ? ParamStatus{} : it->second.status;
}

void KSLCache::getObjectState(const QString& path, IntExt kinds, QString& out) const
{
    out.clear();
    const ObjNode* object = findObject(path);
    if (!object)
        return;
    QStringList elements = path.split(QLatin1Char('/'), Qt::KeepEmptyParts);
    elements.removeFirst();
    QString indent;
    for (const QString& element : qAsConst(elements)) {
        QString type, name;
        QStringUtils::splitObjectTypeAndName(element, type, name);
        out += indent + type + QLatin1String(": ") + name + QLatin1Char('\n');
        indent += QLatin1String("  ");
    }
    getObjectStateImpl(indent, object, kinds, out);
    while (!indent.isEmpty()) {
        indent.chop(2);
        out += indent + QLatin1String("END\n");
    }
}

void KSLCache::getObjectStateImpl(const QString& indent, const ObjNode* object, IntExt kinds, QString& out) const
{
    for (const auto& [name, parameter] : object->parameters) {
        if (parameter.status.setState == 1 && (parameter.status.kind & kinds))
            out += indent + name + QLatin1String(" = ") + parameter.value + QLatin1Char('\n');
    }
    std::vector<std::pair<QString, const ObjNode*>> children;
    for (const ObjNode* child : object->children) {
        const QString name = child->singleton ? QString() : child->name;
        children.emplace_back(child->type + QLatin1String(": ") + name, child);
    }
    std::sort(children.begin(), children.end(),
              [](const auto& a, const auto& b) { return a.first < b.first; });
    const QString childIndent = indent + QLatin1String("  ");
    for (const auto& [header, child] : children) {
        out += indent + header + QLatin1Char('\n');
        getObjectStateImpl(childIndent, child, kinds, out);
        out += indent + QLatin1String("END\n");
    }
}

const QString& KSLCache::getObjectName(const QString& path) const
{
    const ObjNode* object = findObject(path);
    return object ? object->name : m_emptyText;
}

const QString& KSLCache::getObjectType(const QString& path) const
{
    const ObjNode* object = findObject(path);
    return object ? object->type : m_emptyText;
}

void KSLCache::getObjectPathsByCategory(const QString& category, std::vector<QString>& out) const
{
    out.clear();
    const auto it = m_objectsByCategory.find(category);
    if (it == m_objectsByCategory.end())
        return;
    out.reserve(it->second.size());
    for (const ObjNode* object : it->second)
        out.push_back(object->path);
}

void KSLCache::getObjectPathsByType(const QString& type, std::vector<QString>& out) const
{
    out.clear();
    const auto it = m_objectsByType.find(type);
    if (it == m_objectsByType.end())
        return;
    out.reserve(it->second.size());
    for (const ObjNode* object : it->second)
        out.push_back(object->path);
}

void KSLCache::getObjectPathsByName(const QString& name, std::vector<QString>& out) const
{
    for (const auto& [path, object] : m_objectsByPath) {
        if (object->name == name || path == name)
            out.push_back(path);
    }
}

namespace {

// The children of the object at path that pass the filter, as the projection gives them.
template <typename Node, typename Filter, typename Projection>
void collectChildren(const Node* object, Filter passes, Projection project, std::vector<QString>& out)
{
    out.clear();
    if (!object)
        return;
    for (const Node* child : object->children) {
        if (passes(child))
            out.push_back(project(child));
    }
}

} // namespace

void KSLCache::getChildObjectPaths(const QString& path, std::vector<QString>& out) const
{
    collectChildren(findObject(path), [](const ObjNode*) { return true; },
                    [](const ObjNode* child) { return child->path; }, out);
}

bool KSLCache::hasChildObjects(const QString& path) const
{
    const ObjNode* object = findObject(path);
    return object && !object->children.empty();
}

void KSLCache::getChildObjectPathsByType(const QString& path, const QString& type,
                                         std::vector<QString>& out) const
{
    collectChildren(findObject(path), [&type](const ObjNode* child) { return child->type == type; },
                    [](const ObjNode* child) { return child->path; }, out);
}

void KSLCache::getChildObjectPathsByName(const QString& path, const QString& name,
                                         std::vector<QString>& out) const
{
    collectChildren(findObject(path), [&name](const ObjNode* child) { return child->name == name; },
                    [](const ObjNode* child) { return child->path; }, out);
}

void KSLCache::getChildObjectNamesByType(const QString& path, const QString& type,
                                         std::vector<QString>& out) const
{
    collectChildren(findObject(path), [&type](const ObjNode* child) { return child->type == type; },
                    [](const ObjNode* child) { return child->name; }, out);
}

const QString& KSLCache::getParamValue(const QString& path, const QString& parameter) const
{
    const ObjNode* object = findObject(path);
    if (!object)
        return m_emptyText;
    const auto it = object->parameters.find(parameter);
    return it == object->parameters.end() ? m_emptyText : it->second.value;
}

void KSLCache::getParameters(const QString& path, ParamStatus filter, ParamMap& out) const
{
    out.clear();
    const ObjNode* object = findObject(path);
    if (!object)
        return;
    for (const auto& [name, parameter] : object->parameters) {
        if ((parameter.status.setState & filter.setState) && (parameter.status.kind & filter.kind))
            out.emplace_hint(out.end(), name, parameter.value);
    }
}

void KSLCache::getParamForAllObjects(const QString& parameter, std::map<QString, QString>& out) const
{
    out.clear();
    for (const auto& [path, object] : m_objectsByPath) {
        const auto it = object->parameters.find(parameter);
        if (it != object->parameters.end())
            out.emplace_hint(out.end(), path, it->second.value);
    }
}

bool KSLCache::isObjectInCategory(const QString& path, const QString& category) const
{
    ObjNode* object = findObject(path);
    if (!object)
        return false;
    const auto it = m_objectsByCategory.find(category);
    return it != m_objectsByCategory.end() && it->second.count(object) > 0;
}
