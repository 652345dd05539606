#include "DemoObjectRenamer.h"

#include "DemoReferenceRewriter.h"

#include <zel/EngineInterface.h>
#include <zel/KSLValueRefusal.h>
#include <zel/NameTypeDialog.h>
#include <zel/QUserMsg.h>

#include <QApplication>
#include <QMessageBox>

#include <optional>

namespace {

const QString c_localRanges = QStringLiteral("Local Variable Ranges");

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

// Writes the values a rename changes, from the model and the engine's cache,
// and stops at the first value it cannot rewrite.
class CommandWriter
{
public:
    CommandWriter(EngineInterface* engine, const zel::TreeAndLeafReadModel& model, const zel::KSLPath& before,
                  const zel::KSLPath& after, DemoObjectRenamer::Command& command)
        : m_engine(engine)
        , m_model(model)
        , m_before(before)
        , m_variable(isVariable(engine, before))
        , m_references(before, after, m_variable)
        , m_command(command)
    {
    }

    // The values of the renamed object and its descendants that name it,
    // written at their new paths.
    bool appendRenamed(const zel::KSLPath& path, const zel::KSLPath& renamed);
    // The values of every other object below parent that name it.
    bool appendReferences(const zel::KSLPath& parent);

private:
    static bool isVariable(EngineInterface* engine, const zel::KSLPath& path)
    {
        return engine->getTypesByCategory(QStringLiteral("variable")).count(textOf(path.getLastType())) > 0;
    }

    bool appendChangedParameters(QString& out, const zel::KSLPath& path, int depth);
    void appendBlock(const zel::KSLPath& at, const QString& lines);

    EngineInterface* m_engine;
    const zel::TreeAndLeafReadModel& m_model;
    const zel::KSLPath& m_before;
    const bool m_variable;
    const DemoReferenceRewriter m_references;
    DemoObjectRenamer::Command& m_command;
};

// The object's parameters whose values the rename changes, renamed; false
// when a value cannot be rewritten.
bool CommandWriter::appendChangedParameters(QString& out, const zel::KSLPath& path, int depth)
{
    const QString pathText = textOf(path.getFullPath());
    ParamMap parameters = m_engine->getObjectParamsByPath(pathText, EngineInterface::Cache);
    if (m_variable) {
        // The engine keeps local ranges as an internal parameter.
        const QString ranges = m_engine->getObjectParamValueByPath(pathText, c_localRanges);
        if (!ranges.isEmpty())
            parameters.emplace(c_localRanges, ranges);
    }
    for (const auto& [name, value] : parameters) {
        const std::optional<QString> renamed = m_references.renamedValue(path, name, value);
        if (!renamed) {
            m_command.stoppedBy = path;
            m_command.stoppingParameter = name;
            return false;
        }
        if (*renamed != value)
            out += parameterLine(depth, name, *renamed);
    }
    return true;
}

void CommandWriter::appendBlock(const zel::KSLPath& at, const QString& lines)
{
    if (lines.isEmpty())
        return;
    appendUnderParents(m_command.text, at, [&](int depth) {
        m_command.text += indent(depth) + blockHeader(at.getLastType(), at.getLastName()) + QLatin1Char('\n') + lines
                          + indent(depth) + QStringLiteral("END\n");
    });
}

bool CommandWriter::appendRenamed(const zel::KSLPath& path, const zel::KSLPath& renamed)
{
    QString lines;
    if (!appendChangedParameters(lines, path, int(renamed.size())))
        return false;
    appendBlock(renamed, lines);
    zel::TreeAndLeafReadModel::PathVector children;
    m_model.getChildObjectPaths(path, children);
    for (const zel::KSLPath& child : children) {
        zel::KSLPath renamedChild = renamed;
        renamedChild.push_back(child.getLastType(), child.getLastName());
        if (!appendRenamed(child, renamedChild))
            return false;
    }
    return true;
}

bool CommandWriter::appendReferences(const zel::KSLPath& parent)
{
    zel::TreeAndLeafReadModel::PathVector children;
    m_model.getChildObjectPaths(parent, children);
    for (const zel::KSLPath& child : children) {
        if (child == m_before)
            continue; // its values go with its copy
        QString lines;
        if (!appendChangedParameters(lines, child, int(child.size())))
            return false;
        appendBlock(child, lines);
        if (!appendReferences(child))
            return false;
    }
    return true;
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
    // A singleton has no name to change.
    if (path.isRoot() || path.isSingleton()
        || NameTypeDialog::refuseTypeName(newName, textOf(path.getLastType()), QApplication::activeWindow()))
        return;
    // The copy names both paths in one list, the delete the old one: each is one item, or nothing is sent.
    zel::KSLPath renamed = path.getParentObject();
    renamed.push_back(path.getLastType(), newName.trimmed().toStdString());
    if (zel::refuseKSL(zel::makeKSLList({textOf(path.getFullPath())}, QStringLiteral("renamed path")),
                       zel::makeKSLList({textOf(renamed.getFullPath())}, QStringLiteral("path of the renamed object"))))
        return;
    const Command command = renameCommand(path, newName);
    if (!command.stoppedBy.isRoot()) {
        QMessageBox::critical(QApplication::activeWindow(), zel::QUserMsg("Rename"),
                              zel::QUserMsg("'%1' cannot be renamed to '%2': the %3 of %4 names it where the new "
                                            "name cannot be written.")
                                  .arg(path.getLastName())
                                  .arg(newName.trimmed().toStdString())
                                  .arg(command.stoppingParameter.toStdString())
                                  .arg(command.stoppedBy.getFullPath()));
        return;
    }
    if (command.text.isEmpty())
        return;
    m_engine->sendKSL(command.text);
    if (m_sent)
        m_sent(path, renamed);
}

// The engine's own copy makes the object again under its new name, with
// every parameter (internal ones and those not set, as they are) and every
// descendant; the values that name it are rewritten between the copy and the
// delete, so the engine never holds a value that names a missing object.
DemoObjectRenamer::Command DemoObjectRenamer::renameCommand(const zel::KSLPath& path, const QString& newName) const
{
    Command command;
    const QString name = newName.trimmed();
    // A singleton has no name to change, and an object named as its type
    // would become that type's singleton.
    if (path.isRoot() || path.isSingleton() || name.isEmpty() || !m_model->hasObject(path))
        return command;
    zel::KSLPath renamed = path.getParentObject();
    renamed.push_back(path.getLastType(), name.toStdString());
    if (renamed.isSingleton())
        return command;
    command.text = QStringLiteral(">copy from=") + textOf(path.getFullPath()) + QStringLiteral(", to=")
                   + textOf(renamed.getFullPath()) + QLatin1Char('\n');
    CommandWriter writer(m_engine, *m_model, path, renamed, command);
    if (!writer.appendRenamed(path, renamed) || !writer.appendReferences(zel::KSLPath())) {
        command.text.clear();
        return command;
    }
    command.text += QStringLiteral("> delete ") + textOf(path.getFullPath()) + QLatin1Char('\n');
    return command;
}
