#include "DemoObjectRenamer.h"

#include <zel/EngineInterface.h>

namespace {

// The type whose objects other values name with an axis letter appended.
const char* const c_frameType = "COORDINATE FRAME";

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

QString parameterLine(int depth, const QString& name, const QString& value)
{
    return indent(depth) + name + QStringLiteral(" = ") + value + QLatin1Char('\n');
}

// Opens the blocks of the path's parents, lets body write at the path's depth,
// and closes them again.
template<class Body>
void appendUnderParents(QString& out, const zel::KSLPath& path, Body body)
{
    const int depth = int(path.size()) - 1;
    for (int k = 0; k < depth; ++k)
        out += indent(k) + blockHeader(path.getType(std::size_t(k)), path.getName(std::size_t(k))) + QLatin1Char('\n');
    body(depth);
    for (int k = depth; k-- > 0;)
        out += indent(k) + QStringLiteral("END\n");
}

// The axis editor reads any letter case.
bool isAxisLetter(QChar letter)
{
    const QChar upper = letter.toUpper();
    return upper == QLatin1Char('X') || upper == QLatin1Char('Y') || upper == QLatin1Char('Z');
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

// The references are rewritten between the new object's block and the delete,
// so the engine never holds a value that names a missing object.
QString DemoObjectRenamer::renameCommand(const zel::KSLPath& path, const QString& newName) const
{
    const QString name = newName.trimmed();
    if (path.isRoot() || name.isEmpty() || !m_model->hasObject(path))
        return QString();
    zel::KSLPath renamed = path.getParentObject();
    renamed.push_back(path.getLastType(), name.toStdString());
    QString text;
    appendUnderParents(text, path, [&](int depth) {
        appendObject(text, path, textOf(path.getLastType()) + QLatin1Char(':') + name, depth, path, renamed);
    });
    appendReferences(text, zel::KSLPath(), path, renamed);
    return text + QStringLiteral("> delete ") + textOf(path.getFullPath()) + QLatin1Char('\n');
}

QString DemoObjectRenamer::renamedValue(const QString& value, const zel::KSLPath& before, const zel::KSLPath& after)
{
    const QString from = textOf(before.getFullPath());
    if (value == from || value.startsWith(from + QLatin1Char('/')))
        return textOf(after.getFullPath()) + value.mid(from.size());
    if (before.getLastType() != c_frameType)
        return value;
    const QString frame = textOf(before.getLastName());
    if (value.size() == frame.size() + 2 && value.startsWith(frame) && value.at(frame.size()) == QLatin1Char('_')
        && isAxisLetter(value.back()))
        return textOf(after.getLastName()) + value.right(2);
    return value;
}

void DemoObjectRenamer::appendObject(QString& out, const zel::KSLPath& path, const QString& header, int depth,
                                     const zel::KSLPath& before, const zel::KSLPath& after) const
{
    out += indent(depth) + header + QLatin1Char('\n');
    const ParamMap parameters = m_engine->getObjectParamsByPath(textOf(path.getFullPath()), EngineInterface::Cache);
    for (const auto& [name, value] : parameters)
        out += parameterLine(depth + 1, name, renamedValue(value, before, after));
    zel::TreeAndLeafReadModel::PathVector children;
    m_model->getChildObjectPaths(path, children);
    for (const zel::KSLPath& child : children)
        appendObject(out, child, blockHeader(child.getLastType(), child.getLastName()), depth + 1, before, after);
    out += indent(depth) + QStringLiteral("END\n");
}

// Every object below parent outside the renamed one, with just the values
// that name the renamed object.
void DemoObjectRenamer::appendReferences(QString& out, const zel::KSLPath& parent, const zel::KSLPath& before,
                                         const zel::KSLPath& after) const
{
    zel::TreeAndLeafReadModel::PathVector children;
    m_model->getChildObjectPaths(parent, children);
    for (const zel::KSLPath& child : children) {
        if (child == before)
            continue; // written whole under its new name
        QString lines;
        const ParamMap parameters =
            m_engine->getObjectParamsByPath(textOf(child.getFullPath()), EngineInterface::Cache);
        for (const auto& [name, value] : parameters) {
            const QString renamed = renamedValue(value, before, after);
            if (renamed != value)
                lines += parameterLine(int(child.size()), name, renamed);
        }
        if (!lines.isEmpty()) {
            appendUnderParents(out, child, [&](int depth) {
                out += indent(depth) + blockHeader(child.getLastType(), child.getLastName()) + QLatin1Char('\n')
                       + lines + indent(depth) + QStringLiteral("END\n");
            });
        }
        appendReferences(out, child, before, after);
    }
}
