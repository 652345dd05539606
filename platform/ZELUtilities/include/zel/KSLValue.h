#pragma once

#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace zel {

// What making a KSL value gives: the value, or the text that says for the
// user why the text cannot be one. Nothing is thrown: the caller tells the
// refusal and stops before its action changes anything.
template<class T>
class KSLMade
{
public:
    KSLMade(T value) // NOLINT(google-explicit-constructor): a made value is a success
        : m_value(std::move(value))
    {
    }
    static KSLMade refused(std::string why)
    {
        KSLMade made;
        made.m_refusal = std::move(why);
        return made;
    }

    explicit operator bool() const { return m_value.has_value(); }
    const T& operator*() const { return *m_value; }
    const T* operator->() const { return &*m_value; }
    // Empty when the value was made.
    const std::string& refusal() const { return m_refusal; }

private:
    KSLMade() = default;

    std::optional<T> m_value;
    std::string m_refusal;
};

// One value of a KSL command (a name, a path, a file name, a string value, an
// argument) as the command can carry it. Only make() makes one, and it refuses
// a text holding a control character: a line break would end the command's
// line there and let the rest be read as lines of their own.
class KSLValue
{
public:
    // what names the value in the refusal ("macro file", "value of Title").
    static KSLMade<KSLValue> make(std::string utf8, const std::string& what);
    // A value written between double quotes, which may not hold a '"' either:
    // it would end the value and let the rest be read as more of the command.
    static KSLMade<KSLValue> makeQuoted(std::string utf8, const std::string& what);
    // A text of the program's own, written as it stands in the source (a
    // type, a parameter name, a verb, a fixed value): one holding a control
    // character is a fault of the program, which stops it.
    static KSLValue literal(const char* text);

    const std::string& text() const { return m_text; }

private:
    explicit KSLValue(std::string text)
        : m_text(std::move(text))
    {
    }

    std::string m_text;
};

// A list of KSL values, kept as its items until a writer writes it. The
// command separates the items with ","; make() refuses an item that holds it
// (it would be read as more than one item) or a control character.
class KSLList
{
public:
    static constexpr char c_separator = ',';

    KSLList() = default; // the empty list

    // what names one item in the refusal ("deleted path", "saved object").
    static KSLMade<KSLList> make(std::vector<std::string> items, const std::string& what);
    // Why the item cannot be an item of a list, or the empty text when it can.
    static std::string itemRefusal(const std::string& item, const std::string& what);

    const std::vector<std::string>& items() const { return m_items; }
    bool empty() const { return m_items.empty(); }

    // The items as a parameter's value: "a, b".
    std::string text() const;
    // The items as an action's list: "a,b".
    std::string compactText() const;

private:
    explicit KSLList(std::vector<std::string> items)
        : m_items(std::move(items))
    {
    }

    std::vector<std::string> m_items;
};

} // namespace zel
