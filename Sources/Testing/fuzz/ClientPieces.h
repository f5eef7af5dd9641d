// The pieces a client reads apart, of which the harnesses of a file of SQL
// build their scripts, one piece a byte of their input: quotes, comments,
// dollar quotes, COPY heads and rows, \copy, \., backslash commands of both
// clients and their clears, DELIMITER lines, versioned comments, a lone
// carriage return (which psql alone ends a line comment at); and the
// lines real dumps are made of (pg_dump 15's \restrict and SET lines,
// mariadb-dump 10.11's versioned SET lines, sandbox line and routines under
// DELIMITER ;;, sqlite3's .dump lines).
#pragma once

#include <cstddef>

namespace fuzzpieces {

inline const char* const kClientPieces[] = {
    "SELECT 1;\n", "'", "\"", "`", "$$", "$q$", "E'", "\\'", "\\\"", "\\`", "/*", "*/", "/*!50000 ", "/*M!100000 ",
    "-- c\n", "# c\n", ";", "\n", " ", "COPY t FROM stdin;", "COPY t FROM stdin WITH (FORMAT csv);", "\\copy t FROM stdin",
    "\\.", "\\! x", "\\u v", "\\c v", "\\set x `y`", "DELIMITER ;;\n", "DELIMITER ;\n", ";;", "DELIMITER '$'\n", "$", "\\q", "quit\n",
    "CREATE PROCEDURE p() BEGIN SELECT 1; END", "\\N", "x", "\\",
    "\\c", "\\r", "\\reset x \\\\ ", "\r", "SELECT * FROM stdin;", "COPY stdin (a) FROM stdin;",
    "/*!50001 CREATE */ /*!50013 DEFINER=x */ /*!50001 VIEW v AS SELECT 1 */;",
    // pg_dump 15 plain.
    "\\restrict k0\n", "\\unrestrict k0\n", "SET statement_timeout = 0;\n", "SET standard_conforming_strings = on;\n",
    "SET standard_conforming_strings = off;\n", "SELECT pg_catalog.set_config('search_path', '', false);\n",
    "CREATE FUNCTION public.f(x integer) RETURNS integer\n    LANGUAGE plpgsql\n    AS $_$ BEGIN RETURN x + 1; END $_$;\n",
    "COPY public.t (id) FROM stdin;\n1\ta\\\\b'c\\nd\n2\t\\N\n\\.\n", "E'\\\\'", "'\\'", "'it''s'",
    // mariadb-dump 10.11.
    "/*M!999999\\- enable the sandbox mode */ \n", "/*!40101 SET NAMES utf8mb4 */;\n",
    "/*!40101 SET @OLD_SQL_MODE=@@SQL_MODE, SQL_MODE='NO_AUTO_VALUE_ON_ZERO' */;\n",
    "/*!50003 SET sql_mode = 'ANSI_QUOTES' */ ;\n", "LOCK TABLES `t` WRITE;\n", "UNLOCK TABLES;\n",
    "INSERT INTO `t` VALUES\n(1,'a\\\\b\\'c\\nd'),\n(2,NULL);\n",
    ("DELIMITER ;;\n/*!50003 CREATE*/ /*!50017 DEFINER=`root`@`localhost`*/ /*!50003 TRIGGER tr BEFORE INSERT ON t FOR "
     "EACH ROW BEGIN SET NEW.s = CONCAT(NEW.s, ';'); END \n*/;;\nDELIMITER ;\n"),
    "DELIMITER ;;\nCREATE DEFINER=`root`@`localhost` PROCEDURE `p`()\nBEGIN SELECT 'x;y'; END\n;;\nDELIMITER ;\n",
    // sqlite3 .dump.
    "PRAGMA foreign_keys=OFF;\n", "BEGIN TRANSACTION;\n", "COMMIT;\n", "--1", "[t]",
    "INSERT INTO t VALUES(1,replace('it''s\\nx','\\n',char(10)),X'00ff');\n",
    "CREATE TRIGGER tr AFTER INSERT ON t BEGIN UPDATE t SET id = id WHERE id = new.id; END;\n",
};
inline constexpr std::size_t kClientPieceCount = sizeof kClientPieces / sizeof kClientPieces[0];

} // namespace fuzzpieces
