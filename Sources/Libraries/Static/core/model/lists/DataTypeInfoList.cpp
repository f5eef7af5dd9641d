/*
 * Turns the static data-type map of a DBMS into data-type objects, one for each get_Next that
 * meets an entry that is not a synonym. The map is looked up by the session's version at every
 * call, and the inherited m_position is the only cursor into it. get_Next decides whether an entry
 * gives an object, CreateItem builds it, and get_Next then moves on.
 */
#include "lists/DataTypeInfoList.h"

#include "datatypes/DataTypeRegistry.h"
#include "objects/DataTypeInfo.h"
#include "runtime/errors/MorvaneError.h"
#include "runtime/logging/LogWrapper.h"

// Without a session the default record stays, so the map of the unset DBMS is read.
DB_VERSION_INFO CDataTypeInfoList::SessionVersion()
{
    DB_VERSION_INFO version;
    if (m_session)
        m_session->get_DbmsVersion(&version);
    return version;
}

int CDataTypeInfoList::get_Next(std::shared_ptr<IVQDBDataTypeInfo>& item)
{
    try {
        // Emptied first, so that 100, 400 and failures leave no earlier object with the caller.
        item.reset();
        const auto& entries = VQDB::GetDBMSDataTypeParamsList(SessionVersion());
        if (m_position >= entries.size())
            return 100;
        if (entries[m_position].synonym) {
            ++m_position;
            return 400;
        }
        // CreateItem reads the entry at m_position, so the cursor may move only afterwards. If it
        // throws, the cursor stays on the same entry.
        int r = CreateItem(item);
        ++m_position;
        return r;
    } catch (int code) {
        return code;
    } catch (...) {
        CLogWrapper::WriteTraceF("\n%s: %s", __func__, Vqe::CurrentExceptionText().c_str());
        return -1;
    }
}

int CDataTypeInfoList::Add(std::shared_ptr<IVQDBObject>)
{
    throw "CDataTypeInfoList::Add not implemented!";
}

int CDataTypeInfoList::CreateItem(std::shared_ptr<IVQDBDataTypeInfo>& item)
{
    auto type = std::make_shared<CDataTypeInfo>(m_session);
    const auto& entries = VQDB::GetDBMSDataTypeParamsList(SessionVersion());
    // at() throws past the end, which matters to a direct caller: only get_Next checks the
    // position first and turns exceptions into codes.
    const SDataTypeParams& entry = entries.at(m_position);
    if (entry.name && *entry.name)
        type->m_TypeName = entry.name;
    // Values are copied together with their Known flag, which tells a real 0 from a value the type
    // does not have.
    if (entry.columnSizePurpose != -1) {
        type->m_Size = entry.maxColumnSize;
        type->m_SizeKnown = true;
    }
    if (entry.scaleValid) {
        type->m_MinScale = entry.minScale;
        type->m_MinScaleKnown = true;
        type->m_MaxScale = entry.maxScale;
        type->m_MaxScaleKnown = true;
    }
    if (entry.leadingPrecisionValid) {
        type->m_LeadingPrecision = entry.maxLeadingPrecision;
        type->m_LeadingPrecisionKnown = true;
    }
    if (entry.createParams && *entry.createParams)
        type->m_CreateParams = entry.createParams;
    type->m_DataType = entry.vqdbDataType;
    item = std::move(type);
    return 0;
}

int CDataTypeInfoList::Load()
{
    try {
        return VQDB::GetDBMSDataTypeParamsList(SessionVersion()).size() == 0 ? 300 : 0;
    } catch (int code) {
        return code;
    } catch (...) {
        CLogWrapper::WriteTraceF("\n%s: %s", __func__, Vqe::CurrentExceptionText().c_str());
        return -1;
    }
}
