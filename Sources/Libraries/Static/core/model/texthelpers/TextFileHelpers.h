// Text and file helpers the rest of the core leans on: the XML escape every
// XML writer of the core uses, the header comment of generated source files,
// whole-file reading and writing, trimming and conversion to text.
#pragma once

#include "strings/U8CString.h"
#include "texthelpers/ObjectId.h"

#include <string>
#include <string_view>

// Escapes & < > ' " for element content and attribute values, drops form
// feeds and replaces the control byte 0x10 by
// "MORVANE_DATA_LINK_ESCAPE_REPLACER". A null text is a programming error
// (std::logic_error).
Vqe::U8CString VQDBEscapeXML(const char* text);
// The same for a text of any bytes (a source script, an option's value):
// a NUL byte is kept, so the document refuses it instead of losing the
// rest of the text.
Vqe::U8CString VQDBEscapeXMLBytes(std::string_view text);
// Only the five markup characters as entities, every other byte as it is:
// for names from the user's disk or options file, which must not change a
// document's structure but keep their form feeds.
Vqe::U8CString VQDBEscapeXMLMarkup(std::string_view text);
// The same set for a text that goes between apostrophes as a stylesheet
// parameter, except that the apostrophe becomes "&amp;apos;": what reaches
// the parameter holds no apostrophe at all, so it cannot end the literal.
// A null text is a programming error (std::logic_error).
Vqe::U8CString VQDBEscapeQuotedXML(const char* text);

// The comment put at the top of a generated file for the target and the
// file's extension (without the dot, any case); empty when the combination
// has no comment style. timestamp is shown as given (callers pass ctime
// text, which ends with a line break).
Vqe::U8CString ComposeVersionTimestampComment(unsigned long targetDbms, Vqe::U8CString& extension,
                                              const char* versionText, const char* timestamp, bool releaseHeader);

// The whole text file as UTF-8; the code is the source-encoding setting (0
// ANSI, 1 UTF8, 2 UTF16BE, 3 UTF16LE, anything else UTF-8). A file that
// cannot be read gives the empty text and a trace line.
Vqe::U8CString ReadFileToString(const Vqe::U8CString& path, unsigned int encoding);
// Writes text as the whole file (created or truncated). 0 on success; -1
// when the file cannot be opened or written, and then nothing is written.
int WriteStringToFile(const Vqe::U8CString& path, const Vqe::U8CString& text);

std::string& ltrim(std::string& text, const std::string& set);
std::string& rtrim(std::string& text, const std::string& set);
std::string& trim(std::string& text, const std::string& set);

Vqe::U8CString VQDBToString(int value);
Vqe::U8CString VQDBToString(const Vqe::U8CString& value);
Vqe::U8CString VQDBToString(const char* value);
