// The SQL formatter engine: pretty-prints code by walking the XML parse tree
// the parser plug-in made of it, writing every token's text back in order and
// deciding where line breaks, indentation and single spaces go. It knows no
// grammar: a derived class brings the rule table and the walk (ProcessNode);
// the only one is PostgreSQLFormatter.
#pragma once

#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <vector>

#include <libxml/tree.h>

namespace sqlformat {

// One formatting step, in indent units, line breaks and spaces.
struct TagFormat {
    std::int32_t globalIndent = 0; // change of the global indent (+ adds, - removes)
    std::int32_t indent = 0;       // units appended to the output, global indent untouched
    std::int32_t newLines = 0;     // line breaks to start with
    std::int32_t spaces = 0;       // spaces appended at the end
};

// One rule entry. An entry with neither step only marks its element as a
// rule element; entries are made once and shared by every formatter.
struct TokFormat {
    explicit TokFormat(const char* entryName) : name(entryName) {}
    TokFormat(const char* entryName, std::int32_t g1, std::int32_t i1, std::int32_t n1, std::int32_t s1,
              std::int32_t g2, std::int32_t i2, std::int32_t n2, std::int32_t s2)
        : name(entryName), before(std::make_shared<TagFormat>(TagFormat{g1, i1, n1, s1})),
          after(std::make_shared<TagFormat>(TagFormat{g2, i2, n2, s2}))
    {
    }
    std::string name;
    std::shared_ptr<const TagFormat> before;
    std::shared_ptr<const TagFormat> after;
};

using TokFormatRef = std::shared_ptr<const TokFormat>;

// The first element below the given one, in document order, that has no
// element below it; null when none.
xmlNodePtr getChildElementNode(xmlNodePtr element);

class SqlFormatter {
public:
    SqlFormatter() = default;
    SqlFormatter(const SqlFormatter&) = delete;
    SqlFormatter& operator=(const SqlFormatter&) = delete;
    // Not virtual: a formatter is owned through a pointer to its concrete class.
    ~SqlFormatter() = default;

    // "space" or "tab" (any case, whole word); anything else changes nothing.
    void SetIndentChar(const std::string& value);
    // 1 to m_maxIndentLength; other values change nothing.
    void SetIndentLength(std::uint32_t length);
    // "lower" or "upper" (any case, whole word); anything else changes nothing.
    void SetKeyWordCase(const std::string& value);
    // 0 with the formatted text in out; -1, out untouched, when the text is
    // not a well-formed document with a root element.
    int FormatCode(const std::string& xml, std::string& out);

    // ---- for the rule classes ----
    virtual void ProcessNode(xmlNodePtr element, std::string& out);

    void increaseGlobalIndent(int count);
    void decreaseGlobalIndent(int count);
    void addGlobalIndent(std::string& out) const;
    void addIndent(std::string& out, int count) const;
    static void addNewLine(std::string& out, int count);
    static void removeUnnecessarySpaces(std::string& out);
    void addNewLineIfNeed(std::string& out, xmlNodePtr element, bool descend = true);
    void FormatTag(std::string& out, xmlNodePtr element, const std::shared_ptr<const TagFormat>& format, bool before);
    void processT_SPACEtoken(std::string& out, xmlNodePtr token, bool dropBlanks, bool dropLineBreaks);
    void removeSpacesBeforeClosingBracket(std::string& out, xmlNodePtr bracket);
    bool checkNextNonSpaceToken(xmlNodePtr element, const char* name) const;
    bool checkNextTokenValue(xmlNodePtr element, const char* text) const;
    static xmlNodePtr getNext(xmlNodePtr element);
    static bool isT_SPACEtoken(xmlNodePtr element);
    // 0 when equal ignoring ASCII case over the longer of the two lengths.
    static int xmlicasecmp(const xmlChar* a, const xmlChar* b);

    std::vector<TokFormatRef> m_tokens;
    std::deque<TokFormatRef> m_stack;
    char m_indentChar = ' ';
    std::uint32_t m_indentLength = 4;
    std::uint32_t m_maxIndentLength = 10;
    std::int32_t m_keyWordCase = 2; // 0 lower, 1 upper, 2 as written
    std::string m_indent;
    std::string m_globalIndent;
    bool m_blockIndent = false;
    bool m_exceptionIndent = false;
    bool m_joinLines = false;
    bool m_createTable = false;
    // Run state: a whitespace token that a rule wrote ahead of the walk and
    // that is no sibling of the element the walk stands on; the walk passes
    // over it when it gets there, so that it is written once.
    xmlNodePtr m_writtenSpace = nullptr;
};

// Helpers over the tree shared with the rule classes.
// The element's text: the content of its first child when that is a text node.
std::string ElementText(xmlNodePtr element);
bool IsToken(xmlNodePtr element);

} // namespace sqlformat
