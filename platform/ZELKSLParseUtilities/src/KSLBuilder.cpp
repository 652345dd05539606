#include <zel/KSLBuilder.h>

#include <zel/Error.h>
#include <zel/KSLValue.h>

namespace zel {

namespace {

// The builder's last guard: its caller makes every text a KSLValue first and
// tells a refusal itself, so a refusal here is the caller's fault.
void checkLineText(const std::string& text, const std::string& what, const char* function)
{
    const auto made = KSLValue::make(text, what);
    if (!made)
        throw data::refusedValue("KSLBuilder", function, made.refusal());
}

} // namespace

void KSLBuilder::pushRoot(const std::string& path)
{
    checkLineText(path, "object path", "pushRoot");
    std::string::size_type start = 0;
    while (start < path.size()) {
        auto end = path.find('/', start);
        if (end == std::string::npos)
            end = path.size();
        const std::string component = path.substr(start, end - start);
        start = end + 1;
        if (component.empty())
            continue;
        const auto colon = component.find(':');
        if (colon == std::string::npos)
            pushObject(component, std::string());
        else
            pushObject(component.substr(0, colon), component.substr(colon + 1));
    }
}

void KSLBuilder::pushObject(const std::string& type, const std::string& name)
{
    checkLineText(type, "object type", "pushObject");
    checkLineText(name, "object name", "pushObject");
    const bool singleton = name.empty() || name == type;
    m_open.push_back({type + ':' + (singleton ? std::string() : name), false});
}

void KSLBuilder::writeOpenHeaders()
{
    for (std::size_t level = 0; level < m_open.size(); ++level) {
        Block& block = m_open[level];
        if (block.written)
            continue;
        m_text += indent(level) + block.header + '\n';
        block.written = true;
    }
}

void KSLBuilder::addParam(const std::string& name, const std::string& value)
{
    checkLineText(name, "parameter name", "addParam");
    checkLineText(value, "value of " + name, "addParam");
    writeOpenHeaders();
    m_text += indent(m_open.size()) + name + " = " + value + '\n';
}

void KSLBuilder::popObject()
{
    if (m_open.empty())
        return;
    if (m_open.back().written)
        m_text += indent(m_open.size() - 1) + "END\n";
    m_open.pop_back();
}

void KSLBuilder::popAll()
{
    while (!m_open.empty())
        popObject();
}

void KSLBuilder::addAction(const std::string& verb, const std::string& arguments)
{
    checkLineText(verb, "action", "addAction");
    checkLineText(arguments, "action's arguments", "addAction");
    popAll();
    m_text += '>' + verb + (arguments.empty() ? std::string() : ' ' + arguments) + '\n';
}

} // namespace zel
