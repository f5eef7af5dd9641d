// The client's DELIMITER lines of a script of the MySQL family, in the
// spelling the grammar reads.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace reading {

// The mariadb and mysql clients take any string as a statement's end after
// "DELIMITER x" ("|", "$", "%%", "$$", "//", ...), and find it wherever it
// stands outside a quoted text or a comment ("END$$" ends at "$$"). The
// scanner knows ";;", "$$" and "//" alone, and reads "$" as part of a word:
// each DELIMITER line of another string becomes "DELIMITER ;;" and each
// end it marks ";;" (or "$$", or "//", the first that no statement of its
// block holds outside its quotes and comments, so that the one written
// into the MySQL family cuts no routine the client sends whole; where the
// block holds all three, each statement holding one is flagged whole, a
// "$" before its first word and a blank inside each such end), and an end
// "$$" right after a word gets a blank before it. The text is read as the client reads it (texthelpers' reader of its
// units): the client's \d alone on its line is a DELIMITER line too; a
// command it takes by its name on a line of its own gets the mark "\ " the
// scanner reads a client command by, and so does a quit or an exit its
// delimiter ends, after which the client reads nothing of its line; its \g
// and \G become the end the scanner knows, its \c the end after the
// statement it clears. Its DELIMITER command read at a delimiter (after a
// comment or a statement on its line) is followed by a DELIMITER of the
// scanner's, after the command's end, and each text the client sends under
// a delimiter it never finds (at a \g, a \G or a \q, and at the script's
// end) by the scanner's end after its last statement, in the command's
// place. Line breaks are never added or removed, so that
// every statement keeps its line. A text that needs none of this comes
// back as it is.
//
// Under a delimiter other than ";" the client sends the statements up to it
// as one text, which the server (multi-statements on) runs in turn up to the
// first it refuses. Where `markServerTexts` is set, each such text the
// reading cuts into its statements is marked with comments of the run's
// own spelling (ServerTextMark: no text of a source can spell it): one
// before its first statement, one after each end the reading adds (naming
// the line of the statement after it), one after its delimiter. The
// converted text reads them back (JoinServerTexts, ServerTexts.h), writing
// the statements again as one text, so that the target runs them by the
// server's rule.
std::string ReadableDelimiters(const std::string& script, bool markServerTexts = false);

// The spelling of the marks above: drawn once for the run at random, so
// that a source cannot write one.
const std::string& ServerTextMark();

// Whether the line's first word, at `at` (after its blanks), is the
// client's DELIMITER command with its argument: the start of the delimiter
// it sets, `end` its end (the next blank); npos when it is no such command.
// The client reads the command only there, at a line's start.
std::size_t DelimiterCommandAt(const std::string& script, std::size_t at, std::size_t& end);

// The client sends a statement at its delimiter whatever its text holds,
// ";" included: a routine whose BEGIN no END closes ("CREATE PROCEDURE p()
// BEGIN SELECT 0; x" and the delimiter) is sent there, refused, and the
// statements after it run; under ";" a routine's body is cut so at each of
// its ";" ("... BEGIN SELECT 0" refused, "SELECT 1" run, "END" refused). The grammar reads a
// statement it does not know as words, and a BEGIN ... END or CASE ... END
// in it as a body that holds ends of its own: one left open would read on
// past the delimiter to the next END, and the rest of the script would be
// that one flagged statement. The offsets given (ascending) are inside the
// word of each BEGIN or CASE the grammar's reading leaves open at the
// delimiter, where the word is broken for the scanner (ControlBytes.h:
// the converted text reads the break back as nothing), so that the word
// is a plain one and the delimiter ends the statement where the client
// ends it. The script is the one ReadableDelimiters gives (its ends those
// the scanner knows). A BEGIN that begins its statement is the grammar's
// BEGIN of a transaction, which opens nothing. A "(" left open reads on
// past the delimiter too: in a statement that creates a stored program
// (one the grammar never knows, whose text it reads as words), the offset
// of its delimiter is added to `bracketCloses` (where not null) once for
// each such "(", where the scanner is given a ")" the converted text reads
// back as nothing (ControlBytes.h, kBracketCloseMarker). In any other
// statement such a ")" could make a statement the server refuses one the
// grammar converts, and none is given.
std::vector<std::size_t> UnclosedBlockBreaks(const std::string& script,
                                             std::vector<std::size_t>* bracketCloses = nullptr);

// Where the grammar's scanner is given ")" (kBracketCloseMarker) in a
// MySQL-family script, as for a stored program above: at the delimiter of
// each statement the client sends with a "(" left open (and no BEGIN or
// CASE), once for each such "(" and once more. The grammar reads a
// statement it does not know with its brackets as bodies that hold ";",
// so that `FOO (a;` would take the rest of the script into its flag, where
// the client sends it alone (the server refuses it) and runs what follows.
// The one ")" more is never one the statement could take: a statement the
// grammar knows (`DELETE FROM t WHERE (id = 1;`) stays one it refuses and
// flags, never one that runs. A text the client's \c clears with a "("
// left open is given them before its \c: the client never sends it and
// runs the statements after it, which the grammar would flag with it.
std::vector<std::size_t> OpenBracketCloses(const std::string& script);

// Where the grammar's scanner must not read a DELIMITER line (offsets
// inside the word, ascending, for the word breaks of the text the parser
// reads): a line that begins with DELIMITER while the client holds a
// statement it has begun is text of that statement to the client, which
// sends it at the next delimiter in force, the DELIMITER line's own ";"
// included, and keeps its delimiter. The scanner would take the line as a
// DELIMITER of its own, reading all after it as one statement up to that
// other end. So is the client's DELIMITER command it reads at a delimiter
// (after a comment or a statement on its line), which takes the text up to
// that delimiter and sends none of it: its word, and the ends the scanner
// reads in DELIMITER blocks (";;", "$$", "//") in its text, so that the
// scanner flags that text whole; and those ends in the texts the client
// sends under a delimiter it never finds (one with a line break in it, at a
// \g and at the script's end), but for those ReadableDelimiters gave the
// scanner. And the first word after a statement of nothing in a text sent
// under a delimiter other than ";" that more text follows, from which the
// server refuses the text: the grammar would read the ";" as no statement
// and convert what follows it (not in a stored program, whose END that
// word may be). And the other ends the scanner reads in DELIMITER blocks
// inside a stored program the client sends at its delimiter, its text to
// the client. The script is the one ReadableDelimiters gives, marked.
std::vector<std::size_t> DelimiterWordsInStatements(std::string_view script);

} // namespace reading
