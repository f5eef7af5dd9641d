// CCSVString: one field value into CSV quoting and back, the result kept in
// a buffer of the object's own.
//
// A pointer returned into the buffer stays valid until the next call that
// takes a new buffer (quoting a non-empty value, unquoting a quoted one) or
// the object's end. An object serves one thread at a time.
#pragma once

#include <memory>

class CCSVString {
public:
    CCSVString() = default;
    virtual ~CCSVString() = default;
    CCSVString(const CCSVString&) = delete;
    CCSVString& operator=(const CCSVString&) = delete;

    // The value between double quotes, inner quotes doubled, when its first
    // or last byte is a blank or it holds a double quote or the delimiter;
    // otherwise the text itself. A line break alone does not call for
    // quoting: the loaders of the targets read it inside a field as it is.
    // An empty value is never written as nothing: it becomes a single blank,
    // or a quoted blank with encloseEmpty on. The text need not be
    // zero-terminated; *length is its length on entry and the result's on
    // return.
    const char* ConvertIntoCSV(const char* text, int* length, char delimiter, bool encloseEmpty);

    // The value with its quoting taken off: leading blanks skipped, doubled
    // quotes made single, anything after the closing quote dropped; a
    // missing closing quote is no error. A text that is not quoted is
    // returned as it was, leading blanks included.
    const char* ConvertFromCSV(const char* text);

private:
    std::unique_ptr<char[]> m_buffer;
};
