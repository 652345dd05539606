#pragma once

#include <zel/KSLQueryInterface.h>
#include <zel/ZELGuiApplicationExport.h>

#include <QString>
#include <QStringView>

#include <vector>

// Reads the engine's update text (the answer to a change request): an update
// id line, then sections "[STATE]", "[DEL OBJS]", "[DEL PARAMS]" and "[RESET]".
// The whole text is checked on construction, so that a caller can apply it all
// or nothing; the sections then point into the text, which must outlive this.
enum class KSLUpdateSectionKind { State, DelObjs, DelParams, Reset };

// The lines of one section body: [begin, end) of the text, lines separated by "\n".
struct KSLUpdateSection
{
    KSLUpdateSectionKind kind;
    int begin = 0;
    int end = 0;
    bool hasLines = false;
};

class ZELGUIAPPLICATION_TEST_EXPORT KSLUpdateText
{
public:
    using SectionKind = KSLUpdateSectionKind;
    using Section = KSLUpdateSection;

    // One decoded line of a STATE section.
    struct StateLine
    {
        enum class Kind { Object, Parameter, End };
        Kind kind = Kind::End;
        QStringView first;  // object type, or parameter name
        QStringView second; // object name (empty for a singleton), or parameter value
        KSLQueryInterface::ParamStatus status; // parameters only
    };

    explicit KSLUpdateText(const QString& text);
    explicit KSLUpdateText(QString&&) = delete; // the sections would point into a destroyed text

    bool isValid() const { return m_error.isEmpty(); }
    const QString& errorText() const { return m_error; } // names the line and what is wrong with it
    int updateId() const { return m_updateId; }
    const std::vector<Section>& sections() const { return m_sections; }

    // Calls function(QStringView line) for each line of the section, in order.
    template<typename Function>
    void forEachLine(const Section& section, Function function) const;

    // Decodes a STATE line; on failure returns false and sets reason.
    static bool decodeStateLine(QStringView line, StateLine& out, const char** reason = nullptr);

private:
    bool parse();
    bool checkSectionLine(QStringView line, int& depth, const char*& reason) const;
    void fail(int lineNumber, QStringView line, const char* reason);

    const QString& m_text;
    int m_length = 0; // without a trailing line end
    int m_updateId = 0;
    std::vector<Section> m_sections;
    QString m_error;
};

template<typename Function>
void KSLUpdateText::forEachLine(const Section& section, Function function) const
{
    if (!section.hasLines)
        return;
    const QStringView text(m_text);
    int begin = section.begin;
    for (;;) {
        int end = text.indexOf(QLatin1Char('\n'), begin);
        if (end < 0 || end > section.end)
            end = section.end;
        function(text.mid(begin, end - begin));
        if (end >= section.end)
            return;
        begin = end + 1;
    }
}
