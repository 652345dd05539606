/*
 * Answers queries by path, type, name, category and parameter from a tree of objects that text
 * updates keep current. KSLUpdateText parses an update into sections, which merge objects, delete
 * objects, delete parameters or clear the tree, and these change the KSLObjectStore one after
 * another. An update takes one of two routes: an empty cache is filled while the text is still
 * being read, a filled one is changed only after the whole text has proved valid. The path queries
 * look the object up in the store and answer an unknown path with an empty result or false. The
 * category tables are separate from the tree, and no update touches them.
 */
#include <zel/KSLCache.h>

#include "engine/KSLObjectStore.h"
#include "engine/KSLUpdateText.h"

#include <zel/QStringUtils.h>

#include <algorithm>
#include <optional>
#include <utility>

namespace {

using Node = KSLObjectStore::Node;

QString pathText(const Node* object)
{
    return KSLObjectStore::path(object).toString();
}

// The object's set parameters of the kinds, then its children ordered by their header lines.
void appendObjectState(const KSLObjectStore& objects, const QString& indent, const Node* object,
                       KSLQueryInterface::IntExt kinds, QString& out)
{
    // kinds is a bit mask, while setState has to be exactly 1. With kinds 3, a set parameter of
    // kind 1 or 2 is written and one of kind 4 is not.
    for (const KSLObjectStore::Param& parameter : object->params) {
        const KSLQueryInterface::ParamStatus status = KSLObjectStore::status(parameter);
        if (status.setState == 1 && (status.kind & kinds)) {
            out += indent + objects.parameterName(parameter) + QLatin1String(" = ");
            out += KSLObjectStore::value(parameter);
            out += QLatin1Char('\n');
        }
    }
    // The store gives these children in no promised order, so the header text is built first and
    // sorted on, which keeps the output the same for the same content. A singleton is headed by
    // its type and an empty name.
    std::vector<std::pair<QString, const Node*>> children;
    for (const Node* child : objects.anyOrderChildren(object)) {
        const QString name = child->singleton ? QString() : objects.name(child).toString();
        children.emplace_back(objects.typeText(child) + QLatin1String(": ") + name, child);
    }
    std::sort(children.begin(), children.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    const QString childIndent = indent + QLatin1String("  ");
    for (const auto& [header, child] : children) {
        // The header and its END stand at the same indent, and what the child holds goes two
        // spaces deeper through the recursion.
        out += indent + header + QLatin1Char('\n');
        appendObjectState(objects, childIndent, child, kinds, out);
        out += indent + QLatin1String("END\n");
    }
}

} // namespace

KSLCache::KSLCache(const TypesByCategory& typesByCategory)
    : m_objects(std::make_unique<KSLObjectStore>())
{
    initCategoryData(typesByCategory);
}

KSLCache::~KSLCache() = default;

// Also builds the reverse table: a type listed under two categories ends up with both in its set.
// The two derived tables are only added to, so they match typesByCategory as long as they were
// empty before.
void KSLCache::initCategoryData(const TypesByCategory& typesByCategory)
{
    m_typesByCategory = typesByCategory;
    for (const auto& [category, types] : typesByCategory) {
        m_categories.insert(category);
        for (const QString& type : types)
            m_categoriesByType[type].insert(category);
    }
}

namespace {

// Merges the lines of a STATE section into the tree: an object's parameters
// are stored together when its run of them ends.
class StateMerger
{
public:
    explicit StateMerger(KSLObjectStore& objects) : m_objects(objects), m_open{objects.root()} {}

    // Parameters are gathered in the store without an owner until storeParameters() names one, so
    // a run has to be stored before the open object changes. For object A with p, then child B
    // with q, END, then r, END: p is stored to A at B's header, q to B at the first END, r to A at
    // the second.
    void add(const KSLUpdateText::StateLine& line)
    {
        switch (line.kind) {
        case KSLUpdateText::StateLine::Kind::Object:
            m_objects.storeParameters(m_open.back());
            m_open.push_back(m_objects.child(m_open.back(), line.first, line.second));
            break;
        case KSLUpdateText::StateLine::Kind::Parameter:
            m_objects.gatherParameter(line.first, line.status, line.second);
            break;
        case KSLUpdateText::StateLine::Kind::End:
            m_objects.storeParameters(m_open.back());
            m_open.pop_back();
            break;
        }
    }
    void finish() { m_objects.storeParameters(m_open.back()); } // only the root is open

private:
    KSLObjectStore& m_objects;
    // The chain from the root to the object being read; the last one owns the parameters gathered
    // next. It stays non-empty only if no End comes without its Object line, which the parser has
    // to ensure.
    std::vector<Node*> m_open;
};

void deleteObject(KSLObjectStore& objects, QStringView path)
{
    if (path.isEmpty()) // the empty path would name the root, which only RESET replaces
        return;
    // A path that is not in the tree is passed over, so deleting something the cache does not hold
    // is no error.
    if (Node* object = objects.find(path))
        objects.deleteObject(object);
}

// The line is the object's path, "/" and the name.
void deleteParameter(KSLObjectStore& objects, QStringView line)
{
    // The object's path contains slashes itself, so the split is at the last one: "/a/b/p" names
    // parameter "p" of object "/a/b".
    const auto slash = line.lastIndexOf(QLatin1Char('/'));
    if (Node* object = objects.find(line.left(slash)))
        objects.deleteParameter(object, line.mid(slash + 1));
}

// Applies each line as soon as it is checked: for a cache that holds nothing
// yet, which a malformed text leaves empty again.
class ApplyingReader final : public KSLUpdateText::Reader
{
public:
    explicit ApplyingReader(KSLObjectStore& objects) : m_objects(objects) {}

    void section(KSLUpdateText::SectionKind kind) override
    {
        // This has to come first: the State section before may still have gathered parameters for
        // the root, and its merger points into the tree that a Reset is about to clear.
        finishState();
        m_kind = kind;
        if (kind == KSLUpdateText::SectionKind::State)
            m_state.emplace(m_objects);
        else if (kind == KSLUpdateText::SectionKind::Reset)
            m_objects.clear();
    }
    // m_state is engaged only from a State section's start to the next section or the end, so the
    // parser must announce the section before it sends its lines.
    void stateLine(const KSLUpdateText::StateLine& line) override { m_state->add(line); }
    void line(QStringView line) override
    {
        // Any kind other than DelObjs is treated as parameter deletions, so plain lines may come
        // only from the two deletion kinds.
        if (m_kind == KSLUpdateText::SectionKind::DelObjs)
            deleteObject(m_objects, line);
        else
            deleteParameter(m_objects, line);
    }
    void end() override { finishState(); }

private:
    // Does nothing when no State section is open, so section() and end() can call it regardless.
    // Dropping the merger also drops its node pointers before later sections delete objects.
    void finishState()
    {
        if (m_state)
            m_state->finish();
        m_state.reset();
    }

    KSLObjectStore& m_objects;
    KSLUpdateText::SectionKind m_kind = KSLUpdateText::SectionKind::Reset;
    std::optional<StateMerger> m_state;
};

} // namespace

// A first fill, into a cache that holds nothing yet, reads the text once:
// checked and applied line by line. Any other update is checked whole first.
bool KSLCache::takeObjectsWithNewChildren(std::vector<QString>& out)
{
    return m_objects->takeObjectsWithNewChildren(out);
}

// On a malformed text this returns false, keeps the last update id and leaves an empty cache empty
// and a filled one as it was. errorText may be null and is written only on failure.
bool KSLCache::update(const QString& text, QString* errorText)
{
    // Tested at each call, so this route is not tied to the first update: one that finds the cache
    // emptied again takes it too.
    if (m_objects->isEmpty()) {
        ApplyingReader reader(*m_objects);
        // The parser calls the reader while it is being constructed, so the tree has already
        // changed when isValid() is asked.
        const KSLUpdateText parsed(text, &reader);
        if (!parsed.isValid()) {
            // Takes back the lines applied before the error was found.
            m_objects->clear();
            m_objects->trim();
            if (errorText)
                *errorText = parsed.errorText();
            return false;
        }
        m_lastUpdateId = parsed.updateId();
        m_objects->trim();
        return true;
    }
    // Without a reader the parser only checks the text and notes its sections; the tree is
    // untouched until the loop below.
    const KSLUpdateText parsed(text);
    if (!parsed.isValid()) {
        if (errorText)
            *errorText = parsed.errorText();
        return false;
    }
    m_lastUpdateId = parsed.updateId();
    m_objects->reserve(std::size_t(parsed.objectLines())); // most of them new in a large update
    // The order matters, because a section works on the tree the one before it left: a Reset after
    // a State section wipes what that section added, while one before it clears the way.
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
    m_objects->trim();
    return true;
}

// The text has been checked whole: every line decodes and the objects balance.
void KSLCache::parseState(const KSLUpdateText& text, const Section& section)
{
    // A merger for this section alone makes its first line relative to the root. Without finish(),
    // parameters after the last END, which belong to the root, would be gathered but never stored.
    StateMerger merger(*m_objects);
    text.forEachStateLine(section, [&merger](const KSLUpdateText::StateLine& line) { merger.add(line); });
    merger.finish();
}

void KSLCache::parseDelObjs(const KSLUpdateText& text, const Section& section)
{
    text.forEachLine(section, [this](QStringView line) { deleteObject(*m_objects, line); });
}

void KSLCache::parseDelParams(const KSLUpdateText& text, const Section& section)
{
    text.forEachLine(section, [this](QStringView line) { deleteParameter(*m_objects, line); });
}

void KSLCache::parseReset()
{
    m_objects->clear();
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
    // The result is a reference, so an unknown category is answered with a member set; a temporary
    // would be gone on return.
    return it == m_typesByCategory.end() ? m_emptySet : it->second;
}

const std::set<QString>& KSLCache::getCategoriesByType(const QString& type) const
{
    const auto it = m_categoriesByType.find(type);
    return it == m_categoriesByType.end() ? m_emptySet : it->second;
}

bool KSLCache::isTypeInCategory(const QString& type, const QString& category) const
{
    const auto it = m_typesByCategory.find(category);
    return it != m_typesByCategory.end() && it->second.count(type) > 0;
}

bool KSLCache::doesObjectExist(const QString& path) const
{
    return m_objects->find(path) != nullptr;
}

bool KSLCache::doesObjectExistByName(const QString& parentPath, const QString& name) const
{
    const Node* parent = m_objects->find(parentPath);
    if (!parent)
        return false;
    const auto children = m_objects->anyOrderChildren(parent);
    // Only direct children are compared, and by name alone, so a child of any type matches. The
    // order does not affect the answer, so the unordered list will do.
    return std::any_of(children.begin(), children.end(),
                       [&](const Node* child) { return m_objects->name(child) == name; });
}

bool KSLCache::isParamInObject(const QString& path, const QString& parameter) const
{
    const Node* object = m_objects->find(path);
    return object && m_objects->findParameter(object, parameter);
}

KSLQueryInterface::ParamStatus KSLCache::getParamStatus(const QString& path, const QString& parameter)
{
    const Node* object = m_objects->find(path);
    const KSLObjectStore::Param* found = object ? m_objects->findParameter(object, parameter) : nullptr;
    // An unknown object and an unknown parameter give the same default status; isParamInObject()
    // does not tell them apart either, but doesObjectExist() does.
    return found ? KSLObjectStore::status(*found) : ParamStatus{};
}

void KSLCache::getObjectState(const QString& path, IntExt kinds, QString& out) const
{
    out.clear();
    const Node* object = m_objects->find(path);
    if (!object)
        return;
    // A path starts with a slash, so "/a/b" splits into "", "a" and "b", and the empty first
    // element is dropped. The empty path leaves no elements, and the root's state is then written
    // without a header.
    QStringList elements = path.split(QLatin1Char('/'), Qt::KeepEmptyParts);
    elements.removeFirst();
    QString indent;
    // Writes the headers of the ancestors and of the object itself, so the text is nested from the
    // root down; the ancestors' own parameters are left out.
    for (const QString& element : qAsConst(elements)) {
        QString type, name;
        QStringUtils::splitObjectTypeAndName(element, type, name);
        out += indent + type + QLatin1String(": ") + name + QLatin1Char('\n');
        indent += QLatin1String("  ");
    }
    appendObjectState(*m_objects, indent, object, kinds, out);
    // The indent's length tells how many headers are open. After "/a/b" it is four spaces, so two
    // END lines follow, the first indented by two and the second by none.
    while (!indent.isEmpty()) {
        indent.chop(2);
        out += indent + QLatin1String("END\n");
    }
}

const QString& KSLCache::getObjectName(const QString& path) const
{
    const Node* object = m_objects->find(path);
    return object ? m_objects->nameText(object) : m_emptyText;
}

const QString& KSLCache::getObjectType(const QString& path) const
{
    const Node* object = m_objects->find(path);
    return object ? m_objects->typeText(object) : m_emptyText;
}

namespace {

void appendPaths(KSLObjectStore::Nodes objects, std::vector<QString>& out)
{
    out.reserve(out.size() + objects.size());
    for (const Node* object : objects)
        out.push_back(pathText(object));
}

} // namespace

// The root is in no category: it belongs to the cache, not to the engine's model.
void KSLCache::getObjectPathsByCategory(const QString& category, std::vector<QString>& out) const
{
    out.clear();
    const auto it = m_typesByCategory.find(category);
    if (it == m_typesByCategory.end())
        return;
    std::vector<const Node*> objects;
    for (const QString& type : it->second) {
        const KSLObjectStore::Nodes ofType = m_objects->objectsOfType(type);
        // insert() returns the start of the new run, which stays valid even if the vector had to
        // grow; begin() and end() are taken afresh below for the same reason.
        const auto middle = objects.insert(objects.end(), ofType.begin(), ofType.end());
        // Keeps the whole list in path order and needs both halves sorted by pathLess already, so
        // objectsOfType() must deliver path order. With /a, /c gathered and /b added, the merge
        // gives /a, /b, /c.
        std::inplace_merge(objects.begin(), middle, objects.end(), KSLObjectStore::pathLess);
    }
    out.reserve(objects.size());
    for (const Node* object : objects) {
        if (object != m_objects->root())
            out.push_back(pathText(object));
    }
}

void KSLCache::getObjectPathsByType(const QString& type, std::vector<QString>& out) const
{
    out.clear();
    appendPaths(m_objects->objectsOfType(type), out);
}

void KSLCache::getObjectPathsByName(const QString& name, std::vector<QString>& out) const
{
    m_objects->forEachObjectInPathOrder([&](const Node* object) {
        // The argument may be a bare name or a full path, and either matches. The walk visits the
        // whole tree, so the cost grows with the number of objects.
        if (m_objects->name(object) == name || KSLObjectStore::path(object) == name)
            out.push_back(pathText(object));
    });
}

namespace {

// The children of the object that pass the filter, in path order, as the projection gives them.
template <typename Filter, typename Projection>
void collectChildren(const KSLObjectStore& objects, const Node* object, Filter passes, Projection project,
                     std::vector<QString>& out)
{
    // Cleared before the null check, so callers can pass the result of find() straight in and an
    // unknown path gives an empty list instead of old entries.
    out.clear();
    if (!object)
        return;
    for (const Node* child : objects.children(object)) {
        if (passes(child))
            out.push_back(project(child));
    }
}

} // namespace

void KSLCache::getChildObjectPaths(const QString& path, std::vector<QString>& out) const
{
    const Node* object = m_objects->find(path);
    // Reserving here still helps although collectChildren() clears the list first, since clearing
    // a vector keeps its capacity.
    if (object)
        out.reserve(m_objects->children(object).size());
    collectChildren(*m_objects, object, [](const Node*) { return true; }, pathText, out);
}

bool KSLCache::hasChildObjects(const QString& path) const
{
    const Node* object = m_objects->find(path);
    return object && m_objects->hasChildren(object);
}

// The flag tells whether the child has children of its own. The view does not own its text, so a
// visitor that keeps the path has to copy it.
void KSLCache::forEachChildObject(const QString& path, const std::function<void(QStringView, bool)>& visit) const
{
    const Node* object = m_objects->find(path);
    if (!object)
        return;
    for (const Node* child : m_objects->children(object))
        visit(KSLObjectStore::path(child), m_objects->hasChildren(child));
}

void KSLCache::getChildObjectPathsByType(const QString& path, const QString& type,
                                         std::vector<QString>& out) const
{
    collectChildren(*m_objects, m_objects->find(path),
                    [&](const Node* child) { return m_objects->typeText(child) == type; }, pathText, out);
}

void KSLCache::getChildObjectPathsByName(const QString& path, const QString& name,
                                         std::vector<QString>& out) const
{
    collectChildren(*m_objects, m_objects->find(path),
                    [&](const Node* child) { return m_objects->name(child) == name; }, pathText, out);
}

// Uses the same filter and order as getChildObjectPathsByType(), so on an unchanged cache the two
// results match index by index.
void KSLCache::getChildObjectNamesByType(const QString& path, const QString& type,
                                         std::vector<QString>& out) const
{
    collectChildren(*m_objects, m_objects->find(path),
                    [&](const Node* child) { return m_objects->typeText(child) == type; },
                    [&](const Node* child) { return m_objects->nameText(child); }, out);
}

const QString& KSLCache::getParamValue(const QString& path, const QString& parameter) const
{
    const Node* object = m_objects->find(path);
    const KSLObjectStore::Param* found = object ? m_objects->findParameter(object, parameter) : nullptr;
    // A missing object or parameter reads the same as one whose value is empty; isParamInObject()
    // tells the two cases apart.
    return found ? m_objects->valueText(object, *found) : m_emptyText;
}

void KSLCache::getParameters(const QString& path, ParamStatus filter, ParamMap& out) const
{
    out.clear();
    const Node* object = m_objects->find(path);
    if (!object)
        return;
    for (const KSLObjectStore::Param& parameter : object->params) {
        const ParamStatus status = KSLObjectStore::status(parameter);
        // Both fields of the filter are bit masks and both must share a bit with the status, so a
        // zero in either lets nothing through. With setState 3 and kind 1, a parameter with
        // setState 2 and kind 1 passes. The end hint affects only speed: it pays off when the
        // parameters come in name order.
        if ((status.setState & filter.setState) && (status.kind & filter.kind))
            out.emplace_hint(out.end(), m_objects->parameterName(parameter), KSLObjectStore::value(parameter).toString());
    }
}

// The store keeps the answer once asked: an update of one object costs the
// next answer a copy, not a walk of every object.
void KSLCache::getParamForAllObjects(const QString& parameter, std::map<QString, QString>& out) const
{
    out = m_objects->valuesOfHolders(parameter);
}

bool KSLCache::isObjectInCategory(const QString& path, const QString& category) const
{
    const Node* object = m_objects->find(path);
    // The root is left out here as in getObjectPathsByCategory(); the two have to agree on that.
    return object && object != m_objects->root() && isTypeInCategory(m_objects->typeText(object), category);
}
