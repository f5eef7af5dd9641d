// CODBCObjectWithDependenciesInfoT<N, I, L>: views (2), stored procedures
// (6) and functions (7), which can list from the source's catalogue the
// objects they depend on. L is the kind's dependency list; a new one is
// made and loaded for every request, and nothing of it stays on the item.
#pragma once

#include "objectinfo/ODBCObjectInfoWithBody.h"

#include "interfaces/IVQDBList.h"
#include "runtime/errors/MorvaneError.h"
#include "runtime/logging/LogWrapper.h"

#include <memory>

template <long N, class I, class L>
class CODBCObjectWithDependenciesInfoT : public CODBCObjectInfoWithBodyT<N, I> {
public:
    using CODBCObjectInfoWithBodyT<N, I>::CODBCObjectInfoWithBodyT;

    // 0 with the loaded list in the holder; 300 when the source's query set
    // has no dependency query for the kind, the list's negative code when
    // opening it failed, -1 for anything else. The holder is emptied first
    // and stays empty on every failure.
    virtual int get_Dependencies(std::shared_ptr<IVQDBList<std::shared_ptr<IVQDBObjectInfo> > >& list)
    {
        list.reset();
        try {
            auto dependencies = std::make_shared<L>(this->m_pDatabaseSession);
            const int rc = dependencies->Load(this->m_schemaName.c_str(), this->m_objectName.c_str());
            if (rc < 0 || rc == 300)
                return rc;
            list = std::move(dependencies);
            return rc;
        } catch (...) {
            CLogWrapper::WriteTraceF("\n%s: %s", __func__, Vqe::CurrentExceptionText().c_str());
            list.reset();
            return -1;
        }
    }
};
