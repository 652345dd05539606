#include "UpdateTextWriter.h"

#include "EngineTree.h"

#include <QSet>

#include <algorithm>

namespace zel::engine {

namespace {

void addSection(QString& out, const QString& name, const QString& body)
{
    if (body.isEmpty())
        return;
    out += QLatin1String("\n[") + name + QLatin1Char(']') + body;
}

} // namespace

QString UpdateTextWriter::objectLine(const EngineObject& object)
{
    return object.type + QLatin1Char(':') + (object.isSingleton() ? QString() : object.name);
}

QString UpdateTextWriter::fullState(const EngineTree& tree)
{
    QString out = QString::number(tree.lastId()) + QLatin1String("\n[RESET]");
    QString state;
    writeParams(*tree.root(), -1, state);
    writeObjects(*tree.root(), -1, state);
    addSection(out, QStringLiteral("STATE"), state);
    return out;
}

QString UpdateTextWriter::changesSince(const EngineTree& tree, int since)
{
    if (since <= 0 || since > tree.lastId())
        return fullState(tree);
    QString out = QString::number(tree.lastId());
    if (since == tree.lastId())
        return out;
    QString body;
    writeDeletions(tree, since, true, body);
    addSection(out, QStringLiteral("DEL OBJS"), body);
    body.clear();
    writeDeletions(tree, since, false, body);
    addSection(out, QStringLiteral("DEL PARAMS"), body);
    body.clear();
    writeParams(*tree.root(), since, body);
    writeObjects(*tree.root(), since, body);
    addSection(out, QStringLiteral("STATE"), body);
    return out;
}

// Every line is preceded by "\n", so no section ends with an empty line.
void UpdateTextWriter::writeParams(const EngineObject& object, int since, QString& out)
{
    for (const auto& [name, param] : object.params) {
        if (param.stamp <= since)
            continue;
        out += QLatin1Char('\n') + name + QLatin1Char('=') + QLatin1Char(param.set ? 'S' : 'N')
               + QLatin1Char(param.external ? 'X' : 'I') + QLatin1Char(';') + param.value;
    }
}

void UpdateTextWriter::writeObjects(const EngineObject& object, int since, QString& out)
{
    for (const auto& entry : object.children) {
        const EngineObject& child = *entry.second;
        if (child.subtreeStamp <= since)
            continue;
        out += QLatin1Char('\n') + objectLine(child);
        writeParams(child, child.stamp > since ? -1 : since, out);
        writeObjects(child, child.stamp > since ? -1 : since, out);
        out += QLatin1String("\nEND");
    }
}

void UpdateTextWriter::writeDeletions(const EngineTree& tree, int since, bool objects, QString& out)
{
    const auto& log = tree.deletions();
    auto it = std::upper_bound(log.begin(), log.end(), since,
                               [](int id, const EngineTree::Deletion& d) { return id < d.id; });
    QSet<QString> written;
    for (; it != log.end(); ++it) {
        if (it->object != objects || written.contains(it->path))
            continue;
        written.insert(it->path);
        out += QLatin1Char('\n') + it->path;
    }
}

} // namespace zel::engine
