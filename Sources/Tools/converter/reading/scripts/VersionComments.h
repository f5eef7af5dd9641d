// The versioned comments of a MySQL-family script read as its source
// server reads them.
#pragma once

#include <string>

namespace reading {

// "/*!NNNNN ... */" holds text the server runs when its own version is
// NNNNN or later; an older server reads a comment. MariaDB also reads one
// of the versions 50700 to 99999 (MySQL 5.7 and later) as a comment. The
// source server is the one the dump's header names ("-- Server version
// 10.11.6-MariaDB", "-- Server version 8.0.36", and "5.5.5-10.11.6-MariaDB"
// as MySQL's dump tool writes a MariaDB server); without one the newest
// release the conversion knows of its family (`mariaDb` says which).
// Each versioned comment that server would skip gets a blank in place of
// its "!": a plain comment, which neither target runs, and the ";" right
// after it, which would end a statement of nothing, a blank too. One that
// runs and holds a whole statement before its ";" (blanks and comments may
// stand between) loses its marks, blanks in their place, into either
// family: the statement stands bare and a note the conversion writes for
// it never hides the comment's end and the next statement. Into the
// family (`intoMySqlFamily`) so does a statement made of several such
// comments one after another (a view's or a trigger's head as mariadb-dump
// writes it), where the server runs each. MariaDB's own
// "/*M!NNNNNN ... */" is read as the common form where a MariaDB server of
// that version or later wrote the dump, and as a plain comment otherwise.
// A statement the server reads otherwise than the grammar would is
// flagged whole, a "$" the grammar knows no token by in it: one whose
// skipped comment holds a quote open at the comment's close (the client
// reads on in that string, and sends the statements in it with the
// comment) or a "--", "#" or plain comment that holds the close (the
// client reads on in the comment it left open, up to the next delimiter),
// one whose version has fewer than five digits or a seventh, or a sixth
// to a MySQL before 8.1 (the server reads those digits as text; where no
// header names the MySQL release, six digits are flagged unless every
// release skips them). A "--" before a control character other than a
// blank, a comment to the server and text to the client, is read as both
// read it: blanks where the client ends the statement later on its line,
// the statement flagged whole where the client reads a quote, a comment
// or a command there. A quote nothing closes, with or
// without versioned comments, is closed at the script's end with a "$"
// after it: the rest is the one statement the client sends. "--" with no
// blank after it where no statement has begun, a comment to the client,
// becomes "#-". Nothing else changes, and no line break is added or
// removed.
std::string VersionCommentsOfTheSource(const std::string& script, bool mariaDb, bool intoMySqlFamily = false);

} // namespace reading
