/*
 * Writes an engine tree as update text: the tree's last id, then sections with what was deleted
 * and what changed after a given id, or the full state. The public functions all lead to
 * writeChanges(); the QString ones decode its UTF-8 result. Stamps decide what is written, and a
 * branch is entered only if its subtreeStamp is newer, so a change shows up only when the tree has
 * raised that stamp on the object and its ancestors below the root.
 */
#include "UpdateTextWriter.h"

#include "EngineTree.h"

#include <QSet>

#include <algorithm>

namespace zel::engine {

namespace {

// The answer as UTF-8, written field by field without a temporary for the
// usual ASCII text: a full state of a large tree is long.
class TextOut
{
public:
    explicit TextOut(std::string& out) : m_out(out) {}
    std::size_t size() const { return m_out.size(); }
    void truncate(std::size_t size) { m_out.resize(size); }
    void put(char c) { m_out += c; }
    void put(const char* text) { m_out += text; }
    void put(const std::string& text) { m_out += text; }
    void put(const QString& text)
    {
        // ASCII text is copied through this buffer in pieces of up to 256 characters, with no
        // allocation for the conversion.
        char ascii[256];
        const QChar* chars = text.constData();
        const auto size = std::size_t(text.size());
        for (std::size_t done = 0; done < size;) {
            const std::size_t piece = std::min(size - done, sizeof ascii);
            for (std::size_t i = 0; i < piece; ++i) {
                const char16_t c = chars[done + i].unicode();
                if (c >= 0x80) {
                    // At the first non-ASCII character the pending ASCII is flushed and the whole
                    // remainder converted at once, which also keeps surrogate pairs together. For
                    // "ab°c", "ab" is appended first, then "°c" as UTF-8.
                    m_out.append(ascii, i);
                    m_out += text.mid(int(done + i)).toUtf8().toStdString();
                    return;
                }
                ascii[i] = static_cast<char>(c);
            }
            m_out.append(ascii, piece);
            done += piece;
        }
    }

private:
    std::string& m_out;
};

// Sections are written straight into the answer: a header, then the body's
// lines. A section whose body stays empty is taken out again.
template<typename Out>
class SectionWriter
{
public:
    // Two sizes are remembered: the one before the header, to cut back to, and the one after it,
    // to tell whether a body was written.
    SectionWriter(Out& out, const char* name) : m_out(out), m_before(out.size())
    {
        m_out.put("\n[");
        m_out.put(name);
        m_out.put(']');
        m_bodyStart = m_out.size();
    }
    // Closing happens on leaving the scope, so a section must be destroyed before the next one
    // starts; truncating removes all text from its header on.
    ~SectionWriter()
    {
        if (m_out.size() == m_bodyStart)
            m_out.truncate(m_before);
    }
    SectionWriter(const SectionWriter&) = delete;
    SectionWriter& operator=(const SectionWriter&) = delete;

private:
    Out& m_out;
    std::size_t m_before;
    std::size_t m_bodyStart;
};

} // namespace

// A singleton gives just its type and the colon, "TYPE:".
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
    // An id of 0 takes the reset branch of writeChanges(), whatever the tree's last id is.
    return changesSinceUtf8(tree, 0);
}

std::string UpdateTextWriter::changesSinceUtf8(const EngineTree& tree, int since)
{
    std::string answer;
    changesSinceUtf8(tree, since, answer);
    return answer;
}

// Room for a usual full state is taken at once: memory reserved and never
// written costs nothing, and an answer that outgrows it just grows.
void UpdateTextWriter::changesSinceUtf8(const EngineTree& tree, int since, std::string& answer)
{
    constexpr std::size_t usualBytesPerObject = 64;
    // Replaces the old contents, so a caller may pass the same string again.
    answer.clear();
    answer.reserve(tree.objectsByPath().size() * usualBytesPerObject + 64);
    TextOut out(answer);
    writeChanges(tree, since, out);
}

template<typename Out>
void UpdateTextWriter::writeChanges(const EngineTree& tree, int since, Out& out)
{
    out.put(std::to_string(tree.lastId()));
    // An id above the last one cannot come from this tree's present count, so it is answered with
    // the full state as well. With a last id of 7, 0 and 8 give everything, 7 gives only the id
    // line, and 5 gives what is stamped 6 or 7.
    if (since <= 0 || since > tree.lastId()) {
        // Written directly and not as a section, so it stays although it has no body.
        out.put("\n[RESET]");
        SectionWriter<Out> state(out, "STATE");
        // Passing -1 lets stamps of 0 through too, which the test against a since of 0 would drop.
        writeParams(*tree.root(), -1, out);
        writeObjects(*tree.root(), -1, out);
        return;
    }
    if (since == tree.lastId())
        return;
    {
        // The braces end this section before the next header is written, as the cut of an empty
        // section requires.
        SectionWriter<Out> deletedObjects(out, "DEL OBJS");
        writeDeletions(tree, since, true, out);
    }
    {
        SectionWriter<Out> deletedParams(out, "DEL PARAMS");
        writeDeletions(tree, since, false, out);
    }
    SectionWriter<Out> state(out, "STATE");
    writeParams(*tree.root(), since, out);
    writeObjects(*tree.root(), since, out);
}

// Every line is preceded by "\n", so no section ends with an empty line.
template<typename Out>
void UpdateTextWriter::writeParams(const EngineObject& object, int since, Out& out)
{
    for (const auto& [name, param] : object.params) {
        if (param.stamp <= since)
            continue;
        out.put('\n');
        out.put(name);
        out.put('=');
        out.put(param.set ? 'S' : 'N');
        out.put(param.external ? 'X' : 'I');
        out.put(';');
        out.put(param.value);
    }
}

template<typename Out>
void UpdateTextWriter::writeObjects(const EngineObject& object, int since, Out& out)
{
    for (const auto& entry : object.children) {
        const EngineObject& child = *entry.second;
        // Skips an unchanged branch as a whole, so the work follows the number of changes rather
        // than the size of the tree.
        if (child.subtreeStamp <= since)
            continue;
        out.put('\n');
        out.put(child.type);
        out.put(':');
        if (!child.isSingleton())
            out.put(child.name);
        // An object stamped after since is written in full, with -1 passed down for its parameters
        // and children. If only something inside it is newer, its header and "END" are still
        // written to show where the change belongs, with just the newer parts between.
        writeParams(child, child.stamp > since ? -1 : since, out);
        writeObjects(child, child.stamp > since ? -1 : since, out);
        out.put("\nEND");
    }
}

template<typename Out>
void UpdateTextWriter::writeDeletions(const EngineTree& tree, int since, bool objects, Out& out)
{
    const auto& log = tree.deletions();
    // The binary search needs the log sorted by id. With ids 3, 5, 5, 8 and a since of 5 it starts
    // at 8.
    auto it = std::upper_bound(log.begin(), log.end(), since,
                               [](int id, const EngineTree::Deletion& d) { return id < d.id; });
    // A path deleted several times is listed once, at its first place after since; the set is
    // filled only with entries of the kind asked for.
    QSet<QString> written;
    for (; it != log.end(); ++it) {
        if (it->object != objects || written.contains(it->path))
            continue;
        written.insert(it->path);
        out.put('\n');
        out.put(it->path);
    }
}

} // namespace zel::engine
