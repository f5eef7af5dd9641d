#include "tree/SerialForm.h"

#include <boost/container/small_vector.hpp>

#include <algorithm>
#include <charconv>
#include <unordered_set>
#include <utility>
#include <vector>

#include "tree/ListChains.h"
#include "tree/TreeBuilding.h"

namespace vqparser {
namespace {

// What the XML reader makes of a token's or gap's bytes as the tree writes
// them: escaped bytes read back as themselves, control bytes as their
// control pictures (U+2400 plus the byte), the data-link escape as its
// marker, a form feed of a gap dropped, and the line ends of a gap
// normalised ("\r\n" and a lone "\r" become "\n"; a token writes its
// carriage returns as references, which the reader keeps).
template <class Sink>
void ReadBackText(const char* p, size_t n, bool keepFormFeeds, Sink&& sink)
{
    const char* const end = p + n;
    while (p < end) {
        const char* run = p;
        while (run < end && static_cast<unsigned char>(*run) >= 0x20)
            ++run;
        if (run > p) {
            sink(p, static_cast<size_t>(run - p));
            p = run;
            continue;
        }
        const char c = *p++;
        if (c == '\t' || c == '\n' || (c == '\r' && keepFormFeeds)) {
            sink(&c, 1);
        } else if (c == '\r') {
            sink("\n", 1);
            if (p < end && *p == '\n')
                ++p;
        } else if (c == '\x10') {
            sink(kDataLinkEscapeMarker, sizeof kDataLinkEscapeMarker - 1);
        } else if (c != '\f' || keepFormFeeds) {
            const char picture[3] = {'\xE2', '\x90', static_cast<char>(0x80 + c)};
            sink(picture, 3);
        }
    }
}

// True when the bytes are UTF-8 of XML characters, as the XML reader takes
// them: no stray or overlong sequence, no surrogate, no U+FFFE or U+FFFF.
// Control bytes are not looked at: the tree writes them as references.
bool IsXmlText(const char* p, size_t n)
{
    const auto* s = reinterpret_cast<const unsigned char*>(p);
    const auto* const end = s + n;
    while (s < end) {
        if (*s < 0x80) {
            ++s;
            continue;
        }
        size_t length;
        uint32_t cp;
        uint32_t least;
        if (*s >= 0xC2 && *s <= 0xDF) {
            length = 2;
            cp = *s & 0x1Fu;
            least = 0x80;
        } else if (*s >= 0xE0 && *s <= 0xEF) {
            length = 3;
            cp = *s & 0x0Fu;
            least = 0x800;
        } else if (*s >= 0xF0 && *s <= 0xF4) {
            length = 4;
            cp = *s & 0x07u;
            least = 0x10000;
        } else {
            return false;
        }
        if (static_cast<size_t>(end - s) < length)
            return false;
        for (size_t i = 1; i < length; ++i) {
            if ((s[i] & 0xC0) != 0x80)
                return false;
            cp = cp << 6 | (s[i] & 0x3Fu);
        }
        if (cp < least || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF) || cp == 0xFFFE || cp == 0xFFFF)
            return false;
        s += length;
    }
    return true;
}

bool IsPlainName(const std::string& name)
{
    if (name.empty())
        return false;
    const auto letter = [](char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_'; };
    if (!letter(name[0]))
        return false;
    for (char c : name)
        if (!letter(c) && !(c >= '0' && c <= '9') && c != '-' && c != '.')
            return false;
    return true;
}

bool StartsWith(const std::string& s, std::string_view prefix)
{
    return s.size() >= prefix.size() && std::string_view(s).substr(0, prefix.size()) == prefix;
}

// XPath's substring-before and substring-after: empty when the pattern is
// not there.
std::string Before(const std::string& s, char c)
{
    const size_t at = s.find(c);
    return at == std::string::npos ? std::string() : s.substr(0, at);
}

std::string After(const std::string& s, char c)
{
    const size_t at = s.find(c);
    return at == std::string::npos ? std::string() : s.substr(at + 1);
}

bool Contains(const std::string& s, char c)
{
    return s.find(c) != std::string::npos;
}

// The element names the stylesheets test.
struct Names {
    explicit Names(TreePool& pool)
        : body(pool.Name("body_pl_sql_statements")), statements(pool.Name("pl_sql_statements")),
          delimitedGroup(pool.Name("delimited_pl_sql_statements")), delimited(pool.Name("delimited_pl_sql_statement")),
          labeled(pool.Name("labeled_pl_sql_statement")), statement(pool.Name("pl_sql_statement")),
          delimiter(pool.Name("pl_sql_statement_delimiter")), label(pool.Name("pl_sql_statement_label")),
          full(pool.Name("full_pl_sql_statement")), dataDivision(pool.Name("program_data_division_clause")),
          mainSource(pool.Name("main_source_section")), expression(pool.Name("expression")),
          concatList(pool.Name("CONCAT_item_list")), accumulate(pool.Name("accumulate_expression")),
          space(pool.Name("T__SPACE"))
    {
    }
    uint32_t body, statements, delimitedGroup, delimited, labeled, statement, delimiter, label, full, dataDivision,
        mainSource, expression, concatList, accumulate, space;

    // The elements of the priority-10 template.
    bool ShapeRule(uint32_t n) const
    {
        return n == body || n == delimited || n == labeled || n == statement || n == statements || n == expression ||
               n == concatList || n == accumulate || n == mainSource;
    }
    // Chains that are serialised nested, or looked at along an axis the
    // opening of chains would change (ListChains.cpp keeps the same list).
    bool KeepsItsShape(uint32_t n) const
    {
        return n == body || n == expression || n == concatList || n == accumulate || n == mainSource ||
               n == dataDivision || n == space;
    }
    bool NestedChain(uint32_t n) const { return n == expression || n == concatList || n == accumulate; }
};

class SerialWriter {
public:
    SerialWriter(TreePool& pool, std::string_view text, std::string& out, const SerialSpill* spill)
        : m_pool(pool), m_text(text), m_out(out), m_names(pool), m_spill(spill && *spill ? spill : nullptr)
    {
    }

    bool Write(uint32_t root)
    {
        if (!Survey(root))
            return false;
        m_out.assign("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n");
        Cursor none;
        Apply(root, kNoName, none);
        Finish();
        m_out += '\n';
        if (m_spill && !m_spillFailed && !(*m_spill)(m_out))
            m_spillFailed = true;
        return !m_spillFailed;
    }

private:
    static constexpr uint32_t kNoName = UINT32_MAX;

    // The children of an element as the stylesheet sees them once the
    // chains are opened: the inner links of an opened chain give their
    // children in their place.
    struct Cursor {
        boost::container::small_vector<std::pair<uint32_t, uint32_t>, 4> frames;
        uint32_t parentName = kNoName;
        bool opensLinks = false;
    };

    TreeEntry At(uint32_t i) const { return m_pool.At(i); }

    uint32_t NameOf(uint32_t e) const
    {
        const TreeEntry& entry = At(e);
        switch (entry.kind()) {
        case TreeEntry::kElement: return entry.id();
        case TreeEntry::kToken: return m_pool.TokenOf(entry).name;
        case TreeEntry::kGap: break;
        }
        return m_names.space;
    }
    const std::string& Name(uint32_t id) const { return m_pool.NameOf(id); }

    Cursor Children(uint32_t e, bool opensLinks) const
    {
        Cursor c;
        const TreeEntry& entry = At(e);
        if (entry.kind() == TreeEntry::kElement && entry.a != kNoEntry)
            c.frames.push_back({entry.a, entry.b});
        c.parentName = NameOf(e);
        c.opensLinks = opensLinks;
        return c;
    }

    uint32_t Next(Cursor& c) const
    {
        while (!c.frames.empty()) {
            auto& frame = c.frames.back();
            if (frame.first == kNoEntry) {
                c.frames.pop_back();
                continue;
            }
            const uint32_t i = frame.first;
            if (!m_pool.Holds(i)) {
                // A link to nothing the pool holds ends the list, as in the
                // tree's XML.
                frame.first = kNoEntry;
                continue;
            }
            const TreeEntry& e = At(i);
            frame.first = i == frame.second ? kNoEntry : e.next;
            if (c.opensLinks && e.kind() == TreeEntry::kElement && e.id() == c.parentName) {
                if (e.a != kNoEntry)
                    c.frames.push_back({e.a, e.b});
                continue;
            }
            return i;
        }
        return kNoEntry;
    }

    // Whether the chain headed by e is opened before the stylesheet runs.
    bool Opens(uint32_t e, uint32_t parentName) const
    {
        const uint32_t n = NameOf(e);
        return At(e).kind() == TreeEntry::kElement && !m_names.KeepsItsShape(n) && n != parentName &&
               !m_failedHeads.count(e);
    }

    bool HasChildNamed(uint32_t e, uint32_t name) const
    {
        Cursor c = Children(e, false);
        for (uint32_t k = Next(c); k != kNoEntry; k = Next(c))
            if (NameOf(k) == name)
                return true;
        return false;
    }

    // ------------------------------------------------------------ survey

    // One walk over the whole tree before anything is written: every text
    // and name is one the XML reader takes, the chain heads whose opening
    // the body-list rule forbids, the statements a data-division clause
    // precedes, and the depth of the tree once its chains are opened.
    bool Survey(uint32_t root)
    {
        struct Frame {
            uint32_t entry;
            Cursor children;
            uint32_t runHead;  // the head of the run of same-named elements it ends
            size_t depth;      // its depth once the chains are opened
            bool removed;      // an inner link of an opened chain
        };
        std::vector<char> nameChecked;
        const auto nameOk = [&](uint32_t id) {
            if (id >= nameChecked.size())
                nameChecked.resize(id + 1, 0);
            if (!nameChecked[id])
                nameChecked[id] = IsPlainName(Name(id)) ? 1 : 2;
            return nameChecked[id] == 1;
        };
        bool dataDivisionClosed = false;
        size_t deepest = 0;
        const uint64_t budget = static_cast<uint64_t>(m_pool.Size()) + 1;
        uint64_t steps = 0;
        // Two rounds when a chain cannot be opened: the depth depends on
        // which chains open, and that is known only once they are all seen.
        for (int round = 0; round < 2; ++round) {
            const size_t failedBefore = m_failedHeads.size();
            deepest = 0;
            dataDivisionClosed = false;
            m_afterDataDivision.clear();
            std::vector<Frame> stack;
            const auto enter = [&](uint32_t e, uint32_t parent, const Frame* up) -> bool {
                if (++steps > budget * 2)
                    return false;
                const TreeEntry& entry = At(e);
                const uint32_t n = NameOf(e);
                if (!nameOk(n))
                    return false;
                if (entry.kind() == TreeEntry::kToken) {
                    const TreeToken& t = m_pool.TokenOf(entry);
                    if (!IsXmlText(t.text, t.length))
                        return false;
                } else if (entry.kind() == TreeEntry::kGap) {
                    const std::string_view g = GapText(entry);
                    if (!IsXmlText(g.data(), g.size()))
                        return false;
                }
                Frame f{e, Children(e, false), e, 1, false};
                if (up) {
                    const bool sameRun = n == NameOf(up->entry);
                    f.runHead = sameRun ? up->runHead : e;
                    const bool upOpens = up->removed || Opens(up->entry, parent);
                    f.removed = sameRun && upOpens;
                    if (f.removed && entry.kind() != TreeEntry::kElement)
                        return false;  // a token as a link: its text would become an item
                    f.depth = f.removed ? up->depth : up->depth + 1;
                    if (f.removed)
                        deepest = std::max(deepest, up->depth + 1);  // the chain's empty first link
                    // An inner link holding a body statement list keeps its
                    // whole chain as it is.
                    if (n == m_names.body && NameOf(up->entry) == NameOf(up->runHead) && up->entry != up->runHead)
                        m_failedHeads.insert(up->runHead);
                }
                if (!f.removed)
                    deepest = std::max(deepest, f.depth);
                if (n == m_names.delimited && dataDivisionClosed)
                    m_afterDataDivision.insert(e);
                stack.push_back(std::move(f));
                return true;
            };
            if (!enter(root, kNoName, nullptr))
                return false;
            std::vector<uint32_t> parents{kNoName};
            while (!stack.empty()) {
                const uint32_t child = Next(stack.back().children);
                if (child == kNoEntry) {
                    if (NameOf(stack.back().entry) == m_names.dataDivision)
                        dataDivisionClosed = true;
                    stack.pop_back();
                    parents.pop_back();
                    continue;
                }
                const Frame up = {stack.back().entry, Cursor(), stack.back().runHead, stack.back().depth,
                                  stack.back().removed};
                const uint32_t parentOfUp = parents.back();
                if (!enter(child, parentOfUp, &up))
                    return false;
                parents.push_back(NameOf(up.entry));
            }
            if (m_failedHeads.size() == failedBefore)
                break;
        }
        // The stylesheet's walk of the opened tree must fit the stack the
        // calling thread has left; a few levels are kept spare, since the
        // stylesheet path measures from a few frames further down.
        return deepest + 8 <= SerialDepthAllowed();
    }

    std::string_view GapText(const TreeEntry& gap) const
    {
        if (gap.a >= m_text.size())
            return {};
        return m_text.substr(gap.a, gap.b);
    }

    // ------------------------------------------------------------ output

    void CloseStart()
    {
        if (m_startOpen) {
            m_out += '>';
            m_startOpen = false;
        }
    }
    void Start(uint32_t name)
    {
        CloseStart();
        m_out += '<';
        m_out += Name(name);
        m_startOpen = true;
    }
    void End(uint32_t name)
    {
        if (m_startOpen) {
            m_out += "/>";
            m_startOpen = false;
            return;
        }
        m_out += "</";
        m_out += Name(name);
        m_out += '>';
        // The writer only appends, so what it wrote so far may go at any
        // element's end.
        if (m_spill && m_out.size() >= kSpillBytes && !m_spillFailed) {
            if (!(*m_spill)(m_out))
                m_spillFailed = true;
            m_out.clear();
        }
    }
    void Empty(uint32_t name)
    {
        Start(name);
        End(name);
    }
    void Finish() { CloseStart(); }

    void Attribute(std::string_view name, std::string_view value)
    {
        m_out += ' ';
        m_out += name;
        m_out += "=\"";
        for (char c : value) {
            switch (c) {
            case '\n': m_out += "&#10;"; break;
            case '\r': m_out += "&#13;"; break;
            case '\t': m_out += "&#9;"; break;
            case '"': m_out += "&quot;"; break;
            case '<': m_out += "&lt;"; break;
            case '>': m_out += "&gt;"; break;
            case '&': m_out += "&amp;"; break;
            default: m_out += c; break;
            }
        }
        m_out += '"';
    }
    void Number(std::string_view name, int32_t value)
    {
        char digits[16];
        const auto end = std::to_chars(digits, digits + sizeof digits, value).ptr;
        Attribute(name, std::string_view(digits, static_cast<size_t>(end - digits)));
    }
    void CopyAttributes(uint32_t e)
    {
        const TreeEntry& entry = At(e);
        if (entry.kind() == TreeEntry::kElement)
            return;
        Attribute("type", "TOKEN");
        // The tokens' attributes as the tree writes them: the line, not the
        // column (TreePool.cpp); a gap's line breaks where it holds a lone
        // carriage return.
        if (entry.kind() == TreeEntry::kToken)
            Number("line", m_pool.TokenOf(entry).line);
        else if (const std::string breaks = GapBreaks(GapText(entry)); !breaks.empty())
            Attribute(kGapBreaksAttribute, breaks);
    }

    // The text of a token or gap as the reader gives it and the writer
    // escapes it in element content.
    void Text(uint32_t e)
    {
        const TreeEntry& entry = At(e);
        const char* p;
        size_t n;
        bool keepFormFeeds;
        if (entry.kind() == TreeEntry::kToken) {
            const TreeToken& t = m_pool.TokenOf(entry);
            p = t.text;
            n = t.length;
            keepFormFeeds = true;
        } else if (entry.kind() == TreeEntry::kGap) {
            const std::string_view g = GapText(entry);
            p = g.data();
            n = g.size();
            keepFormFeeds = false;
        } else {
            return;
        }
        bool any = false;
        ReadBackText(p, n, keepFormFeeds, [&](const char* s, size_t k) {
            if (k == 0)
                return;
            if (!any) {
                CloseStart();
                any = true;
            }
            const char* const end = s + k;
            while (s < end) {
                const char* run = s;
                while (run < end && *run != '<' && *run != '>' && *run != '&' && *run != '\r')
                    ++run;
                m_out.append(s, static_cast<size_t>(run - s));
                if (run == end)
                    break;
                m_out += *run == '<' ? "&lt;" : *run == '>' ? "&gt;" : *run == '\r' ? "&#13;" : "&amp;";
                s = run + 1;
            }
        });
    }

    // The string value: every text below e, in document order.
    void StringValue(uint32_t e, std::string& value) const
    {
        std::vector<Cursor> stack;
        stack.push_back(Children(e, false));
        const auto take = [&](uint32_t k) {
            const TreeEntry& entry = At(k);
            const auto sink = [&](const char* s, size_t n) { value.append(s, n); };
            if (entry.kind() == TreeEntry::kToken) {
                const TreeToken& t = m_pool.TokenOf(entry);
                ReadBackText(t.text, t.length, true, sink);
            } else if (entry.kind() == TreeEntry::kGap) {
                const std::string_view g = GapText(entry);
                ReadBackText(g.data(), g.size(), false, sink);
            }
        };
        take(e);
        while (!stack.empty()) {
            const uint32_t k = Next(stack.back());
            if (k == kNoEntry) {
                stack.pop_back();
                continue;
            }
            take(k);
            if (At(k).kind() == TreeEntry::kElement)
                stack.push_back(Children(k, false));
        }
    }

    // ------------------------------------------------------------ rules

    // xsl:apply-templates to the children of e (its text for a token or
    // a gap), e named parentName's child.
    void ApplyChildren(uint32_t e, uint32_t parentName)
    {
        if (At(e).kind() != TreeEntry::kElement) {
            Text(e);
            return;
        }
        Cursor c = Children(e, Opens(e, parentName));
        for (uint32_t k = Next(c); k != kNoEntry; k = Next(c))
            Apply(k, c.parentName, c);
    }

    // copy_element: a shallow copy with its attributes, then the templates
    // of its children.
    void CopyElement(uint32_t e, uint32_t parentName)
    {
        const uint32_t n = NameOf(e);
        Start(n);
        CopyAttributes(e);
        ApplyChildren(e, parentName);
        End(n);
    }

    // tree2serialRoot: the element without its attributes, holding the
    // items of the chain it heads (links of its name give their children).
    void ChainRoot(uint32_t e, uint32_t parentName)
    {
        const uint32_t n = NameOf(e);
        Start(n);
        std::vector<Cursor> stack;
        stack.push_back(Children(e, false));
        while (!stack.empty()) {
            const uint32_t k = Next(stack.back());
            if (k == kNoEntry) {
                stack.pop_back();
                continue;
            }
            if (NameOf(k) == n) {
                if (At(k).kind() == TreeEntry::kElement)
                    stack.push_back(Children(k, false));
                continue;
            }
            // The item's parent is a link or the head: both of this name.
            CopyElement(k, n);
        }
        End(n);
        (void)parentName;
    }

    void MacroPlaceholder(uint32_t e)
    {
        const uint32_t n = NameOf(e);
        std::string value;
        StringValue(e, value);
        const std::string t = Before(After(value, '{'), '}');
        Start(n);
        CopyAttributes(e);
        Attribute("macro", "1");
        if (Contains(t, '=') && !Contains(Before(t, '='), '#')) {
            Attribute("xpath", After(t, '='));
            Attribute("name", Before(t, '='));
        } else if (Contains(t, '#') && !Contains(Before(t, '#'), '=') && Contains(t, '[')) {
            Attribute("match", "[" + After(t, '['));
            Attribute("uid", Before(After(t, '#'), '['));
            Attribute("name", Before(t, '#'));
        } else if (Contains(t, '#') && !Contains(Before(t, '#'), '=')) {
            Attribute("uid", After(t, '#'));
            Attribute("name", Before(t, '#'));
        }
        CloseStart();
        m_out += "{MACRO}";
        End(n);
    }

    bool IsMacro(uint32_t n, uint32_t parentName) const
    {
        if (parentName == kNoName)
            return false;
        const std::string& name = Name(n);
        const std::string& parent = Name(parentName);
        return name.size() == parent.size() + 3 && StartsWith(name, "T__") && name.compare(3, std::string::npos, parent) == 0;
    }

    // The template for an element e whose parent is named parentName;
    // siblings holds the elements after it as the stylesheet sees them.
    void Apply(uint32_t e, uint32_t parentName, const Cursor& siblings)
    {
        const uint32_t n = NameOf(e);
        if (m_names.ShapeRule(n))
            ApplyShapeRule(e, n, parentName, siblings);
        else
            ApplyElementRule(e, n, parentName);
    }

    // The priority-9 template: every element.
    void ApplyElementRule(uint32_t e, uint32_t n, uint32_t parentName)
    {
        if (n == parentName) {
            if (n == m_names.space) {
                std::string value;
                StringValue(e, value);
                if (value.empty())
                    return;
            }
            ApplyChildren(e, parentName);
            return;
        }
        if (HasChildNamed(e, n)) {
            ChainRoot(e, parentName);
            return;
        }
        if (IsMacro(n, parentName)) {
            MacroPlaceholder(e);
            return;
        }
        CopyElement(e, parentName);
    }

    void Full(const char* delimited, const char* labeled)
    {
        Start(m_names.full);
        Attribute("delimited", delimited);
        Attribute("labeled", labeled);
    }

    // The templates of the element children of every child of e named
    // name ("name/*").
    void ApplyGrandchildren(uint32_t e, uint32_t name)
    {
        Cursor c = Children(e, false);
        for (uint32_t k = Next(c); k != kNoEntry; k = Next(c))
            if (NameOf(k) == name)
                ApplyElementChildren(k, NameOf(e));
    }

    void ApplyElementChildren(uint32_t e, uint32_t parentName)
    {
        if (At(e).kind() != TreeEntry::kElement)
            return;
        Cursor c = Children(e, Opens(e, parentName));
        for (uint32_t k = Next(c); k != kNoEntry; k = Next(c))
            Apply(k, c.parentName, c);
    }

    void MissingDelimiter(uint32_t e)
    {
        if (!HasChildNamed(e, m_names.delimiter) && m_afterDataDivision.count(e))
            Empty(m_names.delimiter);
    }

    // The first element of a sibling list whose name does not begin with
    // "T__", when it is a statement delimiter.
    uint32_t DelimiterFrom(Cursor c) const
    {
        for (uint32_t k = Next(c); k != kNoEntry; k = Next(c)) {
            if (StartsWith(Name(NameOf(k)), "T__"))
                continue;
            return NameOf(k) == m_names.delimiter ? k : kNoEntry;
        }
        return kNoEntry;
    }

    void StatementDelimiters(const Cursor& afterStatement, const Cursor& afterList)
    {
        const uint32_t d1 = DelimiterFrom(afterStatement);
        bool statementFollows = false;
        {
            Cursor c = afterStatement;
            for (uint32_t k = Next(c); k != kNoEntry && !statementFollows; k = Next(c))
                statementFollows = NameOf(k) == m_names.delimited;
        }
        const uint32_t d2 = statementFollows ? kNoEntry : DelimiterFrom(afterList);
        Cursor none;
        if (d1 != kNoEntry)
            Apply(d1, afterStatement.parentName, none);
        if (d2 != kNoEntry)
            Apply(d2, afterList.parentName, none);
        if (d1 == kNoEntry && d2 == kNoEntry)
            Empty(m_names.delimiter);
    }

    void StatementListContent(uint32_t e, const Cursor& afterList)
    {
        Cursor c = Children(e, false);
        for (uint32_t k = Next(c); k != kNoEntry; k = Next(c)) {
            const uint32_t n = NameOf(k);
            if (n == m_names.body) {
                Apply(k, c.parentName, c);
            } else if (n == m_names.delimited && HasChildNamed(k, m_names.labeled)) {
                Full("1", "1");
                ApplyGrandchildren(k, m_names.labeled);
                StatementDelimiters(c, afterList);
                End(m_names.full);
            } else if (n == m_names.delimited) {
                Full("1", "1");
                Empty(m_names.label);
                ApplyElementChildren(k, c.parentName);
                StatementDelimiters(c, afterList);
                End(m_names.full);
            } else if (n == m_names.delimiter) {
                // Moved into the statement before it.
            } else {
                Apply(k, c.parentName, c);
            }
        }
    }

    // The priority-10 template: statement lists and shapes, expressions,
    // the main source section.
    void ApplyShapeRule(uint32_t e, uint32_t n, uint32_t parentName, const Cursor& siblings)
    {
        const Names& m = m_names;
        if (n == parentName && n != m.body && !m.NestedChain(n)) {
            ApplyChildren(e, parentName);
        } else if (n == m.body && parentName == m.body) {
            StatementListContent(e, siblings);
        } else if (n == m.body) {
            Start(m.statements);
            StatementListContent(e, siblings);
            End(m.statements);
        } else if (n != parentName && HasChildNamed(e, n) && !m.NestedChain(n) && n != m.mainSource) {
            ChainRoot(e, parentName);
        } else if (n == m.delimited && HasChildNamed(e, m.labeled)) {
            Full("1", "1");
            ApplyGrandchildren(e, m.labeled);
            Cursor c = Children(e, false);
            Cursor none;
            for (uint32_t k = Next(c); k != kNoEntry; k = Next(c))
                if (NameOf(k) == m.delimiter)
                    Apply(k, n, none);
            MissingDelimiter(e);
            End(m.full);
        } else if (n == m.delimited) {
            Full("1", "0");
            Empty(m.label);
            ApplyElementChildren(e, parentName);
            MissingDelimiter(e);
            End(m.full);
        } else if (n == m.labeled) {
            Full("0", "1");
            ApplyElementChildren(e, parentName);
            Empty(m.delimiter);
            End(m.full);
        } else if (n == m.statement && parentName == m.statements) {
            Full("0", "0");
            Empty(m.label);
            CopyElement(e, parentName);
            Empty(m.delimiter);
            End(m.full);
        } else if (n == m.statements) {
            Start(n);
            Cursor c = Children(e, false);
            for (uint32_t k = Next(c); k != kNoEntry; k = Next(c)) {
                if (NameOf(k) == m.delimitedGroup)
                    ApplyElementChildren(k, n);
                else
                    Apply(k, n, c);
            }
            End(n);
        } else {
            CopyElement(e, parentName);
        }
    }

    TreePool& m_pool;
    std::string_view m_text;
    std::string& m_out;
    static constexpr size_t kSpillBytes = size_t(1) << 20;
    const SerialSpill* m_spill;
    bool m_spillFailed = false;
    Names m_names;
    bool m_startOpen = false;
    std::unordered_set<uint32_t> m_failedHeads;
    std::unordered_set<uint32_t> m_afterDataDivision;
};

} // namespace

bool WriteSerialForm(TreePool& pool, uint32_t root, std::string_view text, std::string& out, const SerialSpill& spill)
{
    out.clear();  // keeps the room the caller made
    if (root == kNoEntry || !pool.Holds(root) || pool.At(root).kind() != TreeEntry::kElement)
        return false;
    SerialWriter writer(pool, text, out, &spill);
    if (!writer.Write(root)) {
        out.clear();
        return false;
    }
    return true;
}

} // namespace vqparser
