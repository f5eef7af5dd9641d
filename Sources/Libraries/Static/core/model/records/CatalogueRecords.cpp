/*
 * Hands out the stored fields of the three record types by way of two local helpers. Text fields
 * go with the caller's buffer, size and length pointer to the shared string routine, whose code
 * comes back unchanged. Numbers are written through an output pointer after a null check. The
 * relation schema alone is assigned as a whole string. No reader here changes its record or
 * consults the session.
 */
#include "records/CatalogueRecords.h"

#include "objects/StrValue.h"

namespace {
// The buffer rules of all text readers rest on this one call, so a change here alters the result
// of each of them together.
int Text(const Vqe::U8CString& text, char* buffer, unsigned long size, unsigned long* length)
{
    return VQDBGetStrValue(text.c_str(), buffer, size, length);
}
int Number(std::int64_t value, long* out)
{
    // Checked before the write, so a null output costs the caller an error code and not a crash.
    if (!out)
        return -4;
    *out = static_cast<long>(value);
    // 0 means success; a field the creating list never filled is also read with 0, giving its
    // initial value 0.
    return 0;
}
} // namespace

int CViewColumnInfo::get_ColumnName(char* b, unsigned long s, unsigned long* l) { return Text(m_ColumnName, b, s, l); }

int CStoredProcedureParamInfo::get_ParamType(long* out) { return Number(m_ParamType, out); }
int CStoredProcedureParamInfo::get_ParamName(char* b, unsigned long s, unsigned long* l) { return Text(m_ParamName, b, s, l); }
int CStoredProcedureParamInfo::get_ParamFieldType(char* b, unsigned long s, unsigned long* l)
{
    return Text(m_ParamFieldType, b, s, l);
}
int CStoredProcedureParamInfo::get_ParamFieldLength(long* out) { return Number(m_FieldLength, out); }
int CStoredProcedureParamInfo::get_ParamFieldPrecision(long* out) { return Number(m_FieldPrecision, out); }
int CStoredProcedureParamInfo::get_ParamFieldScale(long* out) { return Number(m_FieldScale, out); }
int CStoredProcedureParamInfo::get_CharacterSetId(long* out) { return Number(m_CharacterSetId, out); }
int CStoredProcedureParamInfo::getColumn_name(char* b, unsigned long s, unsigned long* l) { return Text(m_ColumnName, b, s, l); }
int CStoredProcedureParamInfo::getTable_name(char* b, unsigned long s, unsigned long* l) { return Text(m_TableName, b, s, l); }
int CStoredProcedureParamInfo::getDefault_value(char* b, unsigned long s, unsigned long* l)
{
    return Text(m_DefaultValue, b, s, l);
}

int CTriggerParamInfo::get_ParamTriggerName(char* b, unsigned long s, unsigned long* l) { return Text(m_TriggerName, b, s, l); }
int CTriggerParamInfo::get_ParamRelationTable(char* b, unsigned long s, unsigned long* l)
{
    return Text(m_RelationTable, b, s, l);
}
int CTriggerParamInfo::get_ParamTriggerType(char* b, unsigned long s, unsigned long* l) { return Text(m_TriggerType, b, s, l); }
int CTriggerParamInfo::get_ParamTriggerPosition(char* b, unsigned long s, unsigned long* l)
{
    return Text(m_TriggerPosition, b, s, l);
}
// Takes a string object, so there is no size to run out of and no failure code: an empty schema
// also gives 0 and replaces whatever the caller's string held.
int CTriggerParamInfo::get_ParamRelationSchema(Vqe::U8CString& schema)
{
    schema = m_RelationSchema;
    return 0;
}
int CTriggerParamInfo::get_Param_condition_timing(char* b, unsigned long s, unsigned long* l)
{
    return Text(m_ConditionTiming, b, s, l);
}
int CTriggerParamInfo::get_Param_event_manipulation(char* b, unsigned long s, unsigned long* l)
{
    return Text(m_EventManipulation, b, s, l);
}
int CTriggerParamInfo::get_Param_event_object_table(char* b, unsigned long s, unsigned long* l)
{
    return Text(m_EventObjectTable, b, s, l);
}
int CTriggerParamInfo::get_Param_action_orientation(char* b, unsigned long s, unsigned long* l)
{
    return Text(m_ActionOrientation, b, s, l);
}
