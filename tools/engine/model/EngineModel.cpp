#include "EngineModel.h"

#include "KslCommandParser.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>

#include <utility>

namespace zel::engine {

EngineModel::EngineModel(ModelDefinition definition)
    : m_definition(std::move(definition))
{
}

QStringList EngineModel::applyKsl(const QString& text)
{
    KslCommandParser::Result parsed = KslCommandParser::parse(text);
    QStringList errors = parsed.errors;
    std::vector<QString> openPaths{m_tree.root()->path};
    m_replaceBlocks.clear();
    for (const KslStatement& s : parsed.statements)
        applyStatement(s, openPaths, errors);
    if (openPaths.size() > 1)
        errors << QStringLiteral("%1 block(s) not closed with END").arg(openPaths.size() - 1);
    return errors;
}

void EngineModel::applyStatement(const KslStatement& s, std::vector<QString>& openPaths, QStringList& errors)
{
    switch (s.kind) {
    case KslStatement::Kind::Object: {
        // Inside a deleted block the block's path stays open, so that its END still matches.
        EngineObject* parent = openBlock(openPaths.back(), s.line, errors);
        openPaths.push_back(parent ? addObject(parent, s.first, s.second)->path : openPaths.back());
        if (parent) {
            const auto enclosing = m_replaceBlocks.find(parent->path);
            if (enclosing != m_replaceBlocks.end())
                enclosing->second.children.insert(openPaths.back());
            if (s.replace)
                m_replaceBlocks[openPaths.back()] = ReplaceBlock();
        }
        break;
    }
    case KslStatement::Kind::Parameter:
        if (EngineObject* object = openBlock(openPaths.back(), s.line, errors)) {
            setParameter(object, s.first, s.second);
            const auto replacing = m_replaceBlocks.find(object->path);
            if (replacing != m_replaceBlocks.end())
                replacing->second.parameters.insert(s.first);
        }
        break;
    case KslStatement::Kind::End:
        if (openPaths.size() > 1) {
            closeReplaceBlock(openPaths.back());
            openPaths.pop_back();
        } else
            errors << QStringLiteral("line %1: END without an open block").arg(s.line);
        break;
    case KslStatement::Kind::Action:
        applyAction(s, errors);
        break;
    case KslStatement::Kind::Script:
        m_actions << s.first; // recorded and acknowledged; the stand-in runs no script
        break;
    }
}

// The object of the open block; null, with an error for the line, when an
// earlier line of the command deleted it.
EngineObject* EngineModel::openBlock(const QString& path, int line, QStringList& errors)
{
    if (path.isEmpty())
        return m_tree.root();
    EngineObject* object = m_tree.find(path);
    if (!object)
        errors << QStringLiteral("line %1: the open object \"%2\" has been deleted").arg(line).arg(path);
    return object;
}

// Set and external unless the type catalogue lists the parameter as internal.
void EngineModel::setParameter(EngineObject* object, const QString& name, const QString& value)
{
    const ParamTemplate* t = m_definition.findTemplate(object->path, name);
    if (!t)
        t = m_definition.findTemplate(object->type, name);
    m_tree.setParam(object, name, value, true, t ? t->external : true);
}

// A new object takes the catalogue's parameters of its type and of its path.
EngineObject* EngineModel::addObject(EngineObject* parent, const QString& type, const QString& name)
{
    bool made = false;
    EngineObject* object = m_tree.ensureChild(parent, type, name, &made);
    if (!made)
        return object;
    for (const QString& key : {type, object->path}) {
        const auto it = m_definition.catalogue.find(key);
        if (it == m_definition.catalogue.end())
            continue;
        for (const ParamTemplate& t : it->second)
            m_tree.setParam(object, t.name, t.value, t.set, t.external);
    }
    return object;
}

// The end of a "&replace" block: the children it did not name and the set
// external parameters it did not write are deleted (and with them an object
// left empty, as for any deletion).
void EngineModel::closeReplaceBlock(const QString& path)
{
    const auto block = m_replaceBlocks.find(path);
    if (block == m_replaceBlocks.end())
        return;
    const ReplaceBlock written = block->second;
    m_replaceBlocks.erase(block);
    const EngineObject* object = m_tree.find(path);
    if (!object)
        return;
    QStringList children;
    for (const auto& [childPath, child] : object->children)
        if (!written.children.count(childPath))
            children << childPath;
    QStringList parameters;
    for (const auto& [name, parameter] : object->params)
        if (parameter.set && parameter.external && !written.parameters.count(name))
            parameters << name;
    for (const QString& child : children)
        m_tree.deleteObject(child);
    for (const QString& name : parameters)
        m_tree.deleteParam(path, name);
}

void EngineModel::applyAction(const KslStatement& s, QStringList& errors)
{
    if (s.first != QLatin1String("delete")) {
        m_actions << QLatin1Char('>') + s.first + (s.second.isEmpty() ? QString() : QLatin1Char(' ') + s.second);
        // A host parameter left without bound parameters goes with its INPUT FIELD.
        if (s.first == QLatin1String("deleteQXParam") && !s.second.trimmed().isEmpty())
            deletePath(QStringLiteral("/PARAMETERIZATION/INPUT FIELD:") + s.second.trimmed(), s.line, errors);
        if (s.first == QLatin1String("print"))
            writeHardcopy(s.line, errors);
        if (s.first == QLatin1String("copy"))
            copyObject(s.second, s.line, errors);
        if (s.first == QLatin1String("readsession"))
            readSession(s.second, s.line, errors);
        return;
    }
    for (const QString& item : s.second.split(QLatin1Char(','), Qt::SkipEmptyParts))
        deletePath(item.trimmed(), s.line, errors);
}

// The engine has no viewer: ">print" writes a small grey placeholder picture
// (a binary PPM, whatever the extension) at "/HARDCOPY"'s file name, when set.
// A relative name is taken in the object's "Working Directory"; without one,
// in the engine's current directory.
void EngineModel::writeHardcopy(int line, QStringList& errors)
{
    const EngineObject* hardcopy = m_tree.find(QStringLiteral("/HARDCOPY"));
    const auto parameter = [hardcopy](const QString& name) {
        if (!hardcopy)
            return QString();
        const auto found = hardcopy->params.find(name);
        return found == hardcopy->params.end() ? QString() : found->second.value.trimmed();
    };
    QString fileName = parameter(QStringLiteral("Hardcopy Filename"));
    if (fileName.isEmpty())
        return; // an action like any other
    const QString directory = parameter(QStringLiteral("Working Directory"));
    if (!directory.isEmpty())
        fileName = QDir(directory).filePath(fileName); // an absolute name stays as it is
    constexpr int c_side = 8;
    QByteArray picture = QByteArrayLiteral("P6\n8 8\n255\n");
    picture.append(QByteArray(c_side * c_side * 3, char(0x80)));
    QFile file(fileName);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(picture) != picture.size())
        errors << QStringLiteral("line %1: cannot write the picture \"%2\"").arg(line).arg(fileName);
}

// "filename=FILE": the session file's KSL is applied as if it had been sent,
// its errors named after the file. A session may read another one, up to a
// few levels deep: one that reads itself must not recurse for ever.
void EngineModel::readSession(const QString& arguments, int line, QStringList& errors)
{
    constexpr int c_maxSessionDepth = 8;
    static const QRegularExpression form(QStringLiteral("^\\s*filename\\s*=(.*)$"));
    const QRegularExpressionMatch match = form.match(arguments);
    const QString fileName = match.hasMatch() ? match.captured(1).trimmed() : QString();
    QFile file(fileName);
    if (fileName.isEmpty() || !file.open(QIODevice::ReadOnly)) {
        errors << QStringLiteral("line %1: cannot read the session \"%2\"").arg(line).arg(arguments.trimmed());
        return;
    }
    if (m_sessionDepth >= c_maxSessionDepth) {
        errors << QStringLiteral("line %1: sessions nested too deep at \"%2\"").arg(line).arg(fileName);
        return;
    }
    const QString text = QString::fromUtf8(file.readAll());
    // The session's blocks are its own: the command's open blocks wait for it.
    const std::map<QString, ReplaceBlock> enclosingBlocks = std::exchange(m_replaceBlocks, {});
    ++m_sessionDepth;
    const QStringList sessionErrors = applyKsl(text);
    --m_sessionDepth;
    m_replaceBlocks = enclosingBlocks;
    for (const QString& error : sessionErrors)
        errors << QStringLiteral("session %1: %2").arg(fileName, error);
}

// A path names an object, or else a parameter: object path, "/", name.
void EngineModel::deletePath(const QString& raw, int line, QStringList& errors)
{
    const QString path = EngineTree::normalizePath(raw);
    if (path.isEmpty()) {
        errors << QStringLiteral("line %1: cannot delete \"%2\"").arg(line).arg(raw);
        return;
    }
    // Nothing at the path is not an error: the library may delete what was never set.
    if (m_tree.deleteObject(path))
        return;
    const int slash = path.lastIndexOf(QLatin1Char('/'));
    m_tree.deleteParam(path.left(slash), path.mid(slash + 1));
}

// "from=SOURCE, to=TARGET": a new object at TARGET (under an existing parent)
// with SOURCE's parameters and descendants.
void EngineModel::copyObject(const QString& arguments, int line, QStringList& errors)
{
    static const QRegularExpression form(QStringLiteral("^\\s*from\\s*=\\s*(.+?)\\s*,\\s*to\\s*=\\s*(.+?)\\s*$"));
    const QRegularExpressionMatch match = form.match(arguments);
    const QString sourcePath = match.hasMatch() ? EngineTree::normalizePath(match.captured(1)) : QString();
    const QString targetPath = match.hasMatch() ? EngineTree::normalizePath(match.captured(2)) : QString();
    const EngineObject* source = sourcePath.isEmpty() ? nullptr : m_tree.find(sourcePath);
    const int slash = targetPath.lastIndexOf(QLatin1Char('/'));
    const QString parentPath = targetPath.left(slash);
    EngineObject* parent = parentPath.isEmpty() ? m_tree.root() : m_tree.find(parentPath);
    const QString last = targetPath.mid(slash + 1);
    const int colon = last.indexOf(QLatin1Char(':'));
    const QString type = colon < 0 ? last : last.left(colon);
    const bool insideSource = targetPath.startsWith(sourcePath + QLatin1Char('/'));
    if (!source || targetPath.isEmpty() || !parent || type.isEmpty() || m_tree.find(targetPath) || insideSource) {
        errors << QStringLiteral("line %1: cannot copy \"%2\"").arg(line).arg(arguments.trimmed());
        return;
    }
    copySubtree(source, m_tree.ensureChild(parent, type, colon < 0 ? QString() : last.mid(colon + 1)));
}

void EngineModel::copySubtree(const EngineObject* source, EngineObject* target)
{
    for (const auto& [name, parameter] : source->params)
        m_tree.setParam(target, name, parameter.value, parameter.set, parameter.external);
    for (const auto& [path, child] : source->children)
        copySubtree(child.get(), m_tree.ensureChild(target, child->type, child->name));
}

} // namespace zel::engine
