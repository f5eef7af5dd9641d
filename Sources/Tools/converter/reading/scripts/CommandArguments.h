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
// sets the client's output (\p, \s, \n, \t, \w, \W, \#) taken out of its
// statement and written, with a blank after it, before the statement's
// first word, where the scanner reads it as a command of its own, flagged
// by that line: the statement converts as the client sends it. Only where
// that text is certain: the statement is sent at its delimiter (";" or
// another: under `DELIMITER //` too), holds no other command of the client
// and no versioned comment (plain comments, which the client drops as the
// scanner does, may stand in it; a "--", "/*", "*/" or "#" the client reads
// as no comment may not), and the cut joins no "--", "/*" or "*/", leaves
// no "--" before it (`SELECT 1 --\p 2;` is sent as `SELECT 1 -- 2`, which
// the server reads as a comment), no backslash, and no delimiter across it
// (under `DELIMITER //` the client reads `/\p/` as text and sends "//").
// A \e stays where it is (the client runs the editor on the statement and
// sends what it leaves). No line break is added or taken away; the rest of
// a script whose sql_mode the reading cannot know is left as it stands.
std::string NoArgumentCommandsOutOfTheirStatements(const std::string& script);

} // namespace reading
