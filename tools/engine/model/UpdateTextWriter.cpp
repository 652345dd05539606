#include "UpdateTextWriter.h"

#include "EngineTree.h"

#include <QSet>

#include <algorithm>

namespace zel::engine {

namespace {

// Appends a text as UTF-8 without a temporary for the usual ASCII text: a
// full state of a large tree is written field by field.
void append(std::string& out, const QString& text)
{
    const QChar* chars = text.constData();
    const int size = text.size();
    for (int i = 0; i < size; ++i) {
        if (chars[i].unicode() >= 0x80) {
            out += text.mid(i).toUtf8().toStdString();
            return;
        }
        out += static_cast<char>(chars[i].unicode());
    }
}

// Sections are written straight into the answer: a header, then the body's
// lines. A section whose body stays empty is taken out again.
class SectionWriter
{
public:
    SectionWriter(std::string& out, const char* name) : m_out(out), m_before(out.size())
    {
        m_out += "\n[";
        m_out += name;
        m_out += ']';
        m_bodyStart = m_out.size();
    }
    ~SectionWriter()
    {
        if (m_out.size() == m_bodyStart)
            m_out.resize(m_before);
    }
    SectionWriter(const SectionWriter&) = delete;
    SectionWriter& operator=(const SectionWriter&) = delete;

private:
    std::string& m_out;
    std::size_t m_before;
    std::size_t m_bodyStart;
};

// Room for the usual answer: memory reserved and never written costs nothing.
std::string reservedAnswer(const EngineTree& tree)
{
    std::string out;
    out.reserve(tree.objectsByPath().size() * 512 + 64);
    out += std::to_string(tree.lastId());
    return out;
}

} // namespace

QString UpdateTextWriter::objectLine(const EngineObject& object)
{
    return object.type + QLatin1Char(':') + (object.isSingleton() ? QString() : object.name);
}

QString UpdateTextWriter::fullState(const EngineTree& tree)
{
    return QString::fromStdString(fullStateUtf8(tree));
}

QString UpdateTextWriter::changesSince(const EngineTree& tree, int since)
{
    return QString::fromStdString(changesSinceUtf8(tree, since));
}

std::string UpdateTextWriter::fullStateUtf8(const EngineTree& tree)
{
    std::string out = reservedAnswer(tree);
    out += "\n[RESET]";
    {
        SectionWriter state(out, "STATE");
        writeParams(*tree.root(), -1, out);
        writeObjects(*tree.root(), -1, out);
    }
    return out;
}

std::string UpdateTextWriter::changesSinceUtf8(const EngineTree& tree, int since)
{
    if (since <= 0 || since > tree.lastId())
        return fullStateUtf8(tree);
    std::string out = std::to_string(tree.lastId());
    if (since == tree.lastId())
        return out;
    {
        SectionWriter deletedObjects(out, "DEL OBJS");
        writeDeletions(tree, since, true, out);
    }
    {
        SectionWriter deletedParams(out, "DEL PARAMS");
        writeDeletions(tree, since, false, out);
    }
    {
        SectionWriter state(out, "STATE");
        writeParams(*tree.root(), since, out);
        writeObjects(*tree.root(), since, out);
    }
    return out;
}

// Every line is preceded by "\n", so no section ends with an empty line.
void UpdateTextWriter::writeParams(const EngineObject& object, int since, std::string& out)
{
    for (const auto& [name, param] : object.params) {
        if (param.stamp <= since)
            continue;
        out += '\n';
        append(out, name);
        out += '=';
        out += param.set ? 'S' : 'N';
        out += param.external ? 'X' : 'I';
        out += ';';
        append(out, param.value);
    }
}

void UpdateTextWriter::writeObjects(const EngineObject& object, int since, std::string& out)
{
    for (const auto& entry : object.children) {
        const EngineObject& child = *entry.second;
        if (child.subtreeStamp <= since)
            continue;
        out += '\n';
        append(out, child.type);
        out += ':';
        if (!child.isSingleton())
            append(out, child.name);
        writeParams(child, child.stamp > since ? -1 : since, out);
        writeObjects(child, child.stamp > since ? -1 : since, out);
        out += "\nEND";
    }
}

void UpdateTextWriter::writeDeletions(const EngineTree& tree, int since, bool objects, std::string& out)
{
    const auto& log = tree.deletions();
    auto it = std::upper_bound(log.begin(), log.end(), since,
                               [](int id, const EngineTree::Deletion& d) { return id < d.id; });
    QSet<QString> written;
    for (; it != log.end(); ++it) {
        if (it->object != objects || written.contains(it->path))
            continue;
        written.insert(it->path);
        out += '\n';
        append(out, it->path);
    }
}

} // namespace zel::engine
