// The table of the 21 kinds, compiled once into each program or library
// that walks it (see TestKinds.h).
#include "objectinfo/testing/TestKinds.h"

namespace VQDBTesting {

namespace {

template <class T>
std::function<std::shared_ptr<IVQDBObjectInfo>(SessionLink)> Maker()
{
    return [](SessionLink session) -> std::shared_ptr<IVQDBObjectInfo> {
        return std::make_shared<T>(std::move(session));
    };
}

} // namespace

const std::vector<TestKind>& AllKinds()
{
    static const std::vector<TestKind> kinds = {
        {0, "Table", true, false, Maker<TestTableItem>()},
        {2, "View", true, true, Maker<TestViewItem>()},
        {3, "Synonym", true, true, Maker<TestSynonymItem>()},
        {4, "UserAccount", true, true, Maker<TestBodyItem<4, IVQDBUserAccountInfo> >()},
        {5, "Sequence", true, true, Maker<TestBodyItem<5, IVQDBSequenceInfo> >()},
        {6, "StoredProcedure", true, true, Maker<TestProcedureItem>()},
        {7, "Function", true, true, Maker<TestFunctionItem>()},
        {8, "Trigger", true, true, Maker<TestTriggerItem>()},
        {9, "Package", true, true, Maker<TestBodyItem<9, IVQDBPackageInfo> >()},
        {12, "UserDefinedType", true, true, Maker<TestBodyItem<12, IVQDBUserDefinedTypeInfo> >()},
        {14, "Macro", true, true, Maker<TestBodyItem<14, IVQDBMacroInfo> >()},
        {15, "Exception", true, true, Maker<TestBodyItem<15, IVQDBExceptionInfo> >()},
        {16, "Event", true, true, Maker<TestBodyItem<16, IVQDBEventInfo> >()},
        {21, "PrimaryKey", false, false, Maker<TestSubObjectItem<21> >()},
        {22, "ForeignKey", false, false, Maker<TestSubObjectItem<22> >()},
        {24, "UniqueConstraint", false, false, Maker<TestSubObjectItem<24> >()},
        {25, "CheckConstraint", false, false, Maker<TestSubObjectItem<25> >()},
        {27, "Comment", false, false, Maker<TestSubObjectItem<27> >()},
        {30, "RuleBinding", false, false, Maker<TestSubObjectItem<30> >()},
        {31, "DefaultBinding", false, false, Maker<TestSubObjectItem<31> >()},
        {33, "Index", false, false, Maker<TestSubObjectItem<33> >()},
    };
    return kinds;
}

} // namespace VQDBTesting
