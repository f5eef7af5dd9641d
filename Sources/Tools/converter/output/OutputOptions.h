// Option reads of the output writers: one line each instead of the
// wrapper's out-parameter form. An option that cannot be read gives the
// empty text or false, which is what every writer wants for a missing one.
#pragma once

#include "access/CVQDBOptionWrapper.h"
#include "interfaces/IVQDBObjectInfo.h"
#include "strings/U8CString.h"

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <memory>
#include <string>

namespace output {

template <class Owner>
Vqe::U8CString Text(const Owner& owner, const char* name)
{
    Vqe::U8CString value;
    CVQDBOptionWrapper::GetParam(owner, name, value);
    return value;
}

// A boolean option as the object holds it (bool, or text read as a flag).
template <class Owner>
bool Flag(const Owner& owner, const char* name)
{
    bool value = false;
    CVQDBOptionWrapper::GetParam(owner, name, value);
    return value;
}

// A text option that means yes when it is "1" or "Yes" in any case.
template <class Owner>
bool YesText(const Owner& owner, const char* name)
{
    const Vqe::U8CString value = Text(owner, name);
    return value == "1" || value.CollateNoCase("Yes") == 0;
}

inline bool EqualsNoCase(const Vqe::U8CString& text, const char* other) { return text.CollateNoCase(other) == 0; }

// Byte-wise helpers over the text's UTF-8 form.
inline bool EndsWith(const std::string& text, const std::string& tail)
{
    return text.size() >= tail.size() && text.compare(text.size() - tail.size(), tail.size(), tail) == 0;
}
bool EndsWithNoCase(const std::string& text, const std::string& tail);
// The statements of a script that its conversion wrote back as flagged
// comments for manual work (unknown statements, statements whose values the
// target cannot hold, sequences the target has none of); 0 for an object
// that has none.
int FlaggedStatements(const std::shared_ptr<IVQDBObjectInfo>& object);
// A script read from a file whose conversion failed only for statements it
// wrote back flagged for manual work: the rest of it was written, and its
// part loads it. One whose file could not be written (kept off by the run's
// own input, a folder that cannot be made) failed, whatever it flagged.
bool FlaggedScriptOnly(const std::shared_ptr<IVQDBObjectInfo>& object);
void SetScriptNotWritten(const std::shared_ptr<IVQDBObjectInfo>& object);
std::string Lower(std::string text);
std::string TrimRightSpace(std::string text);  // 9..13 and 32

// A file item's name has a k-character extension when the character k+1
// places from its end is "." or "_" (file items carry "_" where the name
// had "."); the source-file mode's naming and extension rules ask this.
bool HasExtension(const std::string& name, std::size_t k);
// That extension in lower case, or empty when the name has none.
std::string Extension(const std::string& name, std::size_t k);
// The last k bytes, or the whole text when it is shorter.
std::string Last(const std::string& text, std::size_t k);
bool OneOf(const std::string& value, std::initializer_list<const char*> values);
// A DBMS type or an object kind among several.
bool OneOf(std::int64_t value, std::initializer_list<std::int64_t> values);
// Whether the general script imports the sequences before the tables: on
// PostgreSQL and MariaDB a table's default may take a sequence's next
// value, and the table is refused while the sequence does not stand.
bool SequencesBeforeTables(std::int64_t targetType, std::int64_t targetSubType);

} // namespace output

namespace output {
// The object's XML attribute, empty when it has none.
std::string XmlAttribute(const std::shared_ptr<IVQDBObjectInfo>& object, const char* name);
} // namespace output
