// One object through the converter plug-in: its source text in, the target
// text out; a failed conversion leaves a commented error block in front of
// the source and is recorded on the object, in the log and in the reports.
// A script with statements the grammar does not know converts the others:
// the rules write each unknown one back as a comment flagged with its line,
// and every one is reported here, the object counted as needing work.
#include "driver/Morvane.h"

#include "convert/DumpViews.h"
#include "reading/scripts/CopyLines.h"
#include "reading/scripts/ServerTexts.h"

#include "access/CVQDBOptionWrapper.h"
#include "database/VQDBDatabaseInfo.h"
#include "dbms/DBMSTypes.h"
#include "dbms/VQDBObjectTypes.h"
#include "encoding/PackedText.h"
#include "encoding/PackedTextList.h"
#include "ddl/writers/conventions/WriterConventions.h"
#include "files/ScriptSize.h"
#include "interfaces/IVQDBObjectInfo.h"
#include "interfaces/IVQDBSQLConverter2.h"
#include "names/converter/FitName.h"
#include "parserglue/VQDBConverterHelpers.h"
#include "reading/scripts/SqliteText.h"
#include "texthelpers/ControlBytes.h"
#include "report/assessment/TargetsAnalyzer.h"
#include "report/manager/ReportManager.h"
#include "runtime/logging/LogWrapper.h"
#include "runtime/rules/RulesFolder.h"
#include "xml/XmlEntities.h"

#include <malloc.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <map>
#include <set>
#include <string>
#include <strings.h>
#include <string_view>
#include <utility>
#include <vector>

namespace {

constexpr const char* kEmbeddedSqlWarning =
    "Warning: Embedded SQL was not found.\nPlease check if the file contains embedded SQL.\n"
    "If the file contains embedded SQL but the tool cannot recognize it,\nthe log names the file, and "
    "docs/architecture.md says which embedded SQL is read.";

std::string TextOption(const std::shared_ptr<IVQDBObjectInfo>& object, const char* name)
{
    Vqe::U8CString value;
    CVQDBOptionWrapper::GetParam(object, name, value);
    return value.c_str();
}

// The lines the rules flagged in the converted tree (a statement written
// back as a comment, a column type kept as written): each flag is an
// element that carries its line. The script's own text reaches a tree
// escaped, so none of it can pose as one.
std::vector<long> FlaggedLines(const std::string& tree, std::string_view flag)
{
    std::vector<long> lines;
    for (std::size_t at = tree.find(flag); at != std::string::npos; at = tree.find(flag, at + flag.size()))
        lines.push_back(std::strtol(tree.c_str() + at + flag.size(), nullptr, 10));
    return lines;
}

// The marks `flag` of the tree that name what they are about (`<flag
// line="3" object="..."/>`), in document order: each one's line and the
// name (empty where a mark names none).
// A collation's marks say also which collation it was and which it became;
// a key's, that the target's key may also refuse values the source holds
// apart (refuses="maybe"), or that the rules left the key out rather than
// write it weaker (left_out="1").
struct NamedMark {
    long line;
    std::string name;
    std::string collation;
    std::string target;
    std::string refuses;
    std::string leftOut;
    std::string piece;
};
std::vector<NamedMark> NamedMarks(const std::string& tree, std::string_view flag)
{
    std::vector<NamedMark> marks;
    for (std::size_t at = tree.find(flag); at != std::string::npos; at = tree.find(flag, at + flag.size())) {
        NamedMark mark{std::strtol(tree.c_str() + at + flag.size(), nullptr, 10), {}, {}, {}, {}, {}, {}};
        const std::size_t close = tree.find('>', at);
        // An attribute is looked for in the mark's own element alone: one
        // the mark does not carry was looked for to the end of the tree, at
        // every mark, a script's thousands of marks taking time growing
        // with the square of their count.
        const std::string_view element = std::string_view(tree).substr(at, close == std::string::npos ? std::string::npos : close - at);
        const auto attribute = [&](const std::string& key) {
            const std::size_t within = element.find(" " + key + "=\"");
            if (within == std::string_view::npos)
                return std::string();
            const std::size_t found = at + within;
            const std::size_t begin = found + key.size() + 3;
            return Vqe::XmlTextDecoded(std::string_view(tree).substr(begin, tree.find('"', begin) - begin));
        };
        mark.name = attribute("object");
        mark.collation = attribute("collation");
        mark.target = attribute("target");
        mark.refuses = attribute("refuses");
        mark.leftOut = attribute("left_out");
        mark.piece = attribute("piece");
        marks.push_back(std::move(mark));
    }
    return marks;
}

// The statements the rules wrote back under an "Unconverted statement"
// flag, in document order: each one's text as the script has it, without
// the flag line and the comment marks the rules put before its lines (and
// with the source's own spellings given back where restore is set). They
// are held packed: a script's thousands of them, each a statement's whole
// text, stood whole beside the tree they are read from.
void FlaggedTexts(const std::string& tree, bool restore, Vqe::PackedTextList& texts)
{
    static const std::string_view open = "<unconverted_statement line=\"";
    static const std::string_view close = "</unconverted_statement>";
    for (std::size_t at = tree.find(open); at != std::string::npos; at = tree.find(open, at + open.size())) {
        const std::size_t begin = tree.find('>', at);
        const std::size_t end = tree.find(close, at);
        if (begin == std::string::npos || end == std::string::npos || end < begin)
            break;
        const std::string comment = Vqe::XmlTextDecoded(std::string_view(tree).substr(begin + 1, end - begin - 1));
        std::string text;
        std::size_t line = comment.find('\n');
        while (line != std::string::npos && line + 1 < comment.size()) {
            const std::size_t next = comment.find('\n', line + 1);
            std::string_view row = std::string_view(comment).substr(line + 1, next == std::string::npos ? std::string::npos : next - line - 1);
            if (row.substr(0, 3) == "-- ")
                row.remove_prefix(3);
            else if (row.substr(0, 2) == "--")
                row.remove_prefix(2);
            text += (text.empty() ? "" : "\n") + std::string(row);
            line = next;
        }
        while (!text.empty() && (text.back() == '\n' || text.back() == ' '))
            text.pop_back();
        // A script's statement moved after COPY rows keeps the marks of its
        // lines in its text (reading/scripts/CopyLines.h): the report shows
        // the text as the script holds it.
        if (restore && text.find("/*" + reading::CopyLineMark()) != std::string::npos)
            text = reading::WithoutCopyLineMarks(text);
        texts.Add(restore ? morvane_scripts::RestoreSourceLetters(text) : text);
    }
}

std::size_t CountOf(const std::string& text, std::string_view what)
{
    std::size_t n = 0;
    for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + what.size()))
        ++n;
    return n;
}

// Writes a warning for each statement of a SQLite script that the sqlite3
// shell reads with one it refuses and never runs (the reading of the
// script left a note in its place), and gives their count.
template <typename Note>
std::size_t NoteSqliteShellDrops(const std::shared_ptr<IVQDBObjectInfo>& object, const Note& note)
{
    const std::vector<reading::SqliteShellDrop> drops =
        reading::SqliteShellDropsOf(TextOption(object, "SqliteShellDrops"));
    for (const reading::SqliteShellDrop& drop : drops) {
        const std::string text = "line " + std::to_string(drop.line) +
                                 " - statement dropped with a note: sqlite3 refuses the statement of line " +
                                 std::to_string(drop.refusedLine) +
                                 " by its syntax and runs nothing more of the lines it read with it";
        object->add_ConvWarning(text.c_str());
        note("Warning: ", text, false);
    }
    return drops.size();
}

// Writes an error for each statement of a SQLite script that sqlite3
// refuses by its syntax and each command of its shell (the reading of the
// script wrote each as a comment after a note), counts it among those
// needing manual work, and gives their count.
template <typename Note>
std::size_t NoteSqliteRefusals(const std::shared_ptr<IVQDBObjectInfo>& object, const Note& note, std::size_t& commented,
                               std::string& commentedLines)
{
    const std::vector<reading::SqliteRefusal> refused = reading::SqliteRefusalsOf(TextOption(object, "SqliteRefusals"));
    for (const reading::SqliteRefusal& refusal : refused) {
        const std::string text = "line " + std::to_string(refusal.line) +
                                 " - statement not converted: sqlite3 refuses it by its syntax (" + refusal.message +
                                 "); it is written back as a comment and needs manual work";
        note("Error(conversion): ", text, true);
        ++commented;
        commentedLines += (commentedLines.empty() ? " (line " : ", ") + std::to_string(refusal.line);
    }
    // And each command of the sqlite3 shell, with why.
    const std::vector<reading::SqliteRefusal> commands = reading::SqliteRefusalsOf(TextOption(object, "SqliteShellCommands"));
    for (const reading::SqliteRefusal& command : commands) {
        const std::string text = "line " + std::to_string(command.line) + " - statement not converted: " +
                                 command.message + "; it is written back as a comment and needs manual work";
        note("Error(conversion): ", text, true);
        ++commented;
        commentedLines += (commentedLines.empty() ? " (line " : ", ") + std::to_string(command.line);
    }
    return refused.size() + commands.size();
}

// What the rules flagged in the converted script: a column type without a
// mapping, one mapped to text for want of a counterpart, a dropped GRANT or
// REVOKE, a FULLTEXT key made a GIN index and a dropped INHERITS are
// warnings on the object; a statement the grammar did not know
// is reported with its line in the log, in the report's error table and on
// the object, and the conversion then counts as needing manual work (-1),
// with the converted text kept.
int ReportRuleFlags(IMorvaneInternal* driver, IVQDBSQLConverter2& converter,
                                const std::shared_ptr<IVQDBObjectInfo>& object)
{
    Vqe::U8CString targetTree;
    const bool treeRead = converter.get_TargetXML(targetTree) >= 0;
    auto reports = ReportManager::Factory(driver);
    // The report's data is written whole at each change of it: the findings
    // of a script, one for each flagged statement, are written once, after
    // the last of them.
    const ReportManager::HeldUpdates held(reports);
    // A finding of the script goes to the log under its heading and to the
    // object's report: an error (the object needs manual work) or a warning.
    auto note = [&](const char* heading, const std::string& text, bool error) {
        CLogWrapper::WriteLog(("\n" + std::string(heading) + text + "\n").c_str());
        if (!reports || !object)
            return;
        if (error)
            reports->AddError_ToMFAO(ConversionReport::CM_PARSER_ERROR, object, Vqe::U8CString(text));
        else
            reports->AddWarnings_ToMFAO(object, Vqe::U8CString(text));
    };
    // A tree the converter kept packed and cannot give back leaves the
    // flags unknown: the object needs work, never a run that reads as clean.
    if (!treeRead) {
        const std::string text = "the marks the rules left in the converted tree cannot be read back: what they flag "
                                 "is not known; the converted text is written, and needs review";
        note("Error(conversion): ", text, true);
        converter.SetLastError(0, text.c_str(), nullptr, nullptr);
        return -1;
    }
    // A mark the rules leave in the target tree (its element up to the line
    // number) and what it says of the line.
    struct Flag {
        const char* element;
        const char* text;
    };
    static const Flag flags[] = {
        {"<unmapped_type line=\"", "the column's data type has no mapping for the target; it is kept as written"},
        {"<fallback_type line=\"", "the column's data type has no counterpart in the target; it becomes a text column "
                                    "that holds the source's text form of its values"},
        {"<typeless_column line=\"", "the column names no type in the source, which keeps any value there as given; "
                                       "it becomes the target's binary type, which holds each value's bytes (a number or a "
                                       "text as the bytes of its text)"},
        {"<privilege_dropped line=\"", "GRANT or REVOKE of the source is dropped: its users and roles are not the "
                                       "target's; set the target's privileges by hand"},
        {"<fulltext_index line=\"", "FULLTEXT key becomes a GIN index over to_tsvector('simple', ...) of its columns: "
                                    "queries that searched with MATCH ... AGAINST must search with to_tsvector"},
        {"<identity_dropped line=\"", "AUTO_INCREMENT of a BIGINT UNSIGNED column is dropped: the column is NUMERIC(20), "
                                       "which holds all of its values, and PostgreSQL has no identity of that type; a "
                                       "new row must be given its key"},
        {"<identity_range line=\"", "BIGINT UNSIGNED AUTO_INCREMENT becomes BIGINT with an identity: no key of the "
                                      "source reached 2^63, but keys above 9223372036854775807, which the source's type "
                                      "takes, cannot be held"},
        {"<serial_range line=\"", "SERIAL (BIGINT UNSIGNED NOT NULL AUTO_INCREMENT UNIQUE) becomes BIGINT with an "
                                     "identity: keys above 9223372036854775807, which the source's type takes, cannot be "
                                     "held, and a negative key, which it refuses, is taken"},
        {"<narrowed_number line=\"", "the column's numeric has no precision, which holds any number of digits: it "
                                        "becomes DECIMAL(65,30), which holds 35 digits before the point and 30 after it; "
                                        "a value with more is rounded or refused"},
        {"<xml_text line=\"", "the column's xml type has no counterpart in the target: it becomes a text column, "
                                "whose values are not checked as XML"},
        {"<spatial_text line=\"", "the spatial column becomes TEXT holding the WKT of its values (ST_AsText): PostgreSQL "
                                    "has no built-in type for it (PostGIS's geometry is an extension)"},
        {"<zero_date_default line=\"", "the column's default is a zero date, which PostgreSQL has no value for: the default "
                                         "is dropped; the rows' zero dates are loaded as NULL, or kept apart where the column "
                                         "is NOT NULL"},
        {"<inheritance_dropped line=\"", "INHERITS of a table is dropped: the target has no table inheritance; the "
                                          "table holds its parents' columns and its own rows, and a query of a parent "
                                          "no longer reads them"},
    };
    for (const Flag& flag : flags)
        for (const long line : FlaggedLines(targetTree.str(), flag.element)) {
            const std::string text = "line " + std::to_string(line) + " - " + flag.text;
            if (object)
                object->add_ConvWarning(text.c_str());
            note("Warning: ", text, false);
        }
    // A comment that the target cannot keep as it is (longer than its
    // limit, a character beyond U+FFFF) is changed by the rules so that the
    // table is created: the warning names the column or table whose comment
    // changed, and how.
    static const struct {
        const char* element;
        const char* what;
        const char* change;
    } comments[] = {
        {"<column_comment_cut line=\"", "column",
         "is longer than the 1024 characters that MySQL and MariaDB keep of it: it is cut to its first 1024"},
        {"<table_comment_cut line=\"", "table",
         "is longer than the 2048 characters that MySQL and MariaDB keep of it: it is cut to its first 2048"},
        {"<column_comment_wide line=\"", "column",
         "holds characters beyond U+FFFF, which MySQL and MariaDB cannot keep in a comment: each is written as '?'"},
        {"<table_comment_wide line=\"", "table",
         "holds characters beyond U+FFFF, which MySQL and MariaDB cannot keep in a comment: each is written as '?'"},
        // A MariaDB sequence is a table: its comment is the table's.
        {"<sequence_comment_cut line=\"", "sequence",
         "is longer than the 2048 characters that MariaDB keeps of it: it is cut to its first 2048"},
        {"<sequence_comment_wide line=\"", "sequence",
         "holds characters beyond U+FFFF, which MariaDB cannot keep in a comment: each is written as '?'"},
        {"<sequence_comment_dropped line=\"", "sequence",
         "is lost: the sequence is no sequence of the target here (a column's AUTO_INCREMENT, or made by no "
         "statement of the script)"},
    };
    for (const auto& kind : comments) {
        for (const NamedMark& mark : NamedMarks(targetTree.str(), kind.element)) {
            const std::string text = "line " + std::to_string(mark.line) + " - the comment of the " + kind.what +
                                     " \"" + DDL::ShownName(mark.name) + "\" " + kind.change;
            if (object)
                object->add_ConvWarning(text.c_str());
            note("Warning: ", text, false);
        }
    }
    // A column's collation becomes the target's nearest one, or goes where
    // the target has none near it; a column constraint's name that the
    // target takes nowhere goes.
    for (const NamedMark& mark : NamedMarks(targetTree.str(), "<collation_mapped line=\"")) {
        const std::string text = "line " + std::to_string(mark.line) + " - the collation \"" +
                                 DDL::ShownName(mark.collation) + "\" of the column \"" + DDL::ShownName(mark.name) +
                                 "\" becomes " + mark.target +
                                 ", the target's nearest one: some texts may compare or sort otherwise";
        if (object)
            object->add_ConvWarning(text.c_str());
        note("Warning: ", text, false);
    }
    for (const NamedMark& mark : NamedMarks(targetTree.str(), "<collation_dropped line=\"")) {
        const std::string text = "line " + std::to_string(mark.line) + " - the collation \"" +
                                 DDL::ShownName(mark.collation) + "\" of the column \"" + DDL::ShownName(mark.name) +
                                 "\" is dropped: the target has no collation near it, so the column takes its "
                                 "table's; set its collation by hand";
        if (object)
            object->add_ConvWarning(text.c_str());
        note("Warning: ", text, false);
    }
    // A name longer than the target keeps is written cut, ended with the
    // digits of its MD5 (the last stage of the rules): each such name is
    // named once with what it becomes, whatever made it long.
    static const struct {
        const char* element;
        std::size_t limit;
        names::LengthUnit unit;
        const char* keeps;
    } cuts[] = {
        {"<pg_name_cut line=\"", 63, names::LengthUnit::Bytes, "the 63 bytes PostgreSQL keeps"},
        {"<mysql_name_cut line=\"", 64, names::LengthUnit::Characters,
         "the 64 characters MySQL and MariaDB keep"},
    };
    for (const auto& cut : cuts) {
        std::set<std::string> named;
        for (const NamedMark& mark : NamedMarks(targetTree.str(), cut.element)) {
            if (!named.insert(mark.name).second)
                continue;
            const std::string text = "line " + std::to_string(mark.line) + " - the name \"" +
                                     DDL::ShownName(mark.name) + "\" is longer than " + cut.keeps + "; it is \"" +
                                     DDL::ShownName(names::FitName(mark.name, cut.limit, cut.unit)) + "\" there";
            if (object)
                object->add_ConvWarning(text.c_str());
            note("Warning: ", text, false);
        }
    }
    for (const NamedMark& mark : NamedMarks(targetTree.str(), "<constraint_name_dropped line=\"")) {
        const std::string text = "line " + std::to_string(mark.line) + " - the name \"" + DDL::ShownName(mark.name) +
                                 "\" of a column's constraint is dropped: the MySQL family takes no name there, so "
                                 "the constraint takes the one the target gives it";
        if (object)
            object->add_ConvWarning(text.c_str());
        note("Warning: ", text, false);
    }
    // A sequence the target cannot hold (MySQL has none; an option without
    // a counterpart) is written back as a comment: the object is not
    // converted, whatever else of it converted.
    const std::vector<long> sequences = FlaggedLines(targetTree.str(), "<sequence_needs_work line=\"");
    // Counted apart from the statements: a sequence object read from a
    // catalogue is not converted at all, a script's sequence is one of its
    // statements left for manual work.
    if (object && !sequences.empty())
        CVQDBOptionWrapper::SetParam(object, "FlaggedSequences", static_cast<int>(sequences.size()));
    for (const long line : sequences) {
        const std::string text = "line " + std::to_string(line) +
                                 " - sequence not converted: the target has no sequences, or an option of it has no "
                                 "counterpart there; it is written back as a comment and needs manual work";
        note("Error(parser): ", text, true);
    }
    // A statement whose text holds a character the target's text cannot be
    // given back is written back as a comment by the converter, and one
    // whose array constants' text the rules cannot tell by the rules; the
    // rest of the script is written.
    static const Flag unrestorable[] = {
        {"<unrestorable_nul line=\"", "it holds a NUL character (a NUL byte, or MySQL's \\0), which no text of the target holds"},
        {"<unrestorable_pictures line=\"", "it holds control characters beside their control pictures (U+2400 to "
                                            "U+241F), and the converted text cannot tell them apart"},
        {"<index_needs_work line=\"", "DROP INDEX names an index that the script does not create before it (or its "
                                        "table with a schema), so the index's name in the target, where a repeated index "
                                        "name takes its table's, is not known"},
        {"<array_needs_work line=\"", "an array of it holds a value whose text depends on the array's element type "
                                       "(a number with an exponent, a date word, a cast value)"},
        {"<routine_needs_work line=\"", "it calls a function or aggregate that the script creates itself, which the target "
                                         "would take for its own function of that name (the comment names it)"},
    };
    std::size_t commented = 0;
    std::string commentedLines;
    // A clause the target has no counterpart for, dropped by the rules
    // (the mark says which and what it meant), and a statement the rules
    // wrote back as a comment for a reason the mark gives.
    for (const NamedMark& mark : NamedMarks(targetTree.str(), "<clause_dropped line=\"")) {
        const std::string text = "line " + std::to_string(mark.line) + " - " + mark.name;
        if (object)
            object->add_ConvWarning(text.c_str());
        note("Warning: ", text, false);
    }
    // A key the target would hold more weakly than the source (the mark
    // says how): it is written, and the statement needs manual work. A
    // table's part whose only fault that is stands in its table's scripts
    // (what it says is kept on the part for its table's note), unless the
    // target's key may also refuse rows the source holds.
    int weakKeys = 0;
    bool keysLeftOut = false;
    std::string weakKeysText;
    for (const NamedMark& mark : NamedMarks(targetTree.str(), "<key_needs_work line=\"")) {
        const std::string text = "line " + std::to_string(mark.line) + " - " + mark.name + "; it needs manual work";
        note("Error(conversion): ", text, true);
        ++commented;
        if (mark.refuses.empty())
            ++weakKeys;
        keysLeftOut = keysLeftOut || mark.leftOut == "1";
        weakKeysText += (weakKeysText.empty() ? "" : "; ") + mark.name;
        commentedLines += (commentedLines.empty() ? " (line " : ", ") + std::to_string(mark.line);
    }
    if (object) {
        CVQDBOptionWrapper::SetParam(object, "KeysNeedWork", 0);
        CVQDBOptionWrapper::SetParam(object, "KeysNeedWorkText", Vqe::U8CString(weakKeysText.c_str()));
        CVQDBOptionWrapper::SetParam(object, "KeysLeftOut", keysLeftOut ? 1 : 0);
    }
    // Each change of an ALTER TABLE the rules wrote as statements of their
    // own is flagged alone (the others converted): the source's statement
    // is one statement needing work, counted once.
    std::set<std::string> flaggedPieces;
    for (const NamedMark& mark : NamedMarks(targetTree.str(), "<statement_needs_work line=\"")) {
        const std::string text = "line " + std::to_string(mark.line) + " - statement not converted: " + mark.name +
                                 "; it is written back as a comment and needs manual work";
        note("Error(conversion): ", text, true);
        if (!mark.piece.empty() && !flaggedPieces.insert(mark.piece).second)
            continue;
        ++commented;
        commentedLines += (commentedLines.empty() ? " (line " : ", ") + std::to_string(mark.line);
    }
    // A generated column stays generated: a VIRTUAL one of the MySQL family
    // is stored by PostgreSQL, which says so; one whose expression the rules
    // cannot vouch for in the target is written as the source has it and
    // needs manual work.
    for (const NamedMark& mark : NamedMarks(targetTree.str(), "<generated_made_stored line=\"")) {
        const std::string text = "line " + std::to_string(mark.line) + " - the VIRTUAL generated column \"" +
                                 DDL::ShownName(mark.name) + "\" becomes a STORED one: PostgreSQL has no virtual "
                                 "columns, it computes the value when a row is written and keeps it";
        if (object)
            object->add_ConvWarning(text.c_str());
        note("Warning: ", text, false);
    }
    // A SQLite default that calls SQLite's own date and time functions for
    // another time than the current one is dropped by the rules, as a
    // database's default of that kind is: carried, it would fail its table.
    for (const NamedMark& mark : NamedMarks(targetTree.str(), "<time_default_dropped line=\"")) {
        const std::string text = "line " + std::to_string(mark.line) + " - the default of the column \"" +
                                 DDL::ShownName(mark.name) + "\" calls SQLite's own date and time functions (another "
                                 "time than the current one), which the target has not: the default is left out";
        if (object)
            object->add_ConvWarning(text.c_str());
        note("Warning: ", text, false);
    }
    for (const NamedMark& mark : NamedMarks(targetTree.str(), "<generated_needs_work line=\"")) {
        const std::string text = "line " + std::to_string(mark.line) + " - the expression of the generated column \"" +
                                 DDL::ShownName(mark.name) + "\" calls a function whose meaning in the target is not "
                                 "known to be the same (or is no STORED one); it is written as the source has it and "
                                 "needs manual work";
        note("Error(conversion): ", text, true);
        ++commented;
        commentedLines += (commentedLines.empty() ? " (line " : ", ") + std::to_string(mark.line);
    }
    // Out of a database, such a column is left out of its table (the mark
    // names the table as its target): the table and its rows arrive, the
    // column counted on the log's line of what is left for manual work. The
    // report keeps it among the table's warnings: an error there would
    // stand for the table's own failure (a report names one per object),
    // and hide the reason its data could not be read.
    for (const NamedMark& mark : NamedMarks(targetTree.str(), "<generated_left_out line=\"")) {
        const std::string text = "line " + std::to_string(mark.line) + " - the generated column \"" +
                                 DDL::ShownName(mark.name) + "\" of table \"" + DDL::ShownName(mark.target) +
                                 "\" calls a function whose meaning in the target is not known to be the same (or "
                                 "refers to such a column): the table is created without it; the column needs manual "
                                 "work";
        if (object)
            object->add_ConvWarning(text.c_str());
        note("Error(conversion): ", text, false);
        if (reports)
            reports->AddLeftOutPart("generated column");
    }
    // Zero dates among a script's rows: NULL in PostgreSQL, counted by
    // column; into a NOT NULL column the INSERT stays as written, and
    // PostgreSQL refuses it.
    {
        std::vector<std::pair<std::string, std::pair<long, std::size_t>>> zeros;
        for (const NamedMark& mark : NamedMarks(targetTree.str(), "<zero_date_value line=\"")) {
            auto found = std::find_if(zeros.begin(), zeros.end(), [&](const auto& z) { return z.first == mark.name; });
            if (found == zeros.end())
                zeros.push_back({mark.name, {mark.line, 1}});
            else
                ++found->second.second;
        }
        for (const auto& [column, at] : zeros) {
            const std::string text = "line " + std::to_string(at.first) + " - the column \"" + DDL::ShownName(column) +
                                     "\" is given " + std::to_string(at.second) + " zero date(s) by the script's rows "
                                     "(the first at this line), which PostgreSQL has no value for: they are loaded as NULL";
            if (object)
                object->add_ConvWarning(text.c_str());
            note("Warning: ", text, false);
        }
        long last = -1;
        for (const NamedMark& mark : NamedMarks(targetTree.str(), "<zero_date_not_null line=\"")) {
            const std::string text = "line " + std::to_string(mark.line) + " - a row gives the NOT NULL column \"" +
                                     DDL::ShownName(mark.name) + "\" a zero date, which PostgreSQL has no value for: "
                                     "the INSERT is written as the source has it, PostgreSQL refuses it, and it needs "
                                     "manual work";
            note("Error(conversion): ", text, true);
            if (mark.line == last)
                continue;
            last = mark.line;
            ++commented;
            commentedLines += (commentedLines.empty() ? " (line " : ", ") + std::to_string(mark.line);
        }
    }
    for (const Flag& kind : unrestorable)
        for (const long line : FlaggedLines(targetTree.str(), kind.element)) {
            const std::string text = "line " + std::to_string(line) + " - statement not converted: " + kind.text +
                                     "; it is written back as a comment and needs manual work";
            note("Error(conversion): ", text, true);
            ++commented;
            commentedLines += (commentedLines.empty() ? " (line " : ", ") + std::to_string(line);
        }
    // A SQLite script's statements that sqlite3 refuses by their syntax,
    // written as a comment by the reading of the script
    // (reading/scripts/SqliteText.h): flagged, each by its line, with what
    // sqlite3 says of it. The grammar never read them.
    const std::size_t sqliteRefused = object ? NoteSqliteRefusals(object, note, commented, commentedLines) : 0;
    // The statements of a text the mysql client sends whole that come after
    // one that is not converted, flagged as that text is written again
    // (reading/scripts/ServerTexts.h).
    // And those after a statement flagged while the source's client stops
    // at its first error (.bail on, ON_ERROR_STOP), where the target's
    // client goes on (reading/scripts/ServerTexts.h), by that one's line.
    std::size_t commandHeld = 0;
    for (const auto& [option, why] :
         {std::pair<const char*, const char*>{"ServerTextFlaggedLines",
                                              "the source's server runs it only after the statement before it in "
                                              "the one text its client sends, which is not converted"},
          std::pair<const char*, const char*>{"ErrorStopFlaggedLines",
                                              "a statement after it, which the source's client stops before where "
                                              "this one fails (it stops at its first error there), and this one is "
                                              "not converted"},
          // A file's statements that a command of the mysql client before
          // them on their line holds, where the reading left it standing
          // (reading/scripts/CommandArguments.h): the client runs each.
          std::pair<const char*, const char*>{"CommandLineFlaggedLines",
                                              "a statement the mysql client runs after a command of its own on its "
                                              "line, written back with that command"}}) {
        const std::string flaggedLines = object ? TextOption(object, option) : std::string();
        for (const char* at = flaggedLines.c_str(); *at != '\0';) {
            char* after = nullptr;
            const long line = std::strtol(at, &after, 10);
            if (after == at)
                break;
            const std::string text = "line " + std::to_string(line) + " - statement not converted: " + why +
                                     "; it is written back as a comment and needs manual work";
            note("Error(conversion): ", text, true);
            ++commented;
            // Statements the scanner read inside a command's flag, never
            // as statements of their own: the script's count holds them.
            if (std::strcmp(option, "CommandLineFlaggedLines") == 0)
                ++commandHeld;
            commentedLines += (commentedLines.empty() ? " (line " : ", ") + std::to_string(line);
            at = *after == ',' ? after + 1 : after;
        }
    }
    if (!commentedLines.empty())
        commentedLines += ")";
    const std::vector<long> lines = FlaggedLines(targetTree.str(), "<unconverted_statement line=\"");
    // A script file's text crossed its body with marker words in place of
    // the source's own spellings (texthelpers/ControlBytes.h): the report
    // shows a statement as the script wrote it.
    Vqe::PackedTextList flaggedTexts;
    FlaggedTexts(targetTree.str(), object && !TextOption(object, "FilePath").empty(), flaggedTexts);
    // The statements the rules dropped, each with a note in its place (a
    // session setting, a database's CREATE or DROP, a GRANT): the notes are
    // markup of the rules, which no escaped text of the script can match.
    std::size_t dropped = 0;
    for (const std::string_view note : {"\">-- Session statement of the source dropped: ",
                                        "\">-- Statement of the source dropped: ",
                                        "\">-- Privilege statement of the source dropped "})
        dropped += CountOf(targetTree.str(), note);
    // A SQLite script's statements that the sqlite3 shell reads with one it
    // refuses before them and never runs, written as a note by the reading
    // of the script (reading/scripts/SqliteText.h): dropped, each by its line.
    const std::size_t shellDropped = object ? NoteSqliteShellDrops(object, note) : 0;
    dropped += shellDropped;
    // A stored program of a script of the target's own family (a routine,
    // a trigger, an event) is carried as the script wrote it: the grammar
    // did not know it, but it is no statement left for manual work. A
    // routine read from a database is an object of its own, which the
    // installed rules leave by name.
    const bool scriptFile = object && !TextOption(object, "FilePath").empty();
    const std::size_t carried = scriptFile ? CountOf(targetTree.str(), "<unconverted_statement carried=\"") : 0;
    // A script's trees are tens of bytes a source byte each: the copy of
    // one goes before the other's is taken.
    targetTree = Vqe::U8CString();
    // The converter counts them in its own tree as it finishes a text
    // (SourceUnknownStatements); a converter that did not is read through
    // a copy of its tree.
    std::size_t unknown = 0;
    int counted = -1;
    if (object && CVQDBOptionWrapper::GetParam(object, "SourceUnknownStatements", counted) && counted >= 0) {
        unknown = static_cast<std::size_t>(counted);
    } else {
        Vqe::U8CString sourceTree;
        converter.get_SourceXML(sourceTree);
        unknown = CountOf(sourceTree.str(), "<unconverted_statement>");
    }
    unknown = unknown > carried ? unknown - carried : 0;
    // A script's statements, counted for the log and its report: converted,
    // flagged for manual work, dropped with a note (a report entry of its
    // own only where some were not converted).
    int read = -1;
    if (object && !TextOption(object, "FilePath").empty() &&
        CVQDBOptionWrapper::GetParam(object, "SourceStatements", read) && read >= 0) {
        const std::size_t flagged = unknown + commented + sequences.size();
        const std::size_t total = static_cast<std::size_t>(read) + shellDropped + sqliteRefused + commandHeld;
        const std::size_t converted = total > flagged + dropped ? total - flagged - dropped : 0;
        const std::string counts = std::to_string(total) + " statement(s) of the script: " + std::to_string(converted) +
                                   " converted, " + std::to_string(flagged) + " flagged for manual work, " +
                                   std::to_string(dropped) + " dropped with a note";
        // The log gives them on the script's status line.
        CVQDBOptionWrapper::SetParam(object, "StatementCounts", Vqe::U8CString(counts));
        if (reports && (flagged > 0 || dropped > 0))
            reports->AddWarnings_ToMFAO(object, Vqe::U8CString(counts));
    }
    if (unknown == 0 && sequences.empty() && commented == 0)
        return 0;
    if (unknown == 0) {
        std::string summary;
        if (commented)
            summary = std::to_string(commented) + " statement(s) of the script need manual work" + commentedLines;
        if (!sequences.empty())
            summary += (summary.empty() ? "" : "; ") + std::to_string(sequences.size()) + " sequence(s) of the script need manual work";
        converter.SetLastError(0, summary.c_str(), nullptr, nullptr);
        if (object && commented)
            CVQDBOptionWrapper::SetParam(object, "UnconvertedStatements", static_cast<int>(commented));
        if (object && sequences.empty() && static_cast<std::size_t>(weakKeys) == commented)
            CVQDBOptionWrapper::SetParam(object, "KeysNeedWork", weakKeys);
        return -1;
    }
    std::string where;
    // Each error would update every view, the report's data file rewritten
    // whole after each: a dump's thousands of triggers took time growing
    // with the square of their count. The views are updated once, after
    // the last.
    const auto model = reports && object && lines.size() > 1 ? reports->GetModel() : nullptr;
    if (model)
        model->Root("MigrationReport", false);
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const long line = lines[i];
        const std::string text = "line " + std::to_string(line) +
                                 " - statement not converted: the grammar does not know it; it is written back as a "
                                 "comment and needs manual work";
        // The log names it by its line; the report's error table holds its
        // whole text, a routine's or trigger's body and all.
        CLogWrapper::WriteLog(("\nError(parser): " + text + "\n").c_str());
        // A text that cannot be read back (its packed block is damaged)
        // leaves the line and the reason.
        std::string flagged;
        if (reports && object)
            reports->AddError_ToMFAO(ConversionReport::CM_PARSER_ERROR, object,
                                     Vqe::U8CString(i < flaggedTexts.Size() && flaggedTexts.At(i, flagged)
                                                        ? text + ":\n" + flagged
                                                        : text));
        where += (where.empty() ? " (line " : ", ") + std::to_string(line);
    }
    if (model)
        model->UpdateManual();
    if (!where.empty())
        where += ")";
    // A direction without rules has no stage that comments them out: the
    // statements stand in the target text as the source wrote them, and
    // the run still says they need work.
    if (lines.size() < unknown) {
        const std::string text = std::to_string(unknown - lines.size()) +
                                 " statement(s) not converted: the grammar does not know them and no rule of this "
                                 "direction comments them out; they need manual work";
        note("Error(parser): ", text, true);
    }
    if (commented) {
        where = where.empty() ? commentedLines : where.substr(0, where.size() - 1) + ", " + commentedLines.substr(7);
    }
    const std::string summary = std::to_string(unknown + commented) + " statement(s) of the script need manual work" + where;
    converter.SetLastError(0, summary.c_str(), nullptr, nullptr);
    if (object)
        CVQDBOptionWrapper::SetParam(object, "UnconvertedStatements", static_cast<int>(unknown + commented));
    return -1;
}

// The word a statement of the kind begins with after CREATE: the token a
// grammar that does not know the kind stumbles on first.
std::string KindKeyword(int type)
{
    switch (type) {
    case VQDB_DBO_STOREDPROCEDURE: return "PROCEDURE";
    case VQDB_DBO_FUNCTION: return "FUNCTION";
    case VQDB_DBO_TRIGGER: return "TRIGGER";
    case VQDB_DBO_PACKAGE: return "PACKAGE";
    case VQDB_DBO_SEQUENCE: return "SEQUENCE";
    case VQDB_DBO_SYNONYM: return "SYNONYM";
    case VQDB_DBO_USERDEFINEDTYPE: return "TYPE";
    default: return "";
    }
}

// A script that failed is written as its text behind the comment mark,
// every line of it, under its reason: its part, run by hand, runs none of
// it (a client command, a DROP of the script's). The mark ends at a
// carriage return too, where psql ends a comment.
std::string CommentedScript(const std::string& text)
{
    std::string out = "-- ";
    out.reserve(text.size() + text.size() / 16 + 8);
    std::size_t i = 0;
    if (text.compare(0, 4, "----") == 0)
        i = 4;
    for (; i < text.size(); ++i) {
        const char c = text[i];
        out += c;
        const bool lineEnd = c == '\n' || (c == '\r' && (i + 1 == text.size() || text[i + 1] != '\n'));
        if (lineEnd && i + 1 < text.size()) {
            out += "-- ";
            if (text.compare(i + 1, 4, "----") == 0)
                i += 4;
        }
    }
    return out;
}

bool SameWord(const std::string& a, const std::string& b)
{
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::toupper(static_cast<unsigned char>(x)) == std::toupper(static_cast<unsigned char>(y));
           });
}

// Whether a parser error says that the installed grammar does not read
// objects of this kind at all: it stopped on the first line, at the kind's
// own word or at the OR of CREATE OR REPLACE before it. Such an object
// needs grammar and rule data the installation lacks, not an edit of its
// text.
bool KindNotCovered(int type, const std::string& parserText)
{
    const std::string keyword = KindKeyword(type);
    if (keyword.empty())
        return false;
    const std::string marker = "line 1 - unexpected token '";
    const std::size_t at = parserText.find(marker);
    if (at == std::string::npos)
        return false;
    const std::size_t start = at + marker.size();
    const std::size_t end = parserText.find('\'', start);
    if (end == std::string::npos)
        return false;
    const std::string token = parserText.substr(start, end - start);
    return SameWord(token, keyword) || SameWord(token, "OR");
}

// Whether the object the converter works on is a script file's, whose text
// crossed its XML body with the source's own spellings of the marker words
// written apart (texthelpers/ControlBytes.h): its converted text gets
// them back once every marker is read.
bool FromScriptFile(const std::shared_ptr<IVQDBSQLConverter2>& converter)
{
    std::shared_ptr<IVQDBObjectInfo> converting;
    return converter && converter->get_ConvertingObject(converting) == 0 && converting &&
           !TextOption(converting, "FilePath").empty();
}

} // namespace

int Morvane::TryConvertDBObject(std::shared_ptr<IVQDBObjectInfo> object, Vqe::U8CString text,
                                Vqe::U8CString& output)
{
    Vqe::U8CString xmlName;
    CVQDBOptionWrapper::GetParam(object, "XMLName", xmlName);
    const std::int64_t kind = VQDBIdentifierStringToType(xmlName);
    const int counted = GetVQDBObjectTypeWithCheckForTableAndViewType(object);
    CLogWrapper::WriteTrace(
        (std::string("\nConvertDBObject> DB object type: ") + VQDBIdentifierTypeToString(counted).c_str()).c_str());
    // A conversion ahead of the table's DDL step (NoteWrittenColumnTypes)
    // leaves the object's figures to that step.
    if (kind != 0 && !m_convertingAhead) {
        SetAdditionalInfoOfObject(object, text);
        GetObjectLinesCount(object, text);
    }
    CVQDBOptionWrapper::SetParam(m_spDatabaseSession, "CONVERTED_OBJECT_TYPE", static_cast<int>(kind));
    SetTranslator(object, true);
    if (m_spSQLConverter)
        m_spSQLConverter->set_ConvertingObject(object);
    return ConvertDBObject(std::move(text), output);
}

int Morvane::ConvertDBObject(Vqe::U8CString text, Vqe::U8CString& output)
{
    // The caller's output holds nothing of the source while it converts,
    // and once the converter has the text this function keeps it packed
    // (Vqe::KeptText), for where nothing converted: a long script would
    // stand there once or twice more beside the parser's copy.
    Vqe::KeptText kept;
    bool handedOver = false;
    const auto source = [&]() {
        if (!handedOver)
            return text;
        std::string bytes;
        if (!kept.Text(bytes))
            CLogWrapper::WriteLog("\nERROR: the source text kept beside its conversion cannot be read back");
        Vqe::U8CString read;
        read.TakeBytes(bytes);
        return read;
    };
    const auto unconverted = [&](int result) {
        output = source();
        return result;
    };
    CreateConverter(Vqe::U8CString());
    if (!m_spSQLConverter) {
        CLogWrapper::WriteTrace("\nERROR: m_spSQLConverter is empty");
        return unconverted(-1);
    }
    if (m_spSQLConverter->set_SourceQuery(text) < 0) {
        CLogWrapper::WriteTrace("\nERROR: VQDBNSQLConverter set_SourceQuery failed");
        return unconverted(-1);
    }
    kept.Keep(text.str());
    text = Vqe::U8CString();
    handedOver = true;
    const int r = m_spSQLConverter->Convert(false);
    if (r == -2 || r == 100)
        return unconverted(r);
    if (r < 0) {
        std::string block = "\nError - can't convert the following object\n";
        const std::string reason = VQDBGetConverterLastError(m_spSQLConverter, false).c_str();
        // The parser's text says "line N - unexpected token" for parse errors
        // alone.
        std::shared_ptr<IVQDBObjectInfo> converting;
        const int type = m_spSQLConverter->get_ConvertingObject(converting) == 0 && converting
                             ? GetVQDBObjectTypeWithCheckForTableAndViewType(converting)
                             : -1;
        const bool notCovered = KindNotCovered(type, reason);
        if (notCovered)
            block += "Not covered by the installed rule sets: " + std::string(VQDBGetLogObjectName(type).c_str()) +
                     " " + GetObjectLogName(converting).c_str() + "; convert it by hand.";
        else
            block += reason;
        block += "\n";
        block += "\n\n";
        block.erase(block.find_last_not_of(" \t\r\n\f\v") + 1);
        std::string commented;
        for (char c : block) {
            commented += c;
            if (c == '\n')
                commented += "----";
        }
        output = (commented + "\n\n" + source().str()).c_str();
        if (FromScriptFile(m_spSQLConverter))
            output = CommentedScript(morvane_scripts::RestoreSourceLetters(output.str())).c_str();
        // A kind the grammar does not read is no parser error of its text:
        // its token stays out of the summary of unexpected tokens.
        if (!notCovered) {
            std::map<std::string, int> tokens;
            VQDBGetUnexpectedTokens(m_spSQLConverter, tokens);
            m_unexpectedTokens.AddListTokens(tokens);
        }
        return -1;
    }

    if (GetAssessorIsParentOpt() && !m_defsFolder.IsEmpty() && !m_convertingAhead) {
        Vqe::U8CString tree;
        m_spSQLConverter->get_SourceXML(tree);
        TargetsAnalyzer& analyzer = TargetsAnalyzer::GetInstance();
        analyzer.set_Xml(tree.c_str());
        analyzer.FindSignificantObjects();
    }
    std::shared_ptr<IVQDBObjectInfo> converting;
    if (m_spSQLConverter->get_ConvertingObject(converting) == 0) {
        if (TextOption(converting, "NeedRemove") == "1") {
            CLogWrapper::WriteTrace("\nObject has been removed.");
            return unconverted(0);
        }
        Vqe::U8CString sourceType;
        CVQDBOptionWrapper::GetParam(m_spDatabaseSession, "SOURCE_TYPE", sourceType);
        if (sourceType == "E-SQL/DB-API" && TextOption(converting, "IsEmbeddedFound") != "true" &&
            !m_convertingAhead) {
            CLogWrapper::WriteLog(kEmbeddedSqlWarning);
            IncWarningCounter(13);
            if (auto reports = ReportManager::Factory(this))
                reports->AddWarnings_ToMFAO(converting, kEmbeddedSqlWarning);
        }
        int status = 0;
        if (CVQDBOptionWrapper::GetParam(converting, "ConvertStatus", status) && status == -2)
            return unconverted(-1);
    }
    const int written = GetTargetText(output);
    if (written != 0)
        return unconverted(written);
    // What the rules flagged is told by the table's DDL step, which
    // converts it again (NoteWrittenColumnTypes).
    if (m_convertingAhead)
        return 0;
    return ReportRuleFlags(this, *m_spSQLConverter, converting);
}

int Morvane::ConvertDBObject(const Vqe::U8CString& tree, Vqe::U8CString& output, bool fullTranslation)
{
    if (!m_spSQLConverter) {
        CLogWrapper::WriteTrace("\nERROR: m_spSQLConverter is empty");
        return -1;
    }
    if (tree.IsEmpty()) {
        CLogWrapper::WriteTrace("\nERROR: VQDBNSQLConverter source XML is empty");
        return -1;
    }
    if (m_spSQLConverter->set_SourceQueryXML(tree) < 0) {
        CLogWrapper::WriteTrace("\nERROR: VQDBNSQLConverter set_SourceQuery failed");
        return -1;
    }
    if (m_spSQLConverter->Convert(fullTranslation) < 0) {
        CLogWrapper::WriteTrace("\nERROR: can't convert");
        return -1;
    }
    return GetTargetText(output);
}

int Morvane::ConvertUserScript(const Vqe::U8CString& text, Vqe::U8CString& output, bool subtype)
{
    DB_VERSION_INFO source = m_inSourceDB;
    source.dbmsSubType = subtype ? 1 : 0;
    if (m_spDatabaseSession)
        m_spDatabaseSession->set_DbmsVersion(&source);
    if (m_spSQLConverter) {
        m_spSQLConverter->set_SourceDatabaseInfo(m_spDatabaseSession);
        const DB_VERSION_INFO target = GetOutTargetDB();
        m_spSQLConverter->set_TargetDatabaseInfo(std::make_shared<CVQDBDatabaseInfo>(
            target.dbmsType, target.dbmsSubType, target.majorVersion, target.minorVersion, -1));
    }
    return ConvertDBObject(text, output);
}

int Morvane::GetTargetText(Vqe::U8CString& output)
{
    // A file of SQL's trees and translators are gone: their room goes back
    // to the system before its converted text is copied out, or the copies
    // stand resident beside it. An object read from a database is short,
    // and a run converts thousands of them.
    if (FromScriptFile(m_spSQLConverter))
        malloc_trim(0);
    Vqe::U8CString target;
    if (!m_spSQLConverter || m_spSQLConverter->get_TargetQuery(target) < 0) {
        CLogWrapper::WriteTrace("\nERROR: VQDBNSQLConverter get_TargetQuery failed");
        return -1;
    }
    if (!target.IsEmpty()) {
        // A script's text is the longest of a run: it moves on, and stands
        // twice only while a source letter's word of it is read back.
        if (FromScriptFile(m_spSQLConverter) && morvane_scripts::HoldsSourceLetterWords(target.str())) {
            std::string text = morvane_scripts::RestoreSourceLetters(target.str());
            target = Vqe::U8CString();
            output.TakeBytes(text);
        } else {
            output = std::move(target);
        }
        // The marks that kept the line of a statement moved after a COPY's
        // rows (reading/scripts/CopyLines.h) are read back as nothing.
        if (FromScriptFile(m_spSQLConverter) && m_inSourceDB.dbmsType == VQDB_DB_POSTGRESQL &&
            output.str().find("/*" + reading::CopyLineMark()) != std::string::npos) {
            std::string text = reading::WithoutCopyLineMarks(output.str());
            output.TakeBytes(text);
        }
        // The texts a MySQL-family script's client sends whole, each holding
        // several statements, and those the sqlite3 shell runs as one (the
        // statements of the lines it gathers up to a complete one), are
        // written again as one text each, so that the target runs them by
        // the source's rule; the statements after one that is not
        // converted are flagged, and named by ReportRuleFlags.
        // Lines of statements flagged as a converted text is written
        // again, named by ReportRuleFlags.
        const auto SetFlaggedLines = [&](const char* option, const std::vector<long>& flagged) {
            std::shared_ptr<IVQDBObjectInfo> converting;
            if (flagged.empty() || m_spSQLConverter->get_ConvertingObject(converting) != 0 || !converting)
                return;
            std::string lines;
            for (const long line : flagged)
                lines += (lines.empty() ? "" : ",") + std::to_string(line);
            CVQDBOptionWrapper::SetParam(converting, option, Vqe::U8CString(lines));
        };
        const std::int64_t sourceType = m_inSourceDB.dbmsType;
        const bool sqliteSource =
            sourceType == kVQDBUnknownDatabaseType && strcasecmp(m_sourceKind.c_str(), "SQLite") == 0;
        if (FromScriptFile(m_spSQLConverter) &&
            (sourceType == VQDB_DB_MySQL || sourceType == VQDB_DB_MARIADB || sqliteSource) &&
            reading::HoldsServerTextMarks(output.str())) {
            std::vector<long> flagged;
            std::vector<long> stopped;
            std::string text = reading::JoinServerTexts(output.str(), GetOutTargetDB().dbmsType == VQDB_DB_POSTGRESQL,
                                                        flagged, sqliteSource, &stopped);
            output.TakeBytes(text);
            SetFlaggedLines("ServerTextFlaggedLines", flagged);
            SetFlaggedLines("ErrorStopFlaggedLines", stopped);
        }
        // A psql script's own ON_ERROR_STOP, written through into
        // PostgreSQL (reading/scripts/PsqlQuits.h) with a stop after each
        // statement flagged while it is on; into the MySQL family the
        // statements after the first of those flagged.
        if (FromScriptFile(m_spSQLConverter) && sourceType == VQDB_DB_POSTGRESQL &&
            (output.str().find(reading::ErrorStopMark(true)) != std::string::npos ||
             output.str().find(reading::ErrorStopMark(false)) != std::string::npos)) {
            std::vector<long> stopped;
            std::string text = reading::ErrorStopsWrittenThrough(
                output.str(), GetOutTargetDB().dbmsType == VQDB_DB_POSTGRESQL, &stopped);
            output.TakeBytes(text);
            SetFlaggedLines("ErrorStopFlaggedLines", stopped);
        }
        // A MySQL-family dump's views into PostgreSQL: its stand-ins go, and
        // each view is created after the views it reads (a script without
        // a view is not copied for it).
        const std::int64_t source = m_inSourceDB.dbmsType;
        if (FromScriptFile(m_spSQLConverter) && (source == VQDB_DB_MySQL || source == VQDB_DB_MARIADB) &&
            GetOutTargetDB().dbmsType == VQDB_DB_POSTGRESQL && output.str().find("VIEW") != std::string::npos) {
            std::string text = output.str();
            const auto start = std::chrono::steady_clock::now();
            if (const std::size_t placed = convert::PlaceDumpViews(text)) {
                CLogWrapper::WriteTraceF("\nThe dump's %zu views are created after the views they read; their stand-ins"
                                         " are left out (%.0f ms)",
                                         placed,
                                         std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
                                             .count());
                output.TakeBytes(text);
            }
        }
        return 0;
    }
    if (GetAssessorIsParentOpt()) {
        output.Empty();
        return 0;
    }
    CLogWrapper::WriteTrace("\nERROR: Target query is empty.");
    return -1;
}

void Morvane::OnConvertError(std::shared_ptr<IVQDBObjectInfo> object)
{
    std::shared_ptr<IVQDBErrorInfo> error;
    if (m_spSQLConverter)
        m_spSQLConverter->get_LastError(error);
    long code = 0;
    if (error)
        error->get_Code(&code);
    Vqe::U8CString text = VQDBGetConverterLastError(error, true);
    const int type = object ? GetVQDBObjectTypeWithCheckForTableAndViewType(object) : -1;
    // Either the parser stopped at the kind's own word, or it read the
    // object's one statement as a statement it does not know: the grammar
    // and rules installed do not read objects of this kind.
    int unconverted = 0;
    if (object)
        CVQDBOptionWrapper::GetParam(object, "UnconvertedStatements", unconverted);
    const bool notCovered = (code == 1 && KindNotCovered(type, text.c_str())) ||
                            (code != 1 && !KindKeyword(type).empty() && unconverted > 0);
    if (notCovered) {
        // Told as what it is: work for a person or for other rule data,
        // not a line of the source to comment out.
        const std::string kind = VQDBGetLogObjectName(type).c_str();
        const std::string name = GetObjectLogName(object).c_str();
        text = ("\nError(conversion): not covered by the installed rule sets: " + kind + " " + name +
                "\nSolution: convert this " + kind +
                " by hand (it is listed for manual work), or install grammar and rule data that cover it.\n")
                   .c_str();
        code = 0;
    }
    if (code == 1)
        CVQDBOptionWrapper::SetParam(object, "ParserError", true);
    // The text is written as it stands: a "%" in it is no directive.
    CLogWrapper::WriteLog(text.c_str());
    if (m_spCurrentObject)
        if (VQDBMessageList* errors = m_spCurrentObject->get_ConvErrors())
            for (const auto& entry : *errors)
                CLogWrapper::WriteLog((std::string("\nError(conversion): ") + entry.c_str() + "\n").c_str());
    CVQDBOptionWrapper::SetParam(object, "ErrorDescription", text);
    CVQDBOptionWrapper::SetParam(object, "ConvertStatus", -1);
    if (auto reports = ReportManager::Factory(this))
        reports->AddError_ToMFAO(code == 1 ? ConversionReport::CM_PARSER_ERROR : ConversionReport::CM_CONVERSION_ERROR,
                                 object, text);
}

unsigned long Morvane::GetObjectLinesCount(std::shared_ptr<IVQDBObjectInfo> object, const Vqe::U8CString& text)
{
    const auto [measured, lines] = Vqe::GetScriptQuantityLines(text);
    CVQDBOptionWrapper::SetParam(object, "LogicalLines", static_cast<unsigned long>(measured));
    CLogWrapper::WriteTraceF("\nLines of code: %d. Measured lines of code (33 symbols equal 1 line): %d.\n"
                             "The larger of the two numbers is selected as the size of the object.",
                             static_cast<int>(lines), static_cast<int>(measured));
    return static_cast<unsigned long>(std::max(measured, lines));
}

bool Morvane::IsVQDBTableObjectType(std::shared_ptr<IVQDBObjectInfo> object)
{
    Vqe::U8CString xmlName;
    CVQDBOptionWrapper::GetParam(object, "XMLName", xmlName);
    const std::int64_t kind = VQDBIdentifierStringToType(xmlName);
    return kind >= 17 && kind <= 35;
}

int Morvane::GetVQDBObjectTypeWithCheckForTableAndViewType(std::shared_ptr<IVQDBObjectInfo> object)
{
    Vqe::U8CString xmlName;
    CVQDBOptionWrapper::GetParam(object, "XMLName", xmlName);
    const std::int64_t kind = VQDBIdentifierStringToType(xmlName);
    if (kind != 0) {
        if ((kind >= 17 && kind <= 35) || xmlName.CompareNoCase("DropTable") == 0)
            return 0;
        return static_cast<int>(kind);
    }
    bool fromView = false;
    CVQDBOptionWrapper::GetParam(object, "TableConvertedFromView", fromView);
    return fromView ? 2 : 0;
}
