// What the mysql and mariadb clients read as the argument of one of their
// commands, read so by the grammar's scanner too.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace reading {

// The client runs a command that takes an argument (\u, \C, \T, \., \r,
// \P, \R, \!, \? and \h) and reads on after the first delimiter of its
// line, or after the line, whatever stands between: a "\q" there, glued to
// the argument or apart from it, is no quit (tried on the mariadb client
// 10.11: after `\C utf8mb4\q;` it reports the character set "utf8mb4q;"
// unknown and runs the statements after it; after `\C utf8 \q`, `\u db \q`,
// `\T file \q` and `\r db\q;` it reads on at the next line; `\! echo a \q;`
// runs `echo a \q;` in the shell, `\R x \q` sets the prompt "x \q", `\? \q`
// sends `help '\q'`, and each reads on; `\P cat \q` sets no pager in batch
// mode). The shell is given the whole line, past the delimiter, but the
// client reads on after that delimiter: `\! echo a; \q` quits. The scanner
// cannot tell such a
// "\q" from a quit after a command of no argument, and flags the line and
// the rest of the script with it. The offset of the "q" of each such "\q"
// (ascending), outside strings, names and comments, as the client reads
// the script in the sql_mode its statements set: there the scanner is given
// a word break (ControlBytes.h), so that it reads the command to its line's
// end as the client's. A "\q" after the delimiter is the client's quit, and
// the DELIMITER command's own reading (\d, which looks for the delimiter it
// has just set) is left as it is; so is the rest of a script whose sql_mode
// the reading cannot know.
std::vector<std::size_t> QuitsInCommandArguments(const std::string& script);

} // namespace reading

namespace reading {

// The client runs a command of no argument that stands inside the statement
// it is reading (`INSERT INTO t VALUES (1) \p;`, a `\t` on a line of its
// own between the statement's lines) as it reads it, and sends the
// statement without the command's two characters, whatever stood on each
// side of them (tried on the mariadb client 10.11, with the server's
// general log: `(1\p2)` is sent as `(12)`). The scanner reads such a
// command as a token of its own inside the statement, which the grammar
// flags with it. The script with each such command that only writes or
// sets the client's output (\p, \s, \n, \t, \w, \W, \#), and \e, taken out
// of its statement and written, with a blank after it, before the
// statement's first word, where the scanner reads it as a command of its
// own, flagged by that line: the statement converts as the client sends
// it. \e gives the statement to $EDITOR and reads back what the editor
// leaves: with no terminal, an editor that records its file, one that
// fails and vim each left it as it was (tried), and the client sent it
// without the command. Only where that text is certain: the statement is
// sent at its delimiter (";" or another: under `DELIMITER //` too), at a
// \g or \G, at the script's end, or at a \q (the client sends the text it
// holds there, without the commands, and stops: tried, `INSERT ... \p \q`
// sends the INSERT; the commands are written after the \q there, with a
// blank before each, flagged with the quit and all after it), holds no other
// command of the client (plain comments, which the client drops as the
// scanner does, and versioned comments, whose text the client sends as the
// statement's, may stand in it; a "--", "/*", "*/" or "#" the client reads
// as no comment may not, nor a cut touching a versioned comment's
// digits), and the cut joins no "--", "/*" or "*/", leaves
// no "--" before it (`SELECT 1 --\p 2;` is sent as `SELECT 1 -- 2`, which
// the server reads as a comment), no backslash, and no delimiter across it
// (under `DELIMITER //` the client reads `/\p/` as text and sends "//").
// No line break is added or taken away; the rest of
// a script whose sql_mode the reading cannot know is left as it stands.
std::string NoArgumentCommandsOutOfTheirStatements(const std::string& script);

// A command that takes an argument (\u, \C, \T, \., \r, \P, \R, \?, \h;
// not \!, whose shell takes the whole line) inside a statement the client
// runs as it reads, skips its argument up to the delimiter on its line (or
// to the line's end) and reads on in the statement (tried on the mariadb
// client 10.11 with the server's general log: under DELIMITER ;;,
// `CREATE PROCEDURE p() BEGIN SELECT 1; \u db;; END;;` is sent as `CREATE
// PROCEDURE p() BEGIN SELECT 1;  END`). The scanner reads such a command
// to its line's end, the END and the delimiter with it, and the BEGIN it
// leaves open would take the next statements into its flag. The script
// with each such command taken out of its statement and written after the
// statement's delimiter, on that line, with a blank before it: the
// statement converts as the client sends it, and the command is flagged
// (\u dropped with a note, as a USE is) by the line the statement ends on;
// a \u among others goes after them, so that the note it is dropped with
// never takes them (the scanner reads the commands there as one).
// Only where nothing but blanks follows that delimiter on its line, the
// statement is sent at its delimiter, holds no other command of the client
// and no versioned comment, and no cut joins a comment's mark or the
// delimiter; the rest of a script whose sql_mode the reading cannot know
// is left as it stands. No line break is added or taken away.
std::string ArgumentCommandsOutOfTheirStatements(const std::string& script);

// A command that takes an argument (\u, \T, \., \r, \P, \R, \?, \h; \C stays
// where it stands, the reading of the character set following it there) where
// no statement has begun, its argument ended by the delimiter, with more
// text after it on its line, which ArgumentCommandsOutOfTheirStatements
// left where it stands: the client runs it and reads the rest of its line
// as statements, the rest of a statement that line leaves open (a quote
// nothing closes) with them (tried on the mariadb client 10.11 with
// --force -vvv: `\u db; INSERT ...; DELETE ... ';` then an INSERT on the
// next line runs the first INSERT and sends the rest as one statement the
// server refuses), where the scanner reads the command to its line's end:
// the statements the client runs there would go into its note or flag,
// and the lines after it that the client reads inside the open one would
// convert. The script with each such command written, with a blank before
// it, after the delimiter of the last statement before it that ends its
// line with only blanks after it (a flagged command before a \u there),
// and blanks in its place. Where no such statement stands before it (none
// since the script's start, or since a DELIMITER line), the command (but
// \C, and \r, which takes the next word of its line for its host) is
// written after the statements of its line instead: after the first of
// them, each begun on the line the one before it ends on, that ends its
// line (at its delimiter, a \g or a \G, a "#" or "-- " comment after it
// staying there), commands between them staying or going with it (tried:
// `\u db; INSERT ... \g INSERT ...;`, `\u db; \T f; INSERT ...;` and
// `\u db; INSERT ...; INSERT ... ('\n2');` as a script's first lines, or
// after `DELIMITER ;` or `DELIMITER ;;`, run every INSERT). A \u followed on
// its line by commands alone goes after them. Where none of these holds
// (a statement the script's end sends, one holding a command or a
// versioned comment it leaves open, the shell's line), the command stays,
// and the lines of a statement its line begins and leaves open are joined
// to its line, their line breaks after that statement: the scanner takes
// them into the command's flag (or note) with the rest of its line, as the
// client takes them into that statement, never reading them as statements
// of their own. No line break is added or taken away. To `heldLines` (when
// not null), the line of each statement the client runs that such a
// command's flag (or note) holds there, in order: the run flags each by its
// line, never counting them as one.
std::string ArgumentCommandsAheadOfTheirLines(const std::string& script, std::vector<long>* heldLines = nullptr);

} // namespace reading
