// The converter and translator plug-ins and the converter program agree on
// these slots. Under the Itanium C++ ABI a pointer to a virtual member
// function holds 1 + the byte offset of its slot, which gives the numbers the
// compiler chose; the lists below are the interfaces' order.
#include "interfaces/IVQDBSQLConverter2.h"
#include "interfaces/IVQDBSQLTranslator.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <type_traits>
#include <vector>

namespace {

// Gives the virtual slot number of a member function by reading the raw form of its pointer. With
// 8-byte pointers a first word of 65 means byte offset 64, so slot 8.
template <class M>
long Slot(M member)
{
    // The copy below takes exactly two words; a member pointer of another size must stop the build
    // instead of being read wrongly.
    static_assert(sizeof(M) == 2 * sizeof(void*));
    std::uintptr_t raw[2];
    // A member pointer cannot be cast to an integer, so its bytes are copied.
    std::memcpy(raw, &member, sizeof raw);
    // The second word is the adjustment made to the object pointer before the table is read; it
    // must be 0 for the slot to count in the first table. The checks are EXPECT because a fatal
    // assertion cannot be used in a function that returns a value.
    EXPECT_EQ(raw[1], 0u) << "operation on a secondary base";
    // Slot offsets are multiples of the pointer size, so 1 + offset leaves remainder 1. A
    // non-virtual function holds its code address here instead.
    EXPECT_EQ(raw[0] % sizeof(void*), 1u) << "not a virtual operation";
    return static_cast<long>((raw[0] - 1) / sizeof(void*));
}

// The failure message gives the index in the list; the slot is first + index. In the converter's
// second list index 15 is Parse, at slot 8 + 15 = 23.
void ExpectConsecutive(const std::vector<long>& slots, long first)
{
    for (std::size_t i = 0; i < slots.size(); ++i)
        EXPECT_EQ(slots[i], first + static_cast<long>(i)) << "operation " << i;
}

TEST(ConverterSlots, ConverterOperationsFollowTheOptionSet)
{
    using C = IVQDBSQLConverter2;
    // The destructor takes slots 0 and 1 under this ABI, so the six inherited option operations
    // fill 2 to 7 and the converter's own begin at 8.
    ExpectConsecutive({Slot(&C::GetOptValue), Slot(&C::SetOptValue), Slot(&C::IsOptionValid),
                       Slot(&C::GetOptTypeName), Slot(&C::IsEmpty), Slot(&C::get_BodyXML_Option)},
                      2);
    ExpectConsecutive(
        {Slot(&C::set_Log), Slot(&C::set_IniFilePath), Slot(&C::set_Profiler), Slot(&C::set_SourceDatabaseInfo),
         Slot(&C::set_TargetDatabaseInfo), Slot(&C::get_SourceDatabaseInfo), Slot(&C::get_TargetDatabaseInfo),
         Slot(&C::Init), Slot(&C::set_SourceQueryXML), Slot(&C::set_SourceQuery), Slot(&C::get_TargetQuery),
         Slot(&C::get_SourceXML), Slot(&C::get_TargetXML), Slot(&C::set_ConvertingObject),
         Slot(&C::get_ConvertingObject), Slot(&C::Parse), Slot(&C::Convert), Slot(&C::TranslatorAddParameter),
         Slot(&C::get_LastError), Slot(&C::SetLastError), Slot(&C::GetPatternReport),
         Slot(&C::get_ConversionReportLog), Slot(&C::set_ConverterDevelopmentMode), Slot(&C::set_SpecificCallBack),
         Slot(&C::set_SpecificCallBackParam), Slot(&C::removeCurrentParser), Slot(&C::get_TranslatorInfo),
         Slot(&C::get_Translator), Slot(&C::set_SourceInfo), Slot(&C::get_ConvertTimes)},
        8);
}

TEST(ConverterSlots, TranslatorOperationsFollowTheDestructor)
{
    using T = IVQDBSQLTranslator;
    // An operation added, removed or moved inside the interface shifts the ones after it, and a
    // plug-in built earlier would then call the wrong function. The list must change together with
    // the interface and with both sides that use it.
    ExpectConsecutive(
        {Slot(&T::set_TranslatorStartStageNumber), Slot(&T::set_TranslatorDevelopmentMode),
         Slot(&T::set_TranslatorParseOnlyMode), Slot(&T::set_QueryName), Slot(&T::set_StatFlag),
         Slot(&T::set_TraceMode), Slot(&T::set_OutputFolder), Slot(&T::set_InputFolder),
         Slot(&T::set_ExecuteFolder), Slot(&T::set_AbsoluteInputFolder), Slot(&T::set_BuildVersion),
         Slot(&T::set_ConvertingFilePath), Slot(&T::set_NamesKeeper), Slot(&T::set_DevelopmentFolder),
         Slot(&T::set_PatternsLogFileName), Slot(&T::set_ObjectLogName), Slot(&T::set_ObjectId),
         Slot(&T::get_XmlSourceFileName), Slot(&T::get_XmlTargetFileName), Slot(&T::set_IniFilePath),
         Slot(&T::set_Log), Slot(&T::set_Profiler), Slot(&T::set_SourceDatabaseInfo),
         Slot(&T::set_TargetDatabaseInfo), Slot(&T::get_SourceDatabaseInfo), Slot(&T::get_TargetDatabaseInfo),
         Slot(&T::set_ProcessManager), Slot(&T::Init), Slot(&T::Save), Slot(&T::set_UsingXSLT),
         Slot(&T::reset_UsingXSLT), Slot(&T::set_SourceSQLTree), Slot(&T::get_TargetSQLTree), Slot(&T::Translate),
         Slot(&T::set_Parser), Slot(&T::GetUndefinesTokens), Slot(&T::AddParameter),
         Slot(&T::SetParameterInContext), Slot(&T::get_LastError), Slot(&T::GetPatternReport),
         Slot(&T::get_ConversionReportLog)},
        2);
}

// The holder of the info reaches the translator by a static_cast.
static_assert(std::is_base_of_v<IVQDBSQLTranslatorInfo, IVQDBSQLTranslator>);
// This shows derivation alone; that the converter's operations continue the option set's table is
// shown by the slot lists above.
static_assert(std::is_base_of_v<IVQDBOptionSet, IVQDBSQLConverter2>);

} // namespace
