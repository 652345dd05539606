#include <zel/EITreeAndLeafModel.h>

#include <zel/RemoteEngineInterface.h>
#include <zel/StringConversions.h>
#include <zel/TreeModelChange.h>

#include <iterator>

namespace zel {

namespace {

// The engine names its root by the empty path.
QString enginePath(const KSLPath& path)
{
    return path.isRoot() ? QString() : MakeQString(path.getFullPath());
}

// The text from first on as UTF-8, up to a NUL as MakeStdString: ASCII text,
// as names nearly always are, is copied without a conversion.
void tailAsUtf8(QStringView text, qsizetype first, std::string& out)
{
    const qsizetype size = text.size() > first ? text.size() - first : 0;
    out.resize(static_cast<std::size_t>(size));
    const QChar* chars = size > 0 ? text.data() + first : nullptr;
    for (qsizetype i = 0; i < size; ++i) {
        const char16_t c = chars[i].unicode();
        if (c == 0) {
            out.resize(static_cast<std::size_t>(i));
            return;
        }
        if (c >= 0x80) {
            out = MakeStdString(text.mid(first).toString());
            return;
        }
        out[static_cast<std::size_t>(i)] = static_cast<char>(c);
    }
}

} // namespace

refcnt_ptr<EITreeAndLeafModel> EITreeAndLeafModel::create(RemoteEngineInterface* engine)
{
    return refcnt_ptr<EITreeAndLeafModel>(new EITreeAndLeafModel(engine));
}

EITreeAndLeafModel::EITreeAndLeafModel(RemoteEngineInterface* engine)
    : m_engine(engine)
{
    setObjectName(QStringLiteral("EI Tree and leaf model"));
    connect(engine, &RemoteEngineInterface::updateObjectLists, this, &EITreeAndLeafModel::doEIUpdate);
}

void EITreeAndLeafModel::doEIUpdate()
{
    notify(TreeModelChange());
}

bool EITreeAndLeafModel::hasObject(const KSLPath& path) const
{
    return m_engine->doesObjectExist(enginePath(path));
}

// Each child's path is the parent's with the child's last component added:
// only that component is parsed. A resynchronisation asks this of every
// object with children, so it costs no more than that.
void EITreeAndLeafModel::getChildObjectPaths(const KSLPath& path, PathVector& out) const
{
    const QString parent = enginePath(path);
    const std::vector<QString> children = m_engine->getChildObjectPaths(parent);
    out.reserve(out.size() + children.size());
    std::string component;
    for (const QString& child : children) {
        tailAsUtf8(child, parent.size() + 1, component);
        out.emplace_back(path, component);
    }
}

bool EITreeAndLeafModel::hasChildObjects(const KSLPath& path) const
{
    return m_engine->hasChildObjects(enginePath(path));
}

// Each child's component is read from the cache's own path text.
bool EITreeAndLeafModel::getChildObjects(const KSLPath& path, std::vector<ChildObject>& out) const
{
    const QString parent = enginePath(path);
    const qsizetype skip = parent.size() + 1;
    m_engine->forEachChildObject(parent, [&out, skip](QStringView child, bool hasChildren) {
        out.push_back({std::string(), hasChildren});
        tailAsUtf8(child, skip, out.back().component);
    });
    return true;
}

void EITreeAndLeafModel::getChildObjectNamesByType(const KSLPath& path, const std::string& type,
                                                   std::vector<std::string>& out) const
{
    for (const QString& name : m_engine->getObjectsByTypeAndPath(MakeQString(type), enginePath(path)))
        out.push_back(MakeStdString(name));
}

void EITreeAndLeafModel::getChildObjectPathsByType(const KSLPath& path, const std::string& type,
                                                   PathVector& out) const
{
    for (const QString& name : m_engine->getObjectsByTypeAndPath(MakeQString(type), enginePath(path))) {
        out.push_back(path);
        out.back().push_back(type, MakeStdString(name));
    }
}

// The engine API's single-value query answers internal parameters too, so the
// external ones are read as a map.
bool EITreeAndLeafModel::hasParameter(const KSLPath& objectPath, const std::string& name) const
{
    const ParamMap external = m_engine->getObjectParamsByPath(enginePath(objectPath), EngineInterface::Cache);
    const auto found = external.find(MakeQString(name));
    return found != external.end() && !found->second.isEmpty();
}

std::string EITreeAndLeafModel::getParameterValue(const KSLPath& objectPath, const std::string& name) const
{
    const QString object = enginePath(objectPath);
    const QString parameter = MakeQString(name);
    QString value = m_engine->getObjectParamValueByPath(object, parameter);
    if (value.isEmpty()) {
        const ParamMap internal = m_engine->getObjectInternalParamsByPath(object, EngineInterface::Cache);
        const auto found = internal.find(parameter);
        if (found != internal.end())
            value = found->second;
    }
    return MakeStdString(value);
}

void EITreeAndLeafModel::getParameterNames(const KSLPath& objectPath, std::vector<std::string>& out) const
{
    for (const auto& [name, value] : m_engine->getObjectParamsByPath(enginePath(objectPath), EngineInterface::Cache)) {
        if (!value.isEmpty())
            out.push_back(MakeStdString(name));
    }
}

// Only paths whose texts parse back into them name their objects: with
// any other, the observers compare everything.
bool EITreeAndLeafModel::getObjectsWithNewChildren(PathVector& out) const
{
    std::vector<QString> texts;
    if (!m_engine->getObjectsWithNewChildren(texts))
        return false;
    PathVector paths;
    paths.reserve(texts.size());
    for (const QString& text : texts) {
        const std::string utf8 = MakeStdString(text);
        paths.emplace_back(utf8);
        if (text.isEmpty() ? !paths.back().isRoot() : paths.back().getFullPath() != utf8)
            return false;
    }
    out.insert(out.end(), std::make_move_iterator(paths.begin()), std::make_move_iterator(paths.end()));
    return true;
}

} // namespace zel
