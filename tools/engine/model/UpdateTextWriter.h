#pragma once

#include <QString>

#include <string>

namespace zel::engine {

class EngineTree;
struct EngineObject;

// Writes the answer to "CHNG n": the changes of the tree since change set n in
// the object cache's update-text grammar, or a full "RESET" and "STATE" when n
// is 0 or not one of ours. The tree must have no open change set.
class UpdateTextWriter
{
public:
    static QString changesSince(const EngineTree& tree, int since);
    static QString fullState(const EngineTree& tree);
    // The same as UTF-8, written without an intermediate copy, as it is sent;
    // into `out`, whose memory is used again.
    static std::string changesSinceUtf8(const EngineTree& tree, int since);
    static void changesSinceUtf8(const EngineTree& tree, int since, std::string& out);
    static std::string fullStateUtf8(const EngineTree& tree);

    static QString objectLine(const EngineObject& object);

private:
    template<typename Out>
    static void writeChanges(const EngineTree& tree, int since, Out& out);
    template<typename Out>
    static void writeObjects(const EngineObject& object, int since, Out& out);
    template<typename Out>
    static void writeParams(const EngineObject& object, int since, Out& out);
    template<typename Out>
    static void writeDeletions(const EngineTree& tree, int since, bool objects, Out& out);
};

} // namespace zel::engine
