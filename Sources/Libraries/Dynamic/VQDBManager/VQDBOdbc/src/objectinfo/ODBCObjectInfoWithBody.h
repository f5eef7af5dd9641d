// CODBCObjectInfoWithBodyT<N, I>: the items whose source text the rules
// read (kinds 2 to 16). Their body travels as the text option "BodyXML",
// the object's element as the catalogue lists write it. An item listed
// without bodies holds a document with no "<Body" element; the first reader
// then has the session read the object once more, with its body, and keeps
// the document, so that later readers cost a lookup.
#pragma once

#include "objectinfo/ODBCObjectInfo.h"

#include "access/CVQDBOptionWrapper.h"
#include "interfaces/IVQDBList.h"
#include "runtime/errors/MorvaneError.h"
#include "runtime/logging/LogWrapper.h"
#include "runtime/logging/ProfilerWrapper.h"
#include "strings/U8CString.h"

#include <memory>
#include <string>

namespace VQDBObjectInfo {

// get_Objects flags of the re-read: bit 0 loads bodies, bit 4 skips the
// session's object cache, so the request always reaches the database.
constexpr unsigned long kBodyReReadFlags = 0x11;

// "\nFAILED get_BodyXML_Option<step> failed \n" and the call stack; with a
// cause (what a handler caught), "... failed: <cause>\n".
void TraceBodyReReadFailure(const char* step, const std::string& cause = std::string());

} // namespace VQDBObjectInfo

template <long N, class I>
class CODBCObjectInfoWithBodyT : public CODBCObjectInfoT<N, I> {
public:
    using CODBCObjectInfoT<N, I>::CODBCObjectInfoT;

    // 0 with the document; 300 when the source cannot list the kind, 100
    // when the object is no longer there, -1 when the request failed or
    // threw, a negative code of the list when reading it failed. Nothing is
    // stored on any failure.
    int get_BodyXML_Option(Vqe::U8CString& body) override
    {
        body = Vqe::U8CString();
        if (this->IsOptionValid("BodyXML"))
            this->GetStrOptValue("BodyXML", body);
        bool createdInTranslator = false;
        CVQDBOptionWrapper::GetOptSetParam<bool>(this->AsOptions(), "TargetObjectCreatedInTranslator",
                                                 createdInTranslator);
        if (createdInTranslator || body.Find("<Body") >= 0)
            return 0;
        try {
            const std::shared_ptr<CODBCDatabaseSession> session = this->GetSession();
            if (!session) {
                VQDBObjectInfo::TraceBodyReReadFailure(" ");
                return -1;
            }
            const Vqe::U8CString schema = this->m_schemaName;
            const Vqe::U8CString name = this->m_objectName;
            std::shared_ptr<IVQDBList<std::shared_ptr<IVQDBObjectInfo> > > list;
            const int asked = session->get_Objects(static_cast<int>(N), "", schema.c_str(), name.c_str(), list,
                                                   VQDBObjectInfo::kBodyReReadFlags, nullptr);
            if (asked < 0) {
                VQDBObjectInfo::TraceBodyReReadFailure("(get_Objects) ");
                return -1;
            }
            if (asked == 300)
                return 300;
            // The request names the object by patterns: a name holding _ or
            // % also lists its look-alikes, so only the object itself counts.
            std::shared_ptr<IVQDBObjectInfo> found;
            while (!found) {
                if (!list)
                    return 100;
                std::shared_ptr<IVQDBObjectInfo> item;
                const int next = list->get_Next(item);
                if (next != 0)
                    return next;
                if (item && item->get_SchemaName() == schema && item->get_ObjectName() == name)
                    found = item;
            }
            // The listed object was read with its body and answers from its
            // own store.
            CVQDBOptionWrapper::GetParam(found, "BodyXML", body);
            CVQDBOptionWrapper::SetOptSetParam<Vqe::U8CString>(this->AsOptions(), "BodyXML", body);
            return 0;
        } catch (...) {
            VQDBObjectInfo::TraceBodyReReadFailure(" ", Vqe::CurrentExceptionText());
            return -1;
        }
    }

    // After IsDirty. Always 0: the setter traces its own failures.
    virtual int set_BodyXML_Option(Vqe::U8CString xml)
    {
        CVQDBOptionWrapper::SetOptSetParam<Vqe::U8CString>(this->AsOptions(), "BodyXML", xml);
        return 0;
    }
};
