// Fixed-column RPG into the labelled field lines the RPG grammar reads:
// each specification line of a known type is split by the column layout of
// its type, blocks of calculations are marked where they open and close,
// and every formatted line is closed by a group marker line.
#include <cstdlib>

#include "plugin/ParserSettings.h"
#include "preformat/ScriptFormatter.h"
#include "preformat/TextColumns.h"
#include "runtime/logging/LogWrapper.h"

namespace vqparser::preformat {

namespace {

using Section = ScriptFormatter::IBMRpgSection;

// One output line cut from a specification line: the label followed by the columns first to last,
// both included. {U"FD", 36, 43} takes 8 columns.
struct Field {
    const char32_t* label;
    size_t first; // columns, from 1
    size_t last;
};

// The same numbers as the option's values, so that a number read from IBMRPG_VERSION can be used
// as the version directly.
constexpr int kIle = 0;
constexpr int kRpg400 = 1;

// Gives the fields of a section in one version, or nullptr where there is no layout; a line of
// such a section is left out unless the caller copies it. Definition and Procedure have a layout
// in ILE alone. The vectors are static, so the pointers stay valid.
const std::vector<Field>* Layout(Section s, int version)
{
    // Within a layout the fields follow each other without a gap from column 7 to 80. Moving one
    // border means moving its neighbour's as well, or columns get lost or doubled.
    static const std::vector<Field> ileF{{U"F", 7, 35}, {U"FD", 36, 43}, {U"FO", 44, 80}};
    static const std::vector<Field> ileD{{U"D", 7, 42}, {U"DK", 43, 80}};
    static const std::vector<Field> ileC{{U"C", 7, 80}};
    static const std::vector<Field> ileI{{U"I", 7, 80}};
    static const std::vector<Field> ileO{{U"O", 7, 80}};
    static const std::vector<Field> ileP{{U"P", 7, 43}, {U"PK", 44, 80}};
    static const std::vector<Field> oldF{{U"F", 7, 39}, {U"FD", 40, 72}, {U"FO", 73, 80}};
    static const std::vector<Field> oldC{{U"C", 7, 59}, {U"COM", 60, 80}};
    static const std::vector<Field> oldI{{U"I", 7, 42}, {U"IF", 43, 74}, {U"COM", 75, 80}};
    static const std::vector<Field> oldO{{U"O", 7, 37}, {U"OF", 38, 74}, {U"COM", 75, 80}};
    if (version == kIle) {
        switch (s) {
        case Section::File: return &ileF;
        case Section::Definition: return &ileD;
        case Section::Calculation: return &ileC;
        case Section::Input: return &ileI;
        case Section::Output: return &ileO;
        case Section::Procedure: return &ileP;
        default: return nullptr;
        }
    }
    if (version == kRpg400) {
        switch (s) {
        case Section::File: return &oldF;
        case Section::Calculation: return &oldC;
        case Section::Input: return &oldI;
        case Section::Output: return &oldO;
        default: return nullptr;
        }
    }
    return nullptr;
}

Section SectionOf(char32_t letter)
{
    switch (letter) {
    case U'H': case U'h': return Section::Control;
    case U'F': case U'f': return Section::File;
    case U'D': case U'd': return Section::Definition;
    case U'C': case U'c': return Section::Calculation;
    case U'I': case U'i': return Section::Input;
    case U'O': case U'o': return Section::Output;
    case U'P': case U'p': return Section::Procedure;
    case U'E': case U'e': return Section::Extension;
    case U'L': case U'l': return Section::LineCounter;
    default: return Section::Other;
    }
}

char32_t Upper(char32_t c) { return (c >= U'a' && c <= U'z') ? c - U'a' + U'A' : c; }

// `first` counts from 1, and as many columns are compared as the text is long: 7 with "/free"
// looks at columns 7 to 11.
bool ColumnsEqualNoCase(const std::u32string& line, size_t first, const char* text)
{
    const std::u32string cols = Columns(line, first - 1, std::char_traits<char>::length(text));
    return EqualsNoCase(Encode(cols), text);
}

using Pending = std::vector<std::vector<std::u32string>>;

// Puts the labelled fields of one line into pending, replacing what was there, and for a
// calculation marks the start or end of a block and keeps the depth. Nothing is written here: the
// caller writes pending when it reaches the next line, and chooses the group marker by the depth
// this line left.
void FormatSection(const std::u32string& line, Pending& pending, Section section, int version, int& depth)
{
    const std::vector<Field>* layout = Layout(section, version);
    if (!layout)
        return;
    pending.assign(layout->size(), {});
    const std::u32string line80 = Columns(line, 0, 80);
    for (size_t f = 0; f < layout->size(); ++f) {
        const Field& field = (*layout)[f];
        // Fields that start beyond the line's end stay empty groups: with 40 columns a definition
        // line gives "D" but no "DK", which starts at column 43.
        if (field.first > line80.size())
            break;
        pending[f].push_back(std::u32string(field.label) + Columns(line80, field.first - 1, field.last - field.first + 1));
    }
    if (section != Section::Calculation || pending.empty() || pending[0].empty())
        return;
    std::u32string& text = pending[0][0];
    // Positions count from 1: the code stands at column 26 (ILE) or 28.
    const size_t position = version == kIle ? 21 : 23;
    if (text.size() < position)
        return;
    // Index 0 of the text is the label "C", so index n holds column 6 + n: index 20 is column 26
    // in ILE, index 22 is column 28 in RPG/400.
    const size_t at = position - 1;
    // Five columns are read, hence "SELEC" for SELECT; the prefix tests take in the variants, such
    // as IFEQ, DOW or ENDSR.
    const std::string op = ToUpper(Encode(Columns(text, at, 5)));
    if (op.rfind("IF", 0) == 0 || op.rfind("DO", 0) == 0 || op.rfind("CAS", 0) == 0 || op == "SELEC" || op == "BEGSR") {
        ++depth;
        text.insert(at, U"VelmoraBeg");
    } else if (op.rfind("END", 0) == 0) {
        // The marker goes in even when no block is open, but the depth does not fall below zero by
        // counting. Closing the outermost block leaves -1 as a signal to the caller: IF, DOW,
        // ENDDO, ENDIF give 1, 2, 1, -1.
        text.insert(at, U"VelmoraEnd");
        if (depth > 0 && --depth == 0)
            depth = -1;
    }
}

} // namespace

// Finds the version first, then walks the lines. A formatted line waits in pending until the next
// line or the end of the text, since its closing marker depends on whether it closed the outermost
// block.
void ScriptFormatter::FormatIBM_RPG()
{
    // The option holds a number (0 ILE, 1 RPG/400); it may come as text, as
    // a number, or as the name its valid values show.
    int version = 2;
    std::string versionText;
    int32_t number = -1;
    if (m_ctx.settings && m_ctx.settings->GetText("IBMRPG_VERSION", versionText)) {
        char* end = nullptr;
        const long v = std::strtol(versionText.c_str(), &end, 10);
        // The whole text must be a number: "1x" fails at *end, and an empty text, which strtol
        // reads as 0, is ruled out by its own test. "400" is a number but neither 0 nor 1, so it
        // goes on to the names below.
        if (!versionText.empty() && end && *end == '\0' && (v == kIle || v == kRpg400))
            version = static_cast<int>(v);
        else if (EqualsNoCase(versionText, "ILE"))
            version = kIle;
        else if (versionText == "400")
            version = kRpg400;
    } else if (m_ctx.settings && m_ctx.settings->GetInt("IBMRPG_VERSION", number)) {
        // Kept as text for the error message, which quotes the value.
        versionText = std::to_string(number);
        if (number == kIle || number == kRpg400)
            version = number;
    }
    // 2 stands for "not determined", so a setting of 2 is reported as unknown as well.
    if (version == 2) {
        // Without a layout every line would be dropped and the source passed
        // over as empty; a missing or wrong setting is said as such.
        m_ctx.error = versionText.empty() ? std::string("The RPG version (IBMRPG_VERSION) cannot be read.")
                                          : "Unknown IBMRPG_VERSION value \"" + versionText + "\": expected 0 (ILE) or 1 (400).";
        CLogWrapper::WriteLogF("\nError(parser): %s\n", m_ctx.error.c_str());
        set_Query(std::string());
        return;
    }

    std::u32string out;
    Pending pending;
    // Number of open blocks, or -1 from the closing of the outermost one until its "#" marker is
    // written.
    int depth = 0;
    bool inBlock = false;
    bool compileTimeData = false;
    // Writes the waiting fields and then the marker line. With nothing waiting it writes nothing,
    // unless forced to write the marker alone.
    const auto writeGroups = [&](const char32_t* marker, bool force) {
        if (pending.empty() && !force)
            return;
        for (const auto& group : pending)
            for (const auto& text : group)
                out += text + U"\n";
        out += marker;
        out += U"\n";
        pending.clear();
    };
    // Drops the first five columns, so that the copied line starts with the specification letter
    // of column 6.
    const auto copy = [&](const std::u32string& line) { out += Columns(line, 5) + U"\n"; };

    size_t pos = 0;
    while (pos < m_query.size()) {
        size_t end = m_query.find('\n', pos);
        if (end == std::string::npos)
            end = m_query.size();
        // Decoded, so that columns count characters and not the bytes of their encoding.
        std::u32string line = Decode(std::string_view(m_query).substr(pos, end - pos));
        pos = end + 1;

        // Also guards the accesses to line[0], line[1] and line[5] below.
        if (line.size() < 6)
            continue;
        // In ILE a line starting with "**" opens the data part. The flag stays set to the end of
        // the text, and longer lines go out whole, their first five columns included.
        if (version == kIle && (compileTimeData || (line[0] == U'*' && line[1] == U'*'))) {
            compileTimeData = true;
            if (line.size() > 6) {
                out += line + U"\n";
                continue;
            }
        }
        // Closes the group of the line before: "#" when that line closed the outermost block, "$"
        // otherwise. The signal is then used up and the count starts again from 0.
        writeGroups(depth == -1 ? U"#" : U"$", false);
        if (depth == -1)
            depth = 0;

        const Section section = SectionOf(line[5]);
        const bool known = section != Section::Other;
        // The letter alone, with no column 7, has nothing to format.
        if (line.size() == 6 && known)
            continue;
        if (version == kRpg400 && section == Section::Calculation) {
            // The opening line itself falls through to the copy under inBlock below; the
            // comparison ignores case.
            if (!inBlock && ColumnsEqualNoCase(line, 7, "/exec sql"))
                inBlock = true;
            if (inBlock && ColumnsEqualNoCase(line, 7, "/end-exec")) {
                copy(line);
                // Lines of the block were copied and left nothing in pending, so the "$" that
                // closes the SQL statement has to be forced. A /free block gets no such marker.
                writeGroups(U"$", true);
                inBlock = false;
                continue;
            }
        }
        if (version == kIle) {
            if (!inBlock && ColumnsEqualNoCase(line, 7, "/free"))
                inBlock = true;
            if (inBlock && ColumnsEqualNoCase(line, 7, "/end-free")) {
                copy(line);
                inBlock = false;
                continue;
            }
        }
        // Copied and formatted lines carry an upper-case letter, or a blank where the letter is
        // not a known one. The lines that end a block have been copied before this, with their
        // letter as written.
        line[5] = known ? Upper(line[5]) : U' ';
        if (inBlock) {
            copy(line);
            continue;
        }
        const char32_t c7 = line.size() > 6 ? line[6] : U'\0';
        if (version == kIle) {
            // Control lines, comments and directives are copied as they are; a line that is none
            // of these and has no layout is left out.
            if (section == Section::Control || c7 == U'*' || c7 == U'/')
                copy(line);
            else if (Layout(section, version) && line.size() > 6)
                FormatSection(line, pending, section, version, depth);
        } else {
            // E and L lines have no layout in RPG/400 and are copied, or they would be lost.
            if (section == Section::Control || section == Section::Extension || section == Section::LineCounter || c7 == U'*')
                copy(line);
            else if (Layout(section, version) && line.size() > 6)
                FormatSection(line, pending, section, version, depth);
        }
    }
    // The last line has no successor to close its group.
    writeGroups(depth == -1 ? U"#" : U"$", false);
    set_Query(Encode(out));
}

} // namespace vqparser::preformat
