// The database-side functions over the offline source model: options and
// attributes of objects, tables and the source database, the model's object
// cache, the XML result cache, and what the rules learn about the source
// and target DBMSs. All through real transforms.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>

#include <string>

#include "access/CVQDBOptionWrapper.h"
#include "context/TransformContext.h"
#include "database/VQDBDatabaseInfo.h"
#include "extensions/Extensions.h"
#include "database/DatabaseInfoHelper.h"
#include "lists/VQDBList.h"
#include "names/converter/NormalizeName.h"
#include "extensions/testing/DatabaseCalls.h"
#include "dbms/DbInfoAccessors.h"

namespace xsltwrap {
namespace {

using testing::Nodes;
using testing::Value;

// Gives the context a source model built from a version record alone, with no session behind it.
// The returned pointer lets a test look at the model directly, past the db: functions. Type 2 is
// the one that SourceAndTargetDescriptions expects to be reported as MSSQL.
std::shared_ptr<CVQDBDatabaseInfo> Offline(TransformContext& context, int64_t type = 2)
{
    DB_VERSION_INFO version;
    version.dbmsType = type;
    version.majorVersion = 10;
    auto source = std::make_shared<CVQDBDatabaseInfo>(version);
    context.set_SourceDatabaseInfo(source);
    return source;
}

std::string Number(double value) { return std::to_string(static_cast<long long>(value)); }

TEST(ModelFunctions, ObjectOptionsByIdFollowThePathRulesAndCountBodies) {
    TransformContext context;
    auto source = Offline(context);
    // The names travel as the variables $a and $b instead of being spliced into the expression.
    // Creation turns backslashes round, so s\1 is kept as s/1.
    const std::string id = Value(context, "db:CreateObject('Table', $a, $b)", {"s\\1", "t\\2"});
    const std::string second = Value(context, "db:CreateObject('Table', 's', 't')");
    EXPECT_NE(id, second);
    std::shared_ptr<IVQDBObjectInfo> made;
    // The id comes back from XPath as text, so it must parse as an integer; 0 is the success code
    // of the look-up.
    ASSERT_EQ(source->get_ObjectId(std::stoi(id), made), 0);
    EXPECT_EQ(made->get_SchemaName().str(), "s/1");
    EXPECT_EQ(made->get_ObjectName().str(), "t/2");

    // The same value goes in under two names because the path rule hangs on the option's name:
    // Path gets forward slashes, TargetScript keeps its text as written.
    Value(context, "db:SetOption(" + id + ", 'Path', $a)", {"a\\b"});
    Value(context, "db:SetOption(" + id + ", 'TargetScript', $a)", {"a\\b"});
    EXPECT_EQ(Value(context, "db:GetOption(" + id + ", 'Path')"), "a/b");
    EXPECT_EQ(Value(context, "db:GetOption(" + id + ", 'TargetScript')"), "a\\b");
    // An option that was not set and an object that does not exist both read as an empty string,
    // so rules cannot tell the two cases apart by this function.
    EXPECT_EQ(Value(context, "db:GetOption(" + id + ", 'NoSuchOption')"), "");
    EXPECT_EQ(Value(context, "db:GetOption(99999, 'Path')"), "");

    // 70000 non-blank lines: the counts stay whole.
    std::string body = "<Script><Body>";
    // 70000 lies above 65535, so a 16-bit counter would show 70000 - 65536 = 4464 here.
    for (int i = 0; i < 70000; ++i)
        body += "x\n";
    body += "</Body></Script>";
    // Storing BodyXML is what fills the three counters read below; nothing else in this test sets
    // them.
    Value(context, "db:SetOption(" + id + ", 'BodyXML', $a)", {body});
    unsigned int rows = 0, measured = 0, symbols = 0;
    ASSERT_TRUE(CVQDBOptionWrapper::GetOptSetParam<unsigned int>(made.get(), "RowsCount", rows));
    CVQDBOptionWrapper::GetOptSetParam<unsigned int>(made.get(), "MeasuredLinesCount", measured);
    CVQDBOptionWrapper::GetOptSetParam<unsigned int>(made.get(), "NumberOfSymbols", symbols);
    EXPECT_EQ(rows, 70000u);
    // Integer division: 70000 / 33 is 2121, and the added 1 gives 2122.
    EXPECT_EQ(measured, 70000u / 33 + 1);
    // Each line is an x and its newline, so 70000 lines make 140000 symbols. The newline counts,
    // the Script and Body tags do not.
    EXPECT_EQ(symbols, 140000u);

    // An object the rules did not create keeps no counters.
    const int plain = source->CreateObject("Table", "s", "p", 0);
    Value(context, "db:SetOption(" + std::to_string(plain) + ", 'BodyXML', 'x')");
    std::shared_ptr<IVQDBObjectInfo> plainObject;
    source->get_ObjectId(plain, plainObject);
    // The return value is what matters, since it tells whether the option exists. The variable
    // rows still holds 70000 from the first object and would prove nothing.
    EXPECT_FALSE(CVQDBOptionWrapper::GetOptSetParam<unsigned int>(plainObject.get(), "RowsCount", rows));
}

// The steps build on each other: the id, its attributes and the entries in the model's cache are
// left by earlier lines and used by later ones, so moving a line can change the answers after it.
TEST(ModelFunctions, AttributesAndDatabaseParameters) {
    TransformContext context;
    // A model with an object cache: the session's.
    testing::SourceSession(context, 2);
    const std::string id = Value(context, "db:CreateObject('View', 's', 'v')");
    Value(context, "db:AddAtribute(" + id + ", 'schema', 'S1')");
    // Texts that name no object: not a number, empty, larger than a 32-bit int can hold
    // (2147483647), and negative. They must give an empty answer and not stop the transform.
    struct Case {
        const char* idText;
        const char* expected;
    } cases[] = {{"x1", ""}, {"", ""}, {"99999999999", ""}, {"-1", ""}};
    EXPECT_EQ(Value(context, "db:GetAtribute($a, 'schema')", {id}), "S1");
    // A blank before the digits is accepted, while a letter there, as in x1, is not.
    EXPECT_EQ(Value(context, "db:GetAtribute($a, 'schema')", {" " + id}), "S1");
    for (const Case& c : cases)
        EXPECT_EQ(Value(context, "db:GetAtribute($a, 'schema')", {c.idText}), c.expected) << c.idText;

    // A missing parameter answers the word Error, whereas a missing attribute or option answers an
    // empty string. Rules that test for one form would miss the other.
    EXPECT_EQ(Value(context, "db:GetDatabaseParamValue('NOT_THERE')"), "Error");
    EXPECT_EQ(Value(context, "db:SetDatabaseParamValue('MY_OPT', 'v1')"), "Ok");
    EXPECT_EQ(Value(context, "db:GetDatabaseParamValue('MY_OPT')"), "v1");
    // Objects by kind, schema and name come from the model's cache.
    EXPECT_EQ(Value(context, "db:GetObjectParamValue('View', 's', 'v', 'X')"), "Error");
    // Creating the view did not register it, which is why the look-up just above fails. From here
    // on it can be reached by kind, schema and name.
    Value(context, "db:AddToCache(" + id + ", 's', 'v')");
    EXPECT_EQ(Value(context, "db:GetObjectFromCache('View', 's', 'v')"), id);
    // All three parts have to match: a wrong name misses, and so does the right name under the
    // kind Table, because the entry is filed under the object's own kind.
    EXPECT_EQ(Value(context, "db:GetObjectFromCache('View', 's', 'nope')"), "-1");
    EXPECT_EQ(Value(context, "db:GetObjectFromCache('Table', 's', 'v')"), "-1");
    EXPECT_EQ(Value(context, "db:SetObjectParamValue('View', 's', 'v', 'X', '1')"), "Ok");
    EXPECT_EQ(Value(context, "db:GetObjectParamValue('View', 's', 'v', 'X')"), "1");
    EXPECT_EQ(Value(context, "db:SetDirtyObject('View', 's', 'nope', true())"), "Error");
    EXPECT_EQ(Value(context, "db:SetTableParamValue('s', 'nope', 'X', '1')"), "Error");
    // AddObjectsToCache takes the names from the object's attributes.
    Value(context, "db:AddAtribute(" + id + ", 'object', 'v2')");
    // The entry is filed under the attributes schema = S1 and object = v2, not under the s and v
    // the view was created with. The same id can thus be found under two names.
    Value(context, "db:AddObjectsToCache(" + id + ")");
    EXPECT_EQ(Value(context, "db:GetObjectFromCache('View', 'S1', 'v2')"), id);
}

// The answers do not depend on the arguments, so each pair joined by concat mixes filled and empty
// ones and expects the same result twice: truetrue, and 00.
TEST(ModelFunctions, FixedAnswers) {
    TransformContext context;
    Offline(context);
    EXPECT_EQ(Value(context, "concat(db:CheckObject('a','b','c'), db:CheckObject('','',''))"), "truetrue");
    EXPECT_EQ(Value(context, "db:IfCommentObject('a','b','c','d')"), "false");
    EXPECT_EQ(Value(context, "db:GetObjectDateStr('a','b','c','d')"), "");
    EXPECT_EQ(Value(context, "concat(db:InitOptionModel(''), db:InitOptionModel('x'))"), "00");
}

TEST(ModelFunctions, InitOptionsSetsTheSourceNamingRules) {
    // The flag is read neither as a number nor as a boolean word: false and the empty string
    // switch it on, and so does a blank before the 0. Of the texts tried, 0 and 00 switch it off.
    struct Case {
        const char* flag;
        bool value;
    } cases[] = {{"0", false}, {"00", false}, {"", true}, {"false", true}, {" 0", true}, {"1", true}};
    for (const Case& c : cases) {
        // Each case gets its own context and source, so a rule switched on by one flag cannot show
        // up in the next.
        TransformContext context;
        auto source = Offline(context);
        // The prefix is not an argument of InitOptions. It comes from this option of the source,
        // which is therefore set before the call.
        CVQDBOptionWrapper::SetParam<Vqe::U8CString>(source, "VAR_PREFIX", Vqe::U8CString("p_"));
        // Arguments 5 to 10 are the trimming flags, 11 and 13 the schemas.
        std::string call = "db:InitOptions('_', '1', '_', '1', $a, $a, $a, $a, $a, $a, 'OUT', '0', 'SRC', '', '2abc')";
        EXPECT_EQ(Value(context, call, {c.flag}), "");
        CNormalizeName* converter = source->GetIdentifierConverter();
        // One text feeds six arguments and four rules are looked at, so these checks show how a
        // flag is read, not which argument drives which rule. Swapped arguments would go unnoticed
        // here.
        EXPECT_EQ(converter->trimRules().trimLongNames, c.value) << "[" << c.flag << "]";
        EXPECT_EQ(converter->trimRules().alphanumericOnly, c.value);
        EXPECT_EQ(converter->trimRules().consonantsOnly, c.value);
        EXPECT_EQ(converter->trimRules().consonantsStop, c.value);
        EXPECT_EQ(converter->GetSchema().str(), "OUT");
        EXPECT_EQ(converter->GetSourceSchema().str(), "SRC");
        EXPECT_EQ(Value(context, "db:GetSourceSchema()"), "SRC");
        EXPECT_EQ(converter->variablePrefix().str(), "p_");
        // The converter holds its own database: the binding is undone so
        // that the two can go.
        converter->Init(nullptr, nullptr);
    }
    // With REMOVE_VAR_PREFIX the prefix is empty, VAR_PREFIX or not.
    TransformContext context;
    auto source = Offline(context);
    CVQDBOptionWrapper::SetParam<Vqe::U8CString>(source, "VAR_PREFIX", Vqe::U8CString("p_"));
    CVQDBOptionWrapper::SetParam<bool>(source, "REMOVE_VAR_PREFIX", true);
    Value(context, "db:InitOptions('', '', '', '', '', '', '', '', '', '', '', '', '', '', '-1')");
    EXPECT_EQ(source->GetIdentifierConverter()->variablePrefix().str(), "");
    source->GetIdentifierConverter()->Init(nullptr, nullptr);
}

TEST(ModelFunctions, TablesAndColumnsOfTheSourceCatalogue) {
    TransformContext context;
    auto session = testing::SourceSession(context, 2);
    // Each row is schema, table, column and type. The table #tmp stands under both dbo and app, so
    // that a refusal further down can be put down to the schema and not to a missing table.
    session->catalogue = {{"dbo", "#tmp", "c1", "INT"}, {"dbo", "T", "c1", "INT"}, {"app", "#tmp", "c1", "INT"}};
    EXPECT_EQ(Value(context, "db:SetTableParamValue('dbo', 'T', 'Opt', 'a')"), "Ok");
    EXPECT_EQ(Value(context, "db:GetTableParamValue('dbo', 'T', 'Opt')"), "a");
    EXPECT_EQ(Value(context, "db:GetTableParamValue('dbo', 'T', 'Absent')"), "Error");
    EXPECT_EQ(Value(context, "db:GetTableParamValue('dbo', 'None', 'Opt')"), "Error");
    // The loop reads the option from this object while the setters find the table by name. The
    // checks pass because both ways lead to the same object.
    auto table = CDatabaseInfoHelper(session, nullptr).GetTable("dbo", "T", true);
    ASSERT_TRUE(table);
    // The three setters differ in name but write one and the same option, Dirty.
    for (const char* setter : {"SetDirtyTableDDL", "SetDirtyTableData", "SetDirtyTableShell"}) {
        // Starts as true and is first set to false, so each expected value differs from the one
        // before it and a setter that wrote nothing would be caught.
        bool dirty = true;
        EXPECT_EQ(Value(context, std::string("db:") + setter + "('dbo', 'T', false())"), "Ok");
        EXPECT_TRUE(CVQDBOptionWrapper::GetOptSetParam<bool>(table.get(), "Dirty", dirty));
        EXPECT_FALSE(dirty) << setter;
        EXPECT_EQ(Value(context, std::string("db:") + setter + "('dbo', 'T', true())"), "Ok");
        EXPECT_TRUE(CVQDBOptionWrapper::GetOptSetParam<bool>(table.get(), "Dirty", dirty));
        EXPECT_TRUE(dirty) << setter;
    }
    EXPECT_EQ(Value(context, "db:SetDirtyTableDDL('dbo', 'None', true())"), "Error");
    EXPECT_EQ(Value(context, "db:SetColumnParamValue('dbo', 'T', 'c1', 'Opt', 'b')"), "Ok");
    EXPECT_EQ(Value(context, "db:GetColumnParamValue('dbo', 'T', 'c1', 'Opt')"), "b");
    EXPECT_EQ(Value(context, "db:SetColumnParamValue('dbo', 'T', 'nope', 'Opt', 'b')"), "Error");
    // A temporary table of the owner's schema is not looked up at all.
    Value(context, "db:SetColumnParamValue('dbo', '#tmp', 'c1', 'Opt', 'c')");
    Value(context, "db:SetColumnParamValue('app', '#tmp', 'c1', 'Opt', 'c')");
    // Taken after the two setters, which may read the catalogue themselves. An unchanged count
    // below then shows that the Error answers came without a read.
    const int reads = session->catalogueReads;
    // Brackets and letter case do not matter: [DBO] is taken as dbo, and an empty schema is
    // treated the same way. The app schema is not, so its #tmp still answers c.
    EXPECT_EQ(Value(context, "db:GetColumnParamValue('[DBO]', '#tmp', 'c1', 'Opt')"), "Error");
    EXPECT_EQ(Value(context, "db:GetColumnParamValue('', '#tmp', 'c1', 'Opt')"), "Error");
    EXPECT_EQ(session->catalogueReads, reads);
    EXPECT_EQ(Value(context, "db:GetColumnParamValue('app', '#tmp', 'c1', 'Opt')"), "c");
    // A known column must give some type text, but its exact spelling is not fixed here; an
    // unknown column gives an empty string.
    EXPECT_NE(Value(context, "db:GetTableColumnType('dbo', 'T', 'c1')"), "");
    EXPECT_EQ(Value(context, "db:GetTableColumnType('dbo', 'T', 'nope')"), "");
}

TEST(ModelFunctions, FileScriptObjectsAreNamedByTheirPathBelowTheInputFolder) {
    TransformContext context;
    auto session = testing::SourceSession(context, 2);
    // Set before the look-ups, as the short script paths are completed with this folder.
    context.m_strAbsoluteInputFolder = Vqe::U8CString("/abs/in/");
    const int id = session->CreateObject("Script", "", "/abs/in/sub/a.sql", 1);
    std::shared_ptr<IVQDBObjectInfo> object;
    session->get_ObjectId(id, object);
    auto list = std::make_shared<CVQDBUnknownList>();
    list->Add(object);
    list->Reset();
    // The script is registered under its absolute path with empty database and schema, which is
    // the key that the completed short paths have to meet.
    session->AddObjectsToCache(13, "", "", "/abs/in/sub/a.sql", list);
    // /sub/a.sql below /abs/in/ has to become /abs/in/sub/a.sql. The slash at the start is
    // optional: the next call leaves it out and finds the same script.
    EXPECT_EQ(Value(context, "db:SetObjectParamValue('Script', '', '/sub/a.sql', 'X', '1')"), "Ok");
    // The kind is unknown here, yet the script is found, so an unknown kind must not turn into an
    // Error for such a path.
    EXPECT_EQ(Value(context, "db:SetDirtyObject('NoSuchKind', '', 'sub/a.sql', true())"), "Ok");
    Vqe::U8CString dirty;
    // Read as text, where the table test reads Dirty as a bool: true() is stored for this object
    // as 1.
    CVQDBOptionWrapper::GetOptSetParam<Vqe::U8CString>(object.get(), "Dirty", dirty);
    EXPECT_EQ(dirty.str(), "1");
}

TEST(ModelFunctions, ObjectBodiesFromTheSourceLeaveItsDatabaseNameAlone) {
    TransformContext context;
    auto session = testing::SourceSession(context, 2);
    session->set_DatabaseName("main");
    // A different database, the same one in other letter case, and none at all. The session's name
    // is checked after each, so a switch that is not undone fails at the name that caused it.
    for (const char* name : {"other", "MAIN", ""}) {
        EXPECT_EQ(Value(context, "db:GetObjectBodyFromDB($a, 'dbo', 'none')", {name}), "");
        std::size_t length = 0;
        // The first call has no buffer and just asks for the length. The second gets one byte more
        // for the terminator, which resize then cuts off.
        session->get_DatabaseName(nullptr, 0, &length);
        std::string text(length + 1, '\0');
        session->get_DatabaseName(text.data(), text.size(), &length);
        text.resize(length);
        EXPECT_EQ(text, "main") << name;
    }
}

TEST(ModelFunctions, TheObjectBeingConvertedAndItsOutputNames) {
    TransformContext context;
    auto source = Offline(context);
    DB_VERSION_INFO target;
    target.dbmsType = 8;
    target.majorVersion = 15;
    context.set_TargetDatabaseInfo(std::make_shared<CVQDBDatabaseInfo>(target));
    const int id = source->CreateObject("StoredProcedure", "s", "p", 1);
    // Marks the object being converted. IsLastSelectedObject and SetOutputNames take no id and
    // work on this one, so it must be set before them.
    context.m_strTrId = Vqe::U8CString(std::to_string(id).c_str());
    EXPECT_EQ(Value(context, "db:IsLastSelectedObject()"), "false");
    EXPECT_EQ(Value(context, "db:SetOption($a, 'IS_LAST_SELECTED_OBJECT', '1')", {std::to_string(id)}), "");
    EXPECT_EQ(Value(context, "db:IsLastSelectedObject()"), "true");
    // The text is split at the dot between schema and name. The quoted schema keeps its quotes and
    // its blank, and 0 reports success.
    EXPECT_EQ(Value(context, "db:SetOutputNames('\"Out Schema\".proc_1')"), "0");
    const std::string idText = std::to_string(id);
    EXPECT_EQ(Value(context, "db:GetOption(" + idText + ", 'TargetObjectName')"), "proc_1");
    EXPECT_EQ(Value(context, "db:GetOption(" + idText + ", 'TargetObjectSchema')"), "\"Out Schema\"");
    // Table and column options by id answer only for tables and columns.
    EXPECT_EQ(Value(context, "db:SetTableOption(" + idText + ", 'X', '1')"), "false");
    EXPECT_EQ(Value(context, "db:GetTableOption(" + idText + ", 'X')"), "");
    // The id belongs to a stored procedure, so the column setter refuses it as the table setter
    // did, but with an empty string where that one says false.
    EXPECT_EQ(Value(context, "db:SetColumnOption($a, 'X', '1')", {idText}), "");
    EXPECT_EQ(Value(context, "db:GetColumnOption($a, 'X')", {idText}), "");
}

TEST(ModelFunctions, XmlCacheKeepsAReplacedNodeUntilTheStageEnds) {
    TransformContext context;
    Offline(context);
    // The cache methods are called directly, because the test has to hold on to a node between two
    // calls, which an XPath result given as text would not allow.
    Extensions ext(context);
    Vqe::XmlNode first = context.ParseXML("<a>one</a>");
    Vqe::XmlNode second = context.ParseXML("<a>two</a>");
    // AddXmlToCache takes the size from this text, not from the node it is given, so the text has
    // to be in place before the call.
    context.m_strCacheXml = "<a>one</a>";
    ext.AddXmlToCache(17, "db", "s", "t", first);
    Vqe::XmlNode held = ext.GetObjectsFromCache(17, "db", "s", "t", 0);
    ASSERT_FALSE(held.isNull());
    const uint64_t sizeAfterFirst = context.m_objectCacheSize;
    ext.AddXmlToCache(17, "db", "s", "t", second);
    // The text is still the 10 bytes of the first result, so the total goes from 10 to 20.
    // Replacing an entry adds to the size and does not take the old share off.
    EXPECT_EQ(context.m_objectCacheSize, 2 * sizeAfterFirst);
    // The node the rules hold is still readable (ASan watches) ...
    xmlChar* content = xmlNodeGetContent(held.getNode());
    // xmlNodeGetContent returns an allocated copy, hence the xmlFree after each comparison.
    EXPECT_STREQ(reinterpret_cast<const char*>(content), "one");
    xmlFree(content);
    // ... and the cache answers the new one.
    content = xmlNodeGetContent(ext.GetObjectsFromCache(17, "db", "s", "t", 0).getNode());
    EXPECT_STREQ(reinterpret_cast<const char*>(content), "two");
    xmlFree(content);
    // Two adds leave one retired node: the first add found no older node to retire.
    EXPECT_EQ(context.m_retiredNodes.size(), 1u);
    // This ends the life of the first node, so held must not be read any more. The current entry
    // stays in the cache and serves the look-ups below.
    context.EndStage();
    EXPECT_TRUE(context.m_retiredNodes.empty());

    // Bypass, prefix look-up both ways.
    EXPECT_TRUE(ext.GetObjectsFromCache(17, "db", "s", "t", 0x10).isNull());
    // With 0x20 a key whose last part is empty matches the stored one that begins with it. The
    // reverse fails: tt is longer than the stored t, so that key is no prefix of it.
    EXPECT_FALSE(ext.GetObjectsFromCache(17, "db", "s", "", 0x20).isNull());
    EXPECT_TRUE(ext.GetObjectsFromCache(17, "db", "s", "", 0).isNull());
    EXPECT_TRUE(ext.GetObjectsFromCache(17, "db", "s", "tt", 0x20).isNull());
}

TEST(ModelFunctions, ObjectFilesLieInTheRunFolderAndGoWithTheRun) {
    // Declared outside the block so that the path outlives the context and can be checked after it
    // is gone.
    std::string folder;
    {
        TransformContext context;
        Offline(context);
        Extensions ext(context);
        EXPECT_TRUE(ext.GetObjectsFromFile("d", "s", "t", 0).isNull());
        // A miss must leave the global variable unset, or a rule could take it for a saved path.
        EXPECT_EQ(context.m_globalVariables.count("SavedXmlPath_MORVA_VAR_DEL_SavedXmlPath"), 0u);
        ASSERT_TRUE(ext.AddObjectsToFile("d", "s", "t", "<big/>"));
        const std::string path = ext.FindObjectFile("d", "s", "t").str();
        folder = context.m_strRunFolder.str();
        ASSERT_FALSE(folder.empty());
        // rfind with position 0 can match just at the start, so this asks whether the path begins
        // with the run folder and TMP.
        EXPECT_EQ(path.rfind(folder + "/TMP", 0), 0u) << path;
        struct stat info {};
        ASSERT_EQ(::stat(path.c_str(), &info), 0);
        // The mask drops the file type bits. What is left must be read and write for the owner
        // alone, and for the folder below also the right to enter it.
        EXPECT_EQ(info.st_mode & 0777, 0600u);
        ASSERT_EQ(::stat(folder.c_str(), &info), 0);
        EXPECT_EQ(info.st_mode & 0777, 0700u);
        Vqe::XmlNode node = ext.GetObjectsFromFile("d", "s", "t", 0);
        // The node is not the content of the file but the context's marker for an external result;
        // the path itself travels in the global variable.
        EXPECT_EQ(node.getNode(), context.GetInfoUseExternalXmlNode().getNode());
        EXPECT_EQ(context.m_globalVariables.at("SavedXmlPath_MORVA_VAR_DEL_SavedXmlPath").str(), path);
        // A file the guard refuses is not recorded: the result stays in memory.
        context.m_strRunFolder = Vqe::U8CString("/proc/self");
        EXPECT_FALSE(ext.AddObjectsToFile("d", "s", "u", "<big/>"));
        EXPECT_EQ(ext.FindObjectFile("d", "s", "u").str(), "");
        // The real folder is put back before the context ends, because the context removes its run
        // folder and the last check looks for that removal.
        context.m_strRunFolder = Vqe::U8CString(folder.c_str());
    }
    EXPECT_FALSE(std::filesystem::exists(folder));
}

TEST(ModelFunctions, SourceAndTargetDescriptions) {
    TransformContext context;
    Offline(context, 2);
    DB_VERSION_INFO target;
    target.dbmsType = 1;
    target.majorVersion = 19;
    // As an unsigned 64-bit number -1 is 18446744073709551615, which a double rounds to
    // 18446744073709551616. Comparing inside XPath keeps the number's text form out of it.
    target.minorVersion = -1;
    context.set_TargetDatabaseInfo(std::make_shared<CVQDBDatabaseInfo>(target));
    EXPECT_EQ(Value(context, "db:GetSourceDatabase()"), "MSSQL");
    EXPECT_EQ(Value(context, "db:GetDestDatabaseFull()"), "Oracle");
    EXPECT_EQ(Value(context, "db:GetTargetDatabaseMajorVersion()"), "19");
    EXPECT_EQ(Value(context, "db:GetTargetDatabaseMinorVersion() = 18446744073709551616"), "true");
    EXPECT_EQ(Value(context, "db:GetTargetDatabaseSubMinorVersion()"), "-1");
    EXPECT_EQ(Value(context, "db:GetStatementDelimiter()"), ";--MorvaneSD");
    EXPECT_EQ(Value(context, "db:GetTargetIdentifierCase()"), "i");
    // A search for the element, not a comparison of the whole text, so other parts of the XML may
    // change without breaking the test.
    EXPECT_NE(Nodes(context, "db:GetDatabaseXml()").find("<SourceDataBase value=\"MSSQL\"/>"), std::string::npos);
    EXPECT_NE(Nodes(context, "db:GetUndefsValuesList()").find("<macros/>"), std::string::npos);
    // The bar separates the two answers: a count of 0 before it and an empty info text after it.
    EXPECT_EQ(Value(context, "concat(db:getODBCInfoCount(), '|', db:getODBCInfo(0, 1))"), "0|");
    // The target is rebuilt from the options and recorded on the source.
    EXPECT_EQ(Value(context, "db:UpdateDestDatabaseFull()"), "0");
    // The rebuilt target replaces the record set at the top of the test, so the name must no
    // longer be Oracle. Which name takes its place is left open.
    EXPECT_NE(Value(context, "db:GetDestDatabaseFull()"), "Oracle");
    DB_VERSION_INFO recorded;
    EXPECT_TRUE(CVQDBOptionWrapper::GetOptSetParam<DB_VERSION_INFO>(context.GetDatabaseInfos().source.get(), "TargetDB",
                                                                    recorded));
}

} // namespace
} // namespace xsltwrap
