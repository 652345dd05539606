#pragma once

#include <string>
#include <vector>

namespace zel {

// Writes KSL command text: nested "TYPE:name" blocks with two blanks of
// indentation per level, "name = value" lines and "END" lines, then actions
// as ">verb arguments" lines. A block is written only once it holds a
// parameter line (directly or in a nested block), so pushing and popping an
// object that gets no parameter writes nothing.
//
// Types, names, paths, parameter names, values and actions never hold a
// control character (a line break, for one): one would end its line and let
// the rest be read as lines of their own. Such a text is refused with
// zel::data::refusedValue, and nothing of it is written.
class KSLBuilder
{
public:
    // Opens the blocks of an object path such as "/PARAMETERIZATION" (a bare
    // singleton type) or "/A:x/B:y" below whatever is open.
    void pushRoot(const std::string& path);
    void pushObject(const std::string& type, const std::string& name);
    void addParam(const std::string& name, const std::string& value);
    void popObject(); // nothing when no block is open
    void popAll();
    // Closes every open block first: actions stand outside any block.
    void addAction(const std::string& verb, const std::string& arguments);

    const std::string& getKSL() const { return m_text; }

private:
    struct Block
    {
        std::string header; // "TYPE:name" or "TYPE:" for a singleton
        bool written = false;
    };

    void writeOpenHeaders();
    std::string indent(std::size_t level) const { return std::string(2 * level, ' '); }

    std::vector<Block> m_open;
    std::string m_text;
};

} // namespace zel
