// Safe, unique output file names made from object names, and two small
// predicates of the table exporters.
//
// A FileName is the normalised text of a name: lower-cased unless the case
// is kept, the characters that file systems or scripts reject removed,
// letters outside ASCII written as their code points, and a number added
// when the cleaned name was already handed out in this process.
#pragma once

#include "strings/U8CString.h"

#include <map>
#include <memory>
#include <set>

class IVQDBObjectInfo;

class FileName : public Vqe::U8CString {
public:
    FileName(const Vqe::U8CString& name, bool keepCase, bool replaceNonEnglish);

    // The normalised, unique file name of `name`; the extension is kept as
    // it is and does not take part in the uniqueness.
    static Vqe::U8CString NormalizeFileName(Vqe::U8CString name, bool keepCase);
    // A name made from one handed out (a table's files' stem and a suffix),
    // numbered when an object already has it, and kept from every name
    // handed out after it, so that no two objects' files share a name.
    static Vqe::U8CString Reserve(const Vqe::U8CString& wanted);
    // Forgets every name handed out.
    static void clear();

    // Cleaned name -> the last index handed out for it.
    static std::map<Vqe::U8CString, int> m_nameIndexList;
    // Every final name (before its extension) handed out so far.
    static std::set<Vqe::U8CString> m_issuedNames;
    // The index of the last name handed out: 1 when it is the cleaned name
    // itself, more when that was taken and a number was added.
    static int m_lastIndex;

private:
    bool m_replaceNonEnglish;
};

// True when the object is a table.
bool ObjectTypeTableP(std::shared_ptr<IVQDBObjectInfo> object);

// A name template with "*" wildcards in the SQL LIKE form: the text becomes
// a copy of the template when one is given, every "*" becomes "%", and the
// result says whether the text holds a "%".
bool CheckTemplate(const char* pattern, Vqe::U8CString& text);
