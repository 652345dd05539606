#pragma once

#include <zel/TextLogIntf.h>
#include <zel/TextProvider.h>

#include <string>
#include <vector>

// Text pushed piece by piece through the logging interface, kept in memory
// as lines. The last line is the one the next text continues.
class ZELGUIAPPLICATION_EXPORT StreamTextProvider : public TextProvider, public zel::TextLogIntf
{
public:
    StreamTextProvider() = default;

    void addText(const std::string& text) override;

    std::string getText(Line first, Line last) const override;
    Line getLineCount() const override { return Line(m_lines.size()); }
    bool update() override;
    bool wasReplaced() const override { return m_replaced; }
    void reset() override;
    Position search(const std::string& text, bool caseSensitive, Line startLine, std::int64_t startColumn,
                    bool forward) override;
    bool isClearable() const override { return true; }

private:
    std::vector<std::string> m_lines;
    bool m_changed = true;
    bool m_resetSinceUpdate = false;
    bool m_replaced = false; // the last update found the text reset
};
