// The per-kind object interfaces and the read-only record interfaces.
// Virtual slot order is a contract between libraries: append, never reorder.
#pragma once

#include "dbms/VQDBObjectTypes.h"
#include "interfaces/IVQDBList.h"
#include "interfaces/IVQDBObjectInfo.h"
#include "strings/U8CString.h"

#include <deque>
#include <list>
#include <memory>
#include <vector>

class IVQDBDataTypeInfo;
class IVQDBTriggerParamInfo;

using VQDBObjectList = IVQDBList<std::shared_ptr<IVQDBObject> >;
using VQDBObjectInfoListIface = IVQDBList<std::shared_ptr<IVQDBObjectInfo> >;

class IVQDBTableInfo : public IVQDBObjectInfo {
public:
    virtual int get_ObjectsFromCache(long kind, std::shared_ptr<VQDBObjectList>& list, const char* further) = 0;
    virtual int get_Objects(long kind, std::shared_ptr<VQDBObjectList>& list, const char* further) = 0;
    virtual int CreateObjects(long kind, std::shared_ptr<VQDBObjectList> list) = 0;
    virtual int CreateObjects(long kind, Vqe::U8CString text) = 0;
    virtual Vqe::U8CString get_TableType() = 0;
    virtual int set_TableType(const Vqe::U8CString& type) = 0;
};

class IVQDBViewInfo : public IVQDBObjectInfo {
public:
    virtual int get_ViewDependencies(std::shared_ptr<VQDBObjectInfoListIface>& list) = 0;
};

class IVQDBStoredProcedureInfo : public IVQDBObjectInfo {
public:
    virtual int get_StoredProcedureDependencies(std::shared_ptr<VQDBObjectInfoListIface>& list) = 0;
};

class IVQDBFunctionInfo : public IVQDBObjectInfo {
public:
    virtual int get_FunctionDependencies(std::shared_ptr<VQDBObjectInfoListIface>& list) = 0;
};

class IVQDBTriggerInfo : public IVQDBObjectInfo {
public:
    virtual int get_TriggerParams(std::vector<std::shared_ptr<IVQDBTriggerParamInfo> >& params) = 0;
};

class IVQDBSynonymInfo : public IVQDBObjectInfo {
public:
    virtual enVQDB_DATABASE_OBJECT get_RefObjectType() = 0;
    virtual void set_RefObjectType(enVQDB_DATABASE_OBJECT type) = 0;
};

class IVQDBColumnInfo : public IVQDBObjectInfo {
public:
    virtual int get_ColumnName(char* buffer, unsigned long size, unsigned long* length) = 0;
    virtual void set_ColumnName(char* name) = 0;
    virtual int get_DataType(std::shared_ptr<IVQDBDataTypeInfo>& type) = 0;
    virtual int get_DefaultValue(char* buffer, unsigned long size, unsigned long* length) = 0;
    virtual int get_DefaultValueType(char* buffer, unsigned long size, unsigned long* length) = 0;
    virtual int get_DefaultColumnType(char* buffer, unsigned long size, unsigned long* length) = 0;
    virtual int get_IdentityGenerated(char* buffer, unsigned long size, unsigned long* length) = 0;
    virtual int get_IdentityCycl(char* buffer, unsigned long size, unsigned long* length) = 0;
    virtual int get_DataTypeInfo(std::shared_ptr<IVQDBDataTypeInfo>& type) = 0;
    virtual int set_DataTypeInfo(std::shared_ptr<IVQDBDataTypeInfo> type) = 0;
    virtual int get_NestedName(char* buffer, unsigned long size, unsigned long* length) = 0;
    virtual int get_TimeDimension(char* buffer, unsigned long size, unsigned long* length) = 0;
    virtual int get_Virtual(char* buffer, unsigned long size, unsigned long* length) = 0;
    virtual int get_Collation(char* buffer, unsigned long size, unsigned long* length) = 0;
    virtual int get_GenType(char* buffer, unsigned long size, unsigned long* length) = 0;
    virtual int get_GenExpression(char* buffer, unsigned long size, unsigned long* length) = 0;
    virtual int get_ArrayExtent(long* extent) = 0;
    virtual int get_Computed(long* computed) = 0;
    virtual int get_ComputedColumn(char* buffer, unsigned long size, unsigned long* length) = 0;
    virtual int get_CharacterSet(char* buffer, unsigned long size, unsigned long* length) = 0;
    virtual int get_GeneratedAlways(char* buffer, unsigned long size, unsigned long* length) = 0;
    virtual int get_IdentityGeneration(char* buffer, unsigned long size, unsigned long* length) = 0;
    virtual int get_Description(char* buffer, unsigned long size, unsigned long* length) = 0;
    virtual int get_Format(char* buffer, unsigned long size, unsigned long* length) = 0;
    virtual int get_DisplayOrder(char* buffer, unsigned long size, unsigned long* length) = 0;
    virtual int get_Decimals(char* buffer, unsigned long size, unsigned long* length) = 0;
    virtual int get_MaxWidth(char* buffer, unsigned long size, unsigned long* length) = 0;
};

// Results: 0, 300 when the attribute is not known or does not apply, -4 for
// a null output.
class IVQDBDataTypeInfo : public IVQDBObjectInfo {
public:
    virtual int get_DataType(long* type) = 0;
    virtual int get_OriginalTypeName(char* buffer, unsigned long size, unsigned long* length) = 0;
    virtual int get_Length(long* length) = 0;
    virtual void set_Length(long length) = 0;
    virtual int get_Precision(long* precision) = 0;
    virtual int get_MinScale(long* scale) = 0;
    virtual int get_MaxScale(long* scale) = 0;
    virtual void set_MaxScale(long scale) = 0;
    virtual int IsPrecScaleFixed(bool* fixed) = 0;
    virtual int get_CreateParams(char* buffer, unsigned long size, unsigned long* length) = 0;
    virtual int IsUnsigned(bool* isUnsigned) = 0;
    virtual int get_LeadingPrecision(long* precision) = 0;
    virtual long GetUserType() = 0;
    virtual int get_ArrayType(char* buffer, unsigned long size, unsigned long* length) = 0;
};

// Table sub-objects: keys, constraints, comments, bindings, indexes.
class IVQDBExecuteDatabaseInfo : public IVQDBObjectInfo {
public:
    virtual int get_ColumnList(std::deque<Vqe::U8CString>& columns) = 0;
    virtual int get_ColumnNames(std::list<Vqe::U8CString>& columns) = 0;
    virtual int get_XmlBody(Vqe::U8CString& body) = 0;
    virtual int get_DataType(std::shared_ptr<IVQDBDataTypeInfo>& type) = 0;
    virtual int get_DataTypeInfo(std::shared_ptr<IVQDBDataTypeInfo>& type) = 0;
    virtual int set_DataTypeInfo(std::shared_ptr<IVQDBDataTypeInfo> type) = 0;
};

// Kinds that only need a type of their own.
class IVQDBPackageInfo : public IVQDBObjectInfo {};
class IVQDBSequenceInfo : public IVQDBObjectInfo {};
class IVQDBUserAccountInfo : public IVQDBObjectInfo {};
class IVQDBUserDefinedTypeInfo : public IVQDBObjectInfo {};
class IVQDBMacroInfo : public IVQDBObjectInfo {};
class IVQDBExceptionInfo : public IVQDBObjectInfo {};
class IVQDBEventInfo : public IVQDBObjectInfo {};

// Records: no names, options or references.

class IVQDBViewColumnInfo : public IVQDBObject {
public:
    virtual int get_ColumnName(char* buffer, unsigned long size, unsigned long* length) = 0;
};

class IVQDBStoredProcedureParamInfo : public IVQDBObject {
public:
    virtual int get_ParamType(long* type) = 0;
    virtual int get_ParamName(char* buffer, unsigned long size, unsigned long* length) = 0;
    virtual int get_ParamFieldType(char* buffer, unsigned long size, unsigned long* length) = 0;
    virtual int get_ParamFieldLength(long* length) = 0;
    virtual int get_ParamFieldPrecision(long* precision) = 0;
    virtual int get_ParamFieldScale(long* scale) = 0;
    virtual int get_CharacterSetId(long* id) = 0;
    virtual int getColumn_name(char* buffer, unsigned long size, unsigned long* length) = 0;
    virtual int getTable_name(char* buffer, unsigned long size, unsigned long* length) = 0;
    virtual int getDefault_value(char* buffer, unsigned long size, unsigned long* length) = 0;
};

class IVQDBTriggerParamInfo : public IVQDBObject {
public:
    virtual int get_ParamTriggerName(char* buffer, unsigned long size, unsigned long* length) = 0;
    virtual int get_ParamRelationTable(char* buffer, unsigned long size, unsigned long* length) = 0;
    virtual int get_ParamTriggerType(char* buffer, unsigned long size, unsigned long* length) = 0;
    virtual int get_ParamTriggerPosition(char* buffer, unsigned long size, unsigned long* length) = 0;
    virtual int get_ParamRelationSchema(Vqe::U8CString& schema) = 0;
    virtual int get_Param_condition_timing(char* buffer, unsigned long size, unsigned long* length) = 0;
    virtual int get_Param_event_manipulation(char* buffer, unsigned long size, unsigned long* length) = 0;
    virtual int get_Param_event_object_table(char* buffer, unsigned long size, unsigned long* length) = 0;
    virtual int get_Param_action_orientation(char* buffer, unsigned long size, unsigned long* length) = 0;
};

class IVQDBFunctionParamInfo : public IVQDBObject {
public:
    virtual long GetParamType() = 0;
    virtual Vqe::U8CString GetParamName() = 0;
    virtual Vqe::U8CString GetParamFieldType() = 0;
    virtual Vqe::U8CString GetParamFieldLength() = 0;
    virtual Vqe::U8CString GetParamFieldPrecision() = 0;
    virtual Vqe::U8CString GetParamFieldScale() = 0;
    virtual long GetCharacterSetId() = 0;
    virtual Vqe::U8CString GetColumnName() = 0;
    virtual Vqe::U8CString GetTableName() = 0;
    virtual Vqe::U8CString GetDefaultValue() = 0;
};

class IVQDBPartitionInfo : public IVQDBObject {
public:
    virtual int get_PartitionType(char* buffer, unsigned long size, unsigned long* length) = 0;
    virtual int get_PartitionColumn(char* buffer, unsigned long size, unsigned long* length) = 0;
    virtual int get_PartitionName(char* buffer, unsigned long size, unsigned long* length) = 0;
    virtual int get_PartitionText(char* buffer, unsigned long size, unsigned long* length) = 0;
};

class IVQDBColumnDefaultValueInfo : public IVQDBObject {
public:
    virtual int get_ColumnDefaultValueColumnName(char* buffer, unsigned long size, unsigned long* length) = 0;
    virtual int get_ColumnDefaultValueValue(char* buffer, unsigned long size, unsigned long* length) = 0;
    virtual int get_ColumnDefaultValueType(char* buffer, unsigned long size, unsigned long* length) = 0;
    virtual int get_ColumnDefaultVirtual(char* buffer, unsigned long size, unsigned long* length) = 0;
    virtual int get_ColumnDefaultColumnType(char* buffer, unsigned long size, unsigned long* length) = 0;
};

class IVQDBColumnIdentityInfo : public IVQDBObject {
public:
    virtual int get_ColumnIdentityColumnName(char* buffer, unsigned long size, unsigned long* length) = 0;
    virtual int get_ColumnIdentityStart(double* start) = 0;
    virtual int get_ColumnIdentityInc(double* increment) = 0;
    virtual int get_ColumnIdentityGenerated(char* buffer, unsigned long size, unsigned long* length) = 0;
    virtual int get_ColumnIdentityMin(long* minimum) = 0;
    virtual int get_ColumnIdentityMax(long* maximum) = 0;
    virtual int get_ColumnIdentityCycl(char* buffer, unsigned long size, unsigned long* length) = 0;
};

class IVQDBColumnIdentityMaxInfo : public IVQDBObject {
public:
    // -4 for a null pointer, 100 when the value is unknown.
    virtual int get_ColumnIdentityMax(double* maximum) = 0;
};
