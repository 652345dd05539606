#include "DemoObjectRenamer.h"

#include <zel/EngineInterface.h>

namespace {

QString textOf(const std::string& utf8)
{
    return QString::fromStdString(utf8);
}

// A block header as the KSL text writes it: "TYPE:name", a singleton "TYPE:".
QString blockHeader(const std::string& type, const std::string& name)
{
    return textOf(type) + QLatin1Char(':') + (name == type ? QString() : textOf(name));
}

QString indent(int depth)
{
    return QString(2 * depth, QLatin1Char(' '));
}

} // namespace

DemoObjectRenamer::DemoObjectRenamer(EngineInterface* engine, zel::refcnt_ptr<const zel::TreeAndLeafReadModel> model,
                                     Sent sent)
    : m_engine(engine)
    , m_model(std::move(model))
    , m_sent(std::move(sent))
{
}

void DemoObjectRenamer::rename(const zel::KSLPath& path, const QString& newName)
{
    const QString command = renameCommand(path, newName);
    if (command.isEmpty())
        return;
    m_engine->sendKSL(command);
    if (!m_sent)
        return;
    zel::KSLPath renamed = path.getParentObject();
    renamed.push_back(path.getLastType(), newName.trimmed().toStdString());
    m_sent(path, renamed);
}

QString DemoObjectRenamer::renameCommand(const zel::KSLPath& path, const QString& newName) const
{
    const QString name = newName.trimmed();
    if (path.isRoot() || name.isEmpty() || !m_model->hasObject(path))
        return QString();
    QString text;
    const int depth = int(path.size()) - 1;
    for (int k = 0; k < depth; ++k)
        text += indent(k) + blockHeader(path.getType(std::size_t(k)), path.getName(std::size_t(k))) + QLatin1Char('\n');
    appendObject(text, path, textOf(path.getLastType()) + QLatin1Char(':') + name, depth);
    for (int k = depth; k-- > 0;)
        text += indent(k) + QStringLiteral("END\n");
    return text + QStringLiteral("> delete ") + textOf(path.getFullPath()) + QLatin1Char('\n');
}

void DemoObjectRenamer::appendObject(QString& out, const zel::KSLPath& path, const QString& header, int depth) const
{
    out += indent(depth) + header + QLatin1Char('\n');
    const ParamMap parameters = m_engine->getObjectParamsByPath(textOf(path.getFullPath()), EngineInterface::Cache);
    for (const auto& [name, value] : parameters)
        out += indent(depth + 1) + name + QStringLiteral(" = ") + value + QLatin1Char('\n');
    zel::TreeAndLeafReadModel::PathVector children;
    m_model->getChildObjectPaths(path, children);
    for (const zel::KSLPath& child : children)
        appendObject(out, child, blockHeader(child.getLastType(), child.getLastName()), depth + 1);
    out += indent(depth) + QStringLiteral("END\n");
}
