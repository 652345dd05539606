/*
 * Builds the values that go into a KSL command and refuses text the command would misread. Each
 * check yields a message that is empty when the text passes; the make functions turn a message
 * into a refused KSLMade and otherwise move the text into the result. Quoted values and list items
 * each add one forbidden character to the shared check for control characters.
 */
#include <zel/KSLValue.h>

#include <zel/StringUtilities.h>
#include <zel/ZELAssert.h>

namespace zel {

namespace {

std::string controlRefusal(const std::string& utf8, const std::string& what)
{
    const std::size_t at = StringUtilities::findControlCharacter(utf8);
    if (at == std::string::npos)
        return std::string();
    // The offset is that of a whole character: decode its code point for the name.
    const auto byte = [&utf8](std::size_t i) { return static_cast<unsigned char>(utf8[i]); };
    // A one-byte control is its own code point. After 0xc2 the second byte is the code point (c2
    // 85 gives 0x85); after 0xe2 the low bits of three bytes are joined, so e2 80 a8 gives 0x2028.
    unsigned long codePoint = byte(at);
    if (codePoint == 0xc2 && at + 1 < utf8.size())
        codePoint = byte(at + 1);
    else if (codePoint == 0xe2 && at + 2 < utf8.size())
        codePoint = ((codePoint & 0x0f) << 12) | ((byte(at + 1) & 0x3f) << 6) | (byte(at + 2) & 0x3f);
    return "The " + what + " " + StringUtilities::quoted(utf8) + " holds the control character "
           + StringUtilities::controlCharacterName(codePoint) + ", which a KSL command cannot carry.";
}

std::string join(const std::vector<std::string>& items, const char* glue)
{
    std::string text;
    for (const std::string& item : items) {
        // Comparing addresses finds the first item even when it is empty: "" and "a" joined with
        // "," give ",a", so no item is lost.
        if (!text.empty() || &item != &items.front())
            text += glue;
        text += item;
    }
    return text;
}

} // namespace

KSLMade<KSLValue> KSLValue::make(std::string utf8, const std::string& what)
{
    std::string refusal = controlRefusal(utf8, what);
    if (!refusal.empty())
        return KSLMade<KSLValue>::refused(std::move(refusal));
    return KSLValue(std::move(utf8));
}

KSLMade<KSLValue> KSLValue::makeQuoted(std::string utf8, const std::string& what)
{
    std::string refusal = controlRefusal(utf8, what);
    if (refusal.empty() && utf8.find('"') != std::string::npos)
        refusal = "The " + what + " " + StringUtilities::quoted(utf8)
                  + " holds the quote \", which ends the quoted value in a KSL command: the rest would be read as"
                    " more of the command.";
    if (!refusal.empty())
        return KSLMade<KSLValue>::refused(std::move(refusal));
    return KSLValue(std::move(utf8));
}

KSLValue KSLValue::literal(const char* text)
{
    std::string utf8(text);
    // There is no refusal to return here, so the caller must pass text without control characters.
    ZEL_ASSERT(StringUtilities::findControlCharacter(utf8) == std::string::npos);
    return KSLValue(std::move(utf8));
}

std::string KSLList::itemRefusal(const std::string& item, const std::string& what)
{
    std::string refusal = controlRefusal(item, what);
    if (refusal.empty() && item.find(c_separator) != std::string::npos)
        refusal = "The " + what + " " + StringUtilities::quoted(item) + " holds \"" + std::string(1, c_separator)
                  + "\", which separates the items of its list in a KSL command: it would be read as more than one.";
    return refusal;
}

KSLMade<KSLList> KSLList::make(std::vector<std::string> items, const std::string& what)
{
    // One bad item refuses the whole list, with the message for the first one found; an empty list
    // passes.
    for (const std::string& item : items) {
        std::string refusal = itemRefusal(item, what);
        if (!refusal.empty())
            return KSLMade<KSLList>::refused(std::move(refusal));
    }
    return KSLList(std::move(items));
}

std::string KSLList::text() const
{
    return join(m_items, ", ");
}

std::string KSLList::compactText() const
{
    return join(m_items, ",");
}

} // namespace zel
