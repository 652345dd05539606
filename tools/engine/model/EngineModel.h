#pragma once

#include "EngineTree.h"
#include "ModelFile.h"

#include <QString>
#include <QStringList>

#include <map>
#include <set>

namespace zel::engine {

struct KslStatement;

// The engine's state: the object tree, the type catalogue and the actions it
// has been asked to perform. Applies KSL command texts.
class EngineModel
{
public:
    explicit EngineModel(ModelDefinition definition = ModelDefinition());

    // Applies one command text; returns the errors (empty when all went well).
    // What could be read is applied even when other lines fail.
    QStringList applyKsl(const QString& text);
    // What a block header and a parameter line of a command text do.
    EngineObject* addObject(EngineObject* parent, const QString& type, const QString& name);
    void setParameter(EngineObject* object, const QString& name, const QString& value);

    EngineTree& tree() { return m_tree; }
    const EngineTree& tree() const { return m_tree; }
    const ModelDefinition& definition() const { return m_definition; }
    // Every action other than "delete", as ">verb arguments", in arrival order.
    const QStringList& actions() const { return m_actions; }

private:
    // The open blocks are kept by path: an action may delete an open object.
    void applyStatement(const KslStatement& s, std::vector<QString>& openPaths, QStringList& errors);
    EngineObject* openBlock(const QString& path, int line, QStringList& errors);
    void applyAction(const KslStatement& s, QStringList& errors);
    void deletePath(const QString& path, int line, QStringList& errors);
    void writeHardcopy(int line, QStringList& errors);
    void copyObject(const QString& arguments, int line, QStringList& errors);
    void readSession(const QString& arguments, int line, QStringList& errors);
    void copySubtree(const EngineObject* source, EngineObject* target);
    void closeReplaceBlock(const QString& path);

    // What a "&replace" block wrote so far; on its END the rest of the object goes.
    struct ReplaceBlock
    {
        std::set<QString> parameters;
        std::set<QString> children; // paths
    };

    ModelDefinition m_definition;
    EngineTree m_tree;
    QStringList m_actions;
    std::map<QString, ReplaceBlock> m_replaceBlocks; // by object path, while open
    int m_sessionDepth = 0; // sessions being read by ">readsession"
};

} // namespace zel::engine
