// The virtual slot of each operation is what separately built libraries
// agree on. Under the Itanium C++ ABI a pointer to a virtual member function
// holds 1 + the byte offset of its slot in the virtual table, which lets the
// test read the slot numbers the compiler gave.
#include "interfaces/IVQDBDatabaseInfo.h"
#include "interfaces/IVQDBErrorInfo.h"
#include "interfaces/IVQDBList.h"
#include "interfaces/IVQDBObjectInfo.h"
#include "interfaces/IVQDBObjectInterfaces.h"
#include "interfaces/IVQDBOptionSet.h"

#include <gtest/gtest.h>

#include <cstring>
#include <typeinfo>

namespace {

// Copies the member pointer's bytes into two machine words: the first holds the encoded slot, the
// second the adjustment of the object pointer. With 8-byte pointers, the operation in slot 2 lies
// at byte 16 of the virtual table, so the first word is 17 and (17 - 1) / 8 gives 2.
template <class M>
long SlotOf(M member)
{
    // Stops the build where a member pointer is not two words, since the copy below would then
    // read or leave bytes that do not belong to this layout.
    static_assert(sizeof(M) == 2 * sizeof(void*));
    std::uintptr_t raw[2];
    // Copied bytewise because the language has no cast from a member pointer to an integer.
    std::memcpy(raw, &member, sizeof raw);
    // A non-zero adjustment would mean the slot is counted in another base's table, so its number
    // could not be compared with the others. EXPECT is used because gtest's ASSERT macros return
    // without a value and cannot stand in a function returning long.
    EXPECT_EQ(raw[1], 0u) << "operation on a secondary base";
    // The added 1 marks a virtual operation: table offsets are multiples of the pointer size, so
    // the remainder must be 1. A non-virtual member would hold its code address here.
    EXPECT_EQ(raw[0] % sizeof(void*), 1u) << "not a virtual operation";
    return static_cast<long>((raw[0] - 1) / sizeof(void*));
}

// The count starts at 2 because this ABI gives a virtual destructor two entries, the complete and
// the deleting one, in slots 0 and 1.
TEST(InterfaceSlots, OptionSetOperationsFollowTheDestructor)
{
    EXPECT_EQ(SlotOf(&IVQDBOptionSet::GetOptValue), 2);
    EXPECT_EQ(SlotOf(&IVQDBOptionSet::SetOptValue), 3);
    EXPECT_EQ(SlotOf(&IVQDBOptionSet::IsOptionValid), 4);
    EXPECT_EQ(SlotOf(&IVQDBOptionSet::GetOptTypeName), 5);
    EXPECT_EQ(SlotOf(&IVQDBOptionSet::IsEmpty), 6);
    EXPECT_EQ(SlotOf(&IVQDBOptionSet::get_BodyXML_Option), 7);
}

// The three interfaces form one chain, so the numbers run on from one to the next: the option-set
// operations up to 7, then D1 from 8, D2 from 13 and the session from 63. An operation inserted in
// D1 would move all the D2 and session slots behind it, which is why both ends of each range are
// pinned.
TEST(InterfaceSlots, DatabaseInterfacesKeepTheirNumberedSlots)
{
    using D1 = IVQDBDatabaseInfo;
    using D2 = IVQDBDatabaseInfo2;
    using S = IVQDBDatabaseSession;
    EXPECT_EQ(SlotOf(&D1::GetOptValue), 2);
    EXPECT_EQ(SlotOf(&D1::get_BodyXML_Option), 7);
    // An overloaded name has no single address; the cast picks the overload by its full signature.
    // It also fixes parameter and return types, so a changed signature fails to compile here.
    EXPECT_EQ(SlotOf(static_cast<int (D1::*)(DB_VERSION_INFO*)>(&D1::get_DbmsVersion)), 8);
    EXPECT_EQ(SlotOf(static_cast<const DB_VERSION_INFO* (D1::*)()>(&D1::get_DbmsVersion)), 9);
    EXPECT_EQ(SlotOf(&D1::GetDatabaseName), 10);
    EXPECT_EQ(SlotOf(&D1::GetDbmsName), 11);
    EXPECT_EQ(SlotOf(&D1::get_DatabaseSession), 12);
    EXPECT_EQ(SlotOf(&D2::get_DataSourceName), 13);
    EXPECT_EQ(SlotOf(&D2::get_DbmsVersionString), 20);
    EXPECT_EQ(SlotOf(&D2::get_DataTypes), 21);
    EXPECT_EQ(SlotOf(&D2::ExecuteQuery), 24);
    EXPECT_EQ(SlotOf(&D2::CallProcedure), 27);
    EXPECT_EQ(SlotOf(&D2::GetTransformer), 30);
    EXPECT_EQ(SlotOf(&D2::create_new_object), 34);
    EXPECT_EQ(SlotOf(&D2::SetSimulateType), 40);
    EXPECT_EQ(SlotOf(&D2::set_ObjectId), 41);
    EXPECT_EQ(SlotOf(&D2::MakeDepend), 47);
    EXPECT_EQ(SlotOf(&D2::AddObjectsToCache), 48);
    // Overloads of one name each take a slot of their own, so swapping two declarations would go
    // unnoticed by callers' source but send separately built callers to the wrong function.
    EXPECT_EQ(SlotOf(static_cast<int (D2::*)(int, const char*, const char*, const char*, VQDBObjectInfoListPtr&,
                                             unsigned long, const char*)>(&D2::get_Objects)),
              49);
    EXPECT_EQ(SlotOf(static_cast<int (D2::*)(int, const char*, VQDBObjectInfoListPtr&, unsigned long)>(
                  &D2::get_Objects)),
              50);
    EXPECT_EQ(SlotOf(static_cast<int (D2::*)(long, const char*, const char*, const char*, VQDBObjectInfoListPtr&,
                                             unsigned long)>(&D2::GetObjectsFromCache)),
              51);
    EXPECT_EQ(SlotOf(static_cast<void (D2::*)(VQDBObjectInfoListPtr&, long, bool)>(&D2::GetObjectsFromCache)), 52);
    EXPECT_EQ(SlotOf(static_cast<void (D2::*)(VQDBObjectInfoListPtr&, long)>(&D2::GetObjectsFromCache)), 53);
    EXPECT_EQ(SlotOf(&D2::AddIdentifierTarget), 54);
    EXPECT_EQ(SlotOf(&D2::GetIdentifierConverter), 61);
    EXPECT_EQ(SlotOf(&D2::getDataModelForAnOutside), 62);
    // First slot after D2's last one, 62.
    EXPECT_EQ(SlotOf(&S::set_ServerName), 63);
    EXPECT_EQ(SlotOf(&S::get_Password), 69);
    EXPECT_EQ(SlotOf(&S::set_Log), 72);
    EXPECT_EQ(SlotOf(&S::get_DbmsTableTerm), 78);
    EXPECT_EQ(SlotOf(&S::GetDatabaseApi), 80);
    EXPECT_EQ(SlotOf(static_cast<Vqe::U8CString (S::*)(enVQDB_QUERY, const char*)>(&S::GetQuery)), 89);
    EXPECT_EQ(SlotOf(static_cast<Vqe::U8CString (S::*)(enVQDB_QUERY, std::map<Vqe::U8CString, Vqe::U8CString>)>(
                  &S::GetQuery)),
              92);
    EXPECT_EQ(SlotOf(&S::GetTableRowCount), 94);
    EXPECT_EQ(SlotOf(&S::getDatabaseSetupParams), 100);
}

// The object-info table is checked group by group, then its derived interfaces, which share the
// numbers from 35 on because each extends the same base separately.
TEST(InterfaceSlots, ObjectInfoOperationsFollowTheDestructor)
{
    using O = IVQDBObjectInfo;
    using TextOut = int (O::*)(char*, unsigned long, unsigned long*);
    using Text = Vqe::U8CString (O::*)();
    // The getters come in two forms with the same names, told apart by the casts: those filling a
    // buffer take slots 2 to 5, those returning a text 6 to 9. The setters follow at 10 to 13.
    EXPECT_EQ(SlotOf(static_cast<TextOut>(&O::get_DatabaseName)), 2);
    EXPECT_EQ(SlotOf(static_cast<TextOut>(&O::get_TypeName)), 5);
    EXPECT_EQ(SlotOf(static_cast<Text>(&O::get_DatabaseName)), 6);
    EXPECT_EQ(SlotOf(static_cast<Text>(&O::get_TypeName)), 9);
    EXPECT_EQ(SlotOf(&O::set_DatabaseName), 10);
    EXPECT_EQ(SlotOf(&O::set_TypeName), 13);
    EXPECT_EQ(SlotOf(&O::Set_XMLAttributes_attrib), 14);
    EXPECT_EQ(SlotOf(&O::Get_XMLAttributes_attrib), 15);
    EXPECT_EQ(SlotOf(&O::GetDatabaseInfo), 16);
    EXPECT_EQ(SlotOf(&O::get_XMLAttributes), 17);
    EXPECT_EQ(SlotOf(&O::RefObjects_erase), 20);
    EXPECT_EQ(SlotOf(&O::RefObjects_clear), 23);
    EXPECT_EQ(SlotOf(&O::ChildObjects_insert), 24);
    EXPECT_EQ(SlotOf(&O::get_ChildObjects), 25);
    EXPECT_EQ(SlotOf(&O::clear_ConvErrors), 26);
    EXPECT_EQ(SlotOf(&O::get_ConvInfos), 34);
    // The per-kind interfaces continue after the last object-info slot.
    EXPECT_EQ(SlotOf(&IVQDBColumnInfo::get_ColumnName), 35);
    // Offsets from 35 count from zero, so the 27th operation is 35 + 26 = slot 61.
    EXPECT_EQ(SlotOf(&IVQDBColumnInfo::get_MaxWidth), 35 + 26); // the 27th column operation
    EXPECT_EQ(SlotOf(static_cast<int (IVQDBDataTypeInfo::*)(long*)>(&IVQDBDataTypeInfo::get_DataType)), 35);
    EXPECT_EQ(SlotOf(&IVQDBDataTypeInfo::get_ArrayType), 35 + 13);
    EXPECT_EQ(SlotOf(&IVQDBTableInfo::set_TableType), 35 + 5);
    EXPECT_EQ(SlotOf(&IVQDBExecuteDatabaseInfo::set_DataTypeInfo), 35 + 5);
}

// These types do not extend the object info, so their numbering starts again at 2 behind their own
// destructors.
TEST(InterfaceSlots, RecordsListsAndErrorRecords)
{
    using L = IVQDBList<std::shared_ptr<IVQDBObject> >;
    EXPECT_EQ(SlotOf(&L::get_Count), 2);
    EXPECT_EQ(SlotOf(&L::Reset), 7);
    EXPECT_EQ(SlotOf(&IVQDBStoredProcedureParamInfo::get_ParamType), 2);
    EXPECT_EQ(SlotOf(&IVQDBStoredProcedureParamInfo::getDefault_value), 11);
    EXPECT_EQ(SlotOf(&IVQDBTriggerParamInfo::get_Param_action_orientation), 10);
    EXPECT_EQ(SlotOf(&IVQDBColumnIdentityInfo::get_ColumnIdentityCycl), 8);
    // The error record has no base and puts its destructor last.
    EXPECT_EQ(SlotOf(&IVQDBErrorInfo::get_ErrorList), 0);
    // With no destructor entries in front, the count starts at 0 and this fifth operation has slot
    // 4.
    EXPECT_EQ(SlotOf(&IVQDBErrorInfo::get_FailedQuery), 4);
}

// Compares run-time type names with the fixed key texts. The names are mangled ones, so renaming a
// type or moving it into a namespace changes its key even when no slot moves.
TEST(InterfaceSlots, TypeKeysAreTheMangledNames)
{
    EXPECT_STREQ(typeid(Vqe::U8CString).name(), kVQDBTextTypeKey);
    EXPECT_STREQ(typeid(std::shared_ptr<IVQDBDatabaseSession>).name(), kVQDBSessionPtrTypeKey);
    EXPECT_STREQ(typeid(std::shared_ptr<IVQDBObjectInfo>).name(), kVQDBObjectInfoPtrTypeKey);
    // In the mangled form each name follows its length: 18 characters for IVQDBDatabaseInfo2, with
    // St standing for std. The same rule gives the 15 in the next key.
    EXPECT_STREQ(typeid(std::shared_ptr<IVQDBDatabaseInfo2>).name(), "St10shared_ptrI18IVQDBDatabaseInfo2E");
    EXPECT_STREQ(typeid(DB_VERSION_INFO).name(), "15DB_VERSION_INFO");
}

// An empty pointer must yield a default-constructed record rather than fail; the literal values
// below also pin what that default is, so a changed constructor is noticed.
TEST(GetDbInfo, EmptyDatabaseGivesTheUnsetRecord)
{
    DB_VERSION_INFO v = GetDbInfo(std::shared_ptr<IVQDBDatabaseInfo>());
    EXPECT_EQ(v, DB_VERSION_INFO());
    EXPECT_EQ(v.dbmsType, 60);
    EXPECT_EQ(v.secondDbmsType, 60);
    EXPECT_EQ(v.majorVersion, -1);
}

} // namespace
