// Read-only records of a routine's parameters, a trigger's facts and a
// view's columns, filled once by the catalogue list that creates them.
//
// Each remembers the session whose catalogue produced it without owning it:
// a session's caches hold these records, and an owning link back would keep
// the session alive for ever.
#pragma once

#include "interfaces/IVQDBDatabaseInfo.h"
#include "interfaces/IVQDBObjectInterfaces.h"
#include "strings/U8CString.h"

#include <cstdint>
#include <memory>

class CCatalogueRecord {
public:
    explicit CCatalogueRecord(const std::shared_ptr<IVQDBDatabaseSession>& session) : m_session(session) {}
    std::shared_ptr<IVQDBDatabaseSession> GetSession() const { return m_session.lock(); }

private:
    std::weak_ptr<IVQDBDatabaseSession> m_session;
};

class CViewColumnInfo : public IVQDBViewColumnInfo, public CCatalogueRecord {
public:
    explicit CViewColumnInfo(const std::shared_ptr<IVQDBDatabaseSession>& session = {}) : CCatalogueRecord(session) {}
    int get_ColumnName(char* buffer, unsigned long size, unsigned long* length) override;

    Vqe::U8CString m_ColumnName;
};

class CStoredProcedureParamInfo : public IVQDBStoredProcedureParamInfo, public CCatalogueRecord {
public:
    explicit CStoredProcedureParamInfo(const std::shared_ptr<IVQDBDatabaseSession>& session = {})
        : CCatalogueRecord(session)
    {
    }
    // The number readers need a non-null output; a null one gives -4.
    int get_ParamType(long* type) override;
    int get_ParamName(char* buffer, unsigned long size, unsigned long* length) override;
    int get_ParamFieldType(char* buffer, unsigned long size, unsigned long* length) override;
    int get_ParamFieldLength(long* length) override;
    int get_ParamFieldPrecision(long* precision) override;
    int get_ParamFieldScale(long* scale) override;
    int get_CharacterSetId(long* id) override;
    int getColumn_name(char* buffer, unsigned long size, unsigned long* length) override;
    int getTable_name(char* buffer, unsigned long size, unsigned long* length) override;
    int getDefault_value(char* buffer, unsigned long size, unsigned long* length) override;

    // The numbers start at 0 until the creating list fills them.
    std::int64_t m_ParamType = 0;
    Vqe::U8CString m_ParamName;
    Vqe::U8CString m_ParamFieldType;
    std::int64_t m_FieldLength = 0;
    std::int64_t m_FieldPrecision = 0;
    std::int64_t m_FieldScale = 0;
    std::int64_t m_CharacterSetId = 0;
    Vqe::U8CString m_ColumnName;
    Vqe::U8CString m_TableName;
    Vqe::U8CString m_DefaultValue;
};

class CTriggerParamInfo : public IVQDBTriggerParamInfo, public CCatalogueRecord {
public:
    explicit CTriggerParamInfo(const std::shared_ptr<IVQDBDatabaseSession>& session = {}) : CCatalogueRecord(session) {}
    int get_ParamTriggerName(char* buffer, unsigned long size, unsigned long* length) override;
    int get_ParamRelationTable(char* buffer, unsigned long size, unsigned long* length) override;
    int get_ParamTriggerType(char* buffer, unsigned long size, unsigned long* length) override;
    int get_ParamTriggerPosition(char* buffer, unsigned long size, unsigned long* length) override;
    int get_ParamRelationSchema(Vqe::U8CString& schema) override;
    int get_Param_condition_timing(char* buffer, unsigned long size, unsigned long* length) override;
    int get_Param_event_manipulation(char* buffer, unsigned long size, unsigned long* length) override;
    int get_Param_event_object_table(char* buffer, unsigned long size, unsigned long* length) override;
    int get_Param_action_orientation(char* buffer, unsigned long size, unsigned long* length) override;

    Vqe::U8CString m_TriggerName;
    Vqe::U8CString m_RelationTable;
    Vqe::U8CString m_TriggerType;
    Vqe::U8CString m_TriggerPosition;
    Vqe::U8CString m_RelationSchema;
    Vqe::U8CString m_ConditionTiming;
    Vqe::U8CString m_EventManipulation;
    Vqe::U8CString m_EventObjectTable;
    Vqe::U8CString m_ActionOrientation;
};
