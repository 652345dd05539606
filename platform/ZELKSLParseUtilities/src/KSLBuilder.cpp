/*
 * Builds nested command text, holding back each block's header until a parameter needs it. Pushing
 * just adds to the stack m_open; writeParam() first writes the headers still due, and popObject()
 * writes an "END" if the block's header was written. Call popAll() or addAction() before taking
 * the text, as getKSL() does not close blocks that are still open.
 */
#include <zel/KSLBuilder.h>

namespace zel {

// The components of a made path are parts of a made value: they hold no
// control character either.
void KSLBuilder::pushRoot(const KSLValue& path)
{
    const std::string& text = path.text();
    std::string::size_type start = 0;
    while (start < text.size()) {
        auto end = text.find('/', start);
        if (end == std::string::npos)
            end = text.size();
        const std::string component = text.substr(start, end - start);
        // After the last component start lies beyond the text's size, which ends the loop.
        start = end + 1;
        if (component.empty())
            continue;
        const auto colon = component.find(':');
        if (colon == std::string::npos)
            openBlock(component, std::string());
        else
            openBlock(component.substr(0, colon), component.substr(colon + 1));
    }
}

void KSLBuilder::pushObject(const KSLValue& type, const KSLValue& name)
{
    openBlock(type.text(), name.text());
}

void KSLBuilder::openBlock(const std::string& type, const std::string& name)
{
    // Both spellings of a singleton, "X" and "X:X", get the header "X:".
    const bool singleton = name.empty() || name == type;
    m_open.push_back({type + ':' + (singleton ? std::string() : name), false});
}

void KSLBuilder::writeOpenHeaders()
{
    for (std::size_t level = 0; level < m_open.size(); ++level) {
        Block& block = m_open[level];
        // A parent written for an earlier parameter is not repeated when a second child block gets
        // its own.
        if (block.written)
            continue;
        m_text += indent(level) + block.header + '\n';
        block.written = true;
    }
}

void KSLBuilder::addParam(const KSLValue& name, const KSLValue& value)
{
    writeParam(name.text(), value.text());
}

void KSLBuilder::addParam(const KSLValue& name, const KSLList& items)
{
    writeParam(name.text(), items.text());
}

void KSLBuilder::writeParam(const std::string& name, const std::string& value)
{
    writeOpenHeaders();
    m_text += indent(m_open.size()) + name + " = " + value + '\n';
}

void KSLBuilder::popObject()
{
    if (m_open.empty())
        return;
    // The block is still on the stack here, so its level is the size less one, the same as its
    // header's.
    if (m_open.back().written)
        m_text += indent(m_open.size() - 1) + "END\n";
    m_open.pop_back();
}

void KSLBuilder::popAll()
{
    while (!m_open.empty())
        popObject();
}

void KSLBuilder::addAction(const KSLValue& verb, const KSLValue& arguments)
{
    popAll();
    const std::string& text = arguments.text();
    m_text += '>' + verb.text() + (text.empty() ? std::string() : ' ' + text) + '\n';
}

} // namespace zel
