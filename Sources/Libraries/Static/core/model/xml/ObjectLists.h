// Objects of the model selected by kind and rendered, with text matches, as
// small XML texts for the converter driver and the stylesheets' extension
// functions. None of the texts carries an XML declaration.
#pragma once

#include "access/CVQDBOptionWrapper.h"
#include "interfaces/IVQDBDatabaseInfo.h"
#include "interfaces/IVQDBObjectInfo.h"
#include "strings/U8CString.h"

#include <list>
#include <memory>

namespace VQDBObjectListsDetail {
bool Selected(const std::shared_ptr<IVQDBObjectInfo>& object, const Vqe::U8CString& kindName);
}

// The objects of one kind in their input order; an object flagged
// "IsObjectView" is listed under "View" and no longer under "Synonym".
template <class Iterator>
std::list<std::shared_ptr<IVQDBObjectInfo> > VQDBGetObjectList(Iterator first, Iterator last,
                                                             const Vqe::U8CString& kindName)
{
    std::list<std::shared_ptr<IVQDBObjectInfo> > selected;
    for (; first != last; ++first)
        if (VQDBObjectListsDetail::Selected(*first, kindName))
            selected.push_back(*first);
    return selected;
}

std::list<std::shared_ptr<IVQDBObjectInfo> > VQDBGetObjectList(std::list<std::shared_ptr<IVQDBObjectInfo> >& objects,
                                                             const Vqe::U8CString& kindName);

// The descendants in depth-first pre-order, without those named "Unknown"
// (whose own children are still listed).
std::list<std::shared_ptr<IVQDBObjectInfo> > VQDBGetChildObjectsList(const std::shared_ptr<IVQDBObjectInfo>& object);

// The builder's list of the objects of one kind matching schema and name, or
// "<Error>GetDbInfoSource</Error>", "<Error>QueryInterface</Error>",
// "<Error>GetBody</Error>".
Vqe::U8CString GetObjectsList(Vqe::U8CString kindName, Vqe::U8CString schema, Vqe::U8CString name,
                              std::shared_ptr<IVQDBDatabaseInfo2> database);
// "<Objects>" with one "Object" per listed object and, for functions and
// stored procedures, the rows of their parameter query, "</Objects>".
Vqe::U8CString GetExtendedObjectsInfo(Vqe::U8CString kindName, Vqe::U8CString name,
                                      std::shared_ptr<IVQDBDatabaseInfo2> database);

// "<ROOT><ProjectFile>" project "</ProjectFile>" second "</ROOT>".
Vqe::U8CString VQDBBuildDependXML(const Vqe::U8CString& project, Vqe::U8CString& second);

// The target column shares the source column's data-type description.
void ResetDatatypeInfo(std::shared_ptr<IVQDBObjectInfo> source, std::shared_ptr<IVQDBObjectInfo> target);

// "<Items>" with one "Item" per match, its substrings as res0, res1, ...
// (at most ten), "</Items>". Options: "i" caseless, "s" dot matches all.
Vqe::U8CString VQDBRegExp2Nodeset(const Vqe::U8CString& text, const Vqe::U8CString& pattern,
                                  const Vqe::U8CString& options);
