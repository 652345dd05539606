#pragma once

#include <QString>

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

    static QString objectLine(const EngineObject& object);

private:
    static void writeObjects(const EngineObject& object, int since, QString& out);
    static void writeParams(const EngineObject& object, int since, QString& out);
    static void writeDeletions(const EngineTree& tree, int since, bool objects, QString& out);
};

} // namespace zel::engine
