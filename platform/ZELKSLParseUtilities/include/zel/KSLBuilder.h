#pragma once

#include <zel/KSLValue.h>

#include <string>
#include <vector>

namespace zel {

// Writes KSL command text: nested "TYPE:name" blocks with two blanks of
// indentation per level, "name = value" lines and "END" lines, then actions
// as ">verb arguments" lines. A block is written only once it holds a
// parameter line (directly or in a nested block), so pushing and popping an
// object that gets no parameter writes nothing.
//
// It takes only made values (KSLValue, KSLList): every type, name, path,
// parameter name, value and action is one its line can carry, so it refuses
// nothing itself. Its callers make their texts first and tell a refusal
// before their action changes anything.
class KSLBuilder
{
public:
    // Opens the blocks of an object path such as "/PARAMETERIZATION" (a bare
    // singleton type) or "/A:x/B:y" below whatever is open.
    void pushRoot(const KSLValue& path);
    void pushObject(const KSLValue& type, const KSLValue& name);
    void addParam(const KSLValue& name, const KSLValue& value);
    // A list value, its items separated by ", ".
    void addParam(const KSLValue& name, const KSLList& items);
    void popObject(); // nothing when no block is open
    void popAll();
    // Closes every open block first: actions stand outside any block.
    void addAction(const KSLValue& verb, const KSLValue& arguments);

    const std::string& getKSL() const { return m_text; }

private:
    struct Block
    {
        std::string header; // "TYPE:name" or "TYPE:" for a singleton
        bool written = false;
    };

    void openBlock(const std::string& type, const std::string& name);
    void writeParam(const std::string& name, const std::string& value);
    void writeOpenHeaders();
    std::string indent(std::size_t level) const { return std::string(2 * level, ' '); }

    std::vector<Block> m_open;
    std::string m_text;
};

} // namespace zel
