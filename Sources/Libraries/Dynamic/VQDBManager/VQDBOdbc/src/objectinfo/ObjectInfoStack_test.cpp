// The object-info stack on test items of the 21 kinds: what every item
// holds from construction, the caller-buffer protocol of its texts, the
// look-alike letter swap of its names, its XML attributes, messages and
// children, its option store and its link to the session.
#include "objectinfo/testing/TestKinds.h"

#include "lists/testing/ScriptedSession.h"
#include "support/RecordingLog.h"

#include "dbinfoxml/ErrorAndPartitionRecords.h"
#include "interfaces/IVQDBErrorInfo.h"

#include "optionhost/ModelOptions.h"
#include "texthelpers/TextFileHelpers.h"

#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <string>

namespace {

using namespace VQDBTesting;

using TextGetter = int (IVQDBObjectInfo::*)(char*, unsigned long, unsigned long*);

// Reads an attribute in two calls: a null buffer of size 0 asks only for the length, then a buffer
// of length + 1 bytes takes the text with its NUL. A nonzero result of the first call becomes
// "<absent>", so a missing attribute can be told from one that is held and empty.
std::string Attribute(IVQDBObjectInfo& item, const char* name)
{
    unsigned long length = 0;
    if (item.Get_XMLAttributes_attrib(name, nullptr, 0, &length) != 0)
        return "<absent>";
    // For "12345" the first call reports 5, so the string gets 6 bytes, and the resize below drops
    // the NUL again.
    std::string text(length + 1, '#');
    EXPECT_EQ(item.Get_XMLAttributes_attrib(name, text.data(), length + 1, &length), 0);
    text.resize(length);
    return text;
}

std::string TypeName(IVQDBOptionSet& set, const char* name)
{
    Vqe::U8CString type;
    return set.GetOptTypeName(name, type) ? type.str() : "<none>";
}

// Makes a new item of the numbered kind from the shared table. The default link is empty, for
// tests that need no session. A number outside the table throws, which ends the test instead of
// letting it go on with a null item.
std::shared_ptr<IVQDBObjectInfo> Item(long kind, SessionLink session = {})
{
    for (const TestKind& k : AllKinds())
        if (k.kind == kind)
            return k.make(std::move(session));
    throw std::logic_error("no such kind");
}

TEST(ObjectInfoStack, EveryKindIsBornWithItsIdKindNameMarksAndLink)
{
    ScriptedSession s(Version(VQDB_DB_POSTGRESQL, -1, 15));
    // Stands for "no item yet": only the step from one id to the next is checked, not the number
    // the first item gets, as items made earlier in the same process may have used up ids.
    int previous = -1;
    for (const TestKind& k : AllKinds()) {
        SCOPED_TRACE(k.xmlName);
        std::shared_ptr<IVQDBObjectInfo> item = k.make(s.session->WeakSelf());
        IVQDBOptionSet& options = *item;

        int id = 0;
        ASSERT_TRUE(VQDBModelOptions::GetInt(&options, "ObjectID", id));
        // Ids run on without gaps across all kinds, so each round has to create exactly one item.
        // A second item made in this loop would break the check.
        if (previous >= 0) {
            EXPECT_EQ(id, previous + 1);
        }
        previous = id;
        EXPECT_EQ(TypeName(options, "ObjectID"), "i");
        EXPECT_EQ(TypeName(options, "NeedDepend"), kVQDBTextTypeKey);
        EXPECT_EQ(TypeName(options, "XMLName"), kVQDBTextTypeKey);
        Vqe::U8CString text;
        ASSERT_TRUE(VQDBModelOptions::GetText(&options, "XMLName", text));
        EXPECT_EQ(text.str(), k.xmlName);
        // NeedDepend is held as text, as its type key above shows, yet the typed read turns the
        // stored "1" into true.
        bool needDepend = false;
        EXPECT_TRUE(CVQDBOptionWrapper::GetOptSetParam<bool>(&options, "NeedDepend", needDepend));
        EXPECT_TRUE(needDepend);
        EXPECT_FALSE(options.IsEmpty());

        // The maps are compared whole, so an extra attribute fails as well as a missing one. The
        // "id" attribute carries the same number as the ObjectID option.
        const std::map<std::string, std::string> expected = {{"NeedDepend", "1"}, {"id", std::to_string(id)}};
        std::map<std::string, std::string> attributes;
        for (const auto& [name, value] : *item->get_XMLAttributes())
            attributes[name.str()] = value.str();
        EXPECT_EQ(attributes, expected);

        // Kinds 0 to 16 name their session; the sub-objects have no link
        // of this stack.
        EXPECT_EQ(options.IsOptionValid("DatabaseInfo"), k.pluginLayer);
        // The same link is passed to every kind, but an item without the plug-in layer still
        // answers null.
        EXPECT_EQ(item->GetDatabaseInfo(),
                  k.pluginLayer ? static_cast<IVQDBDatabaseSession*>(s.session.get()) : nullptr);
        if (k.pluginLayer) {
            // A new item starts dirty and stays so until set_Dirty(false). The lambdas are generic
            // because the layer's type differs from kind to kind.
            EXPECT_TRUE(WithPluginLayer(item, [](auto& layer) { return layer.IsDirty(); }));
            EXPECT_EQ(WithPluginLayer(item, [](auto& layer) { return layer.set_Dirty(false); }), 0);
            EXPECT_FALSE(WithPluginLayer(item, [](auto& layer) { return layer.IsDirty(); }));
        }

        const TextGetter getters[] = {&IVQDBObjectInfo::get_DatabaseName, &IVQDBObjectInfo::get_SchemaName,
                                      &IVQDBObjectInfo::get_ObjectName, &IVQDBObjectInfo::get_TypeName};
        for (TextGetter getter : getters) {
            // Preset to 99 so that the 0 checked below can only come from the getter, which must
            // write the length even for an empty name.
            unsigned long length = 99;
            EXPECT_EQ(((*item).*getter)(nullptr, 0, &length), 0);
            EXPECT_EQ(length, 0u);
        }
        EXPECT_TRUE(item->get_ChildObjects()->empty());
        EXPECT_TRUE(item->get_RefObjects()->empty());
        EXPECT_TRUE(item->get_BackRefObjects()->empty());
        EXPECT_TRUE(item->get_ConvErrors()->empty());
        // Two calls give the same pointer: the getter hands out the list the item holds, not a new
        // one each time.
        EXPECT_EQ(item->get_ConvErrors(), item->get_ConvErrors());
        EXPECT_TRUE(item->get_ConvWarnings()->empty());
        EXPECT_TRUE(item->get_ConvInfos()->empty());
        EXPECT_EQ(item->cast<IVQDBObjectInfo>(), item);
    }
}

TEST(ObjectInfoStack, EmptySessionLinkIsAcceptedAndEndedSessionsAreNotNamed)
{
    // The option exists even though the link in it is empty. A valid DatabaseInfo therefore does
    // not promise a session, and callers have to check the pointer for null.
    std::shared_ptr<IVQDBObjectInfo> orphan = Item(2);
    EXPECT_TRUE(orphan->IsOptionValid("DatabaseInfo"));
    EXPECT_EQ(orphan->GetDatabaseInfo(), nullptr);

    std::shared_ptr<IVQDBObjectInfo> view;
    {
        ScriptedSession s(Version(VQDB_DB_POSTGRESQL, -1, 15));
        view = Item(2, s.session->WeakSelf());
        ASSERT_EQ(view->GetDatabaseInfo(), static_cast<IVQDBDatabaseSession*>(s.session.get()));
        // The getter returns a plain pointer and leaves no extra owner behind, so asking an item
        // for its session does not prolong the session's life.
        const long before = s.session.use_count();
        view->GetDatabaseInfo();
        EXPECT_EQ(s.session.use_count(), before);
    }
    // The session ended with the block above while the item lived on. The item was given only a
    // weak link, so it now answers null instead of the old address.
    EXPECT_EQ(view->GetDatabaseInfo(), nullptr);

    // A link held as text reads as none, with the typed access's line.
    morvane::testing::RecordingLog trace{255};
    // Kind 33 has no DatabaseInfo of its own, so the text written next becomes the option's first
    // value and sets its type.
    std::shared_ptr<IVQDBObjectInfo> index = Item(33);
    VQDBModelOptions::SetText(index.get(), "DatabaseInfo", "SRC");
    EXPECT_EQ(index->GetDatabaseInfo(), nullptr);
    EXPECT_TRUE(trace.sink().Has("Unsupported option type")) << trace.sink().trace;
}

TEST(ObjectInfoStack, CallerBufferReadsCountBytesAndCutWithANul)
{
    std::shared_ptr<IVQDBObjectInfo> item = Item(7);
    item->set_SchemaName("abc");
    item->set_ObjectName("ORDERS");
    // The literal is split before the last letter because "e" is a hex digit and would otherwise
    // be read as part of the \x9f escape.
    item->set_TypeName("gr\xc3\xbc\xc3\x9f" "e");  // grüße: 7 bytes
    item->set_DatabaseName("SRC");
    struct Case {
        TextGetter getter;
        unsigned long size;
        std::string written;
        unsigned long length;
    };
    // Size 0 asks for the full length, here 3 for "abc". Any other size copies at most size - 1
    // bytes plus a NUL and reports the bytes copied: "ORDERS" with size 6 gives "ORDER" and 5,
    // with size 1 just the NUL and 0. Cuts count bytes, not letters, so the type name at size 4
    // ends in the middle of its two-byte third letter.
    const Case cases[] = {
        {&IVQDBObjectInfo::get_SchemaName, 0, "", 3},
        {&IVQDBObjectInfo::get_ObjectName, 4, "ORD", 3},
        {&IVQDBObjectInfo::get_ObjectName, 7, "ORDERS", 6},
        {&IVQDBObjectInfo::get_ObjectName, 6, "ORDER", 5},
        {&IVQDBObjectInfo::get_ObjectName, 1, "", 0},
        {&IVQDBObjectInfo::get_TypeName, 4, "gr\xc3", 3},
        {&IVQDBObjectInfo::get_DatabaseName, 100, "SRC", 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.size);
        char buffer[16];
        std::memset(buffer, '#', sizeof buffer);
        unsigned long length = 99;
        EXPECT_EQ(((*item).*c.getter)(c.size ? buffer : nullptr, c.size, &length), 0);
        EXPECT_EQ(length, c.length);
        if (c.size) {
            EXPECT_EQ(std::string(buffer), c.written);
        }
        // The length pointer is required: without it the read is refused with -1 even though the
        // buffer is large enough.
        EXPECT_EQ(((*item).*c.getter)(buffer, sizeof buffer, nullptr), -1);
    }
    // The short reads above cut only the copies; the stored names are still whole.
    EXPECT_EQ(item->get_ObjectName().str(), "ORDERS");
    EXPECT_EQ(item->get_TypeName().str(), "gr\xc3\xbc\xc3\x9f" "e");

    // The body has the caller-buffer form only, and is never replaced.
    auto* body = dynamic_cast<CObjectInfoBaseT<7, IVQDBFunctionInfo>*>(item.get());
    ASSERT_NE(body, nullptr);
    EXPECT_EQ(body->set_Body("select 1"), 0);
    // A null body is accepted with 0 but leaves the earlier text in place, so the 4-byte read
    // below gets "sel", the first three bytes of "select 1", and a NUL.
    EXPECT_EQ(body->set_Body(nullptr), 0);
    char text[4];
    unsigned long length = 0;
    EXPECT_EQ(body->get_Body(text, sizeof text, &length), 0);
    EXPECT_STREQ(text, "sel");
    // Starts as true so that the false below proves the call wrote its answer.
    bool encrypted = true;
    EXPECT_EQ(body->IsBodyEncrypted(&encrypted), 0);
    EXPECT_FALSE(encrypted);
    EXPECT_EQ(body->IsBodyEncrypted(nullptr), -4);
}

TEST(ObjectInfoStack, LookAlikeLettersAreSwappedInObjectAndTypeNamesOnlyOnYes)
{
    // Split for the same reason as above: "C" is a hex digit. The Cyrillic letter takes two bytes,
    // so this text is 8 bytes long while the swapped "ACCOUNT" has 7.
    const std::string cyrillic = "\xd0\x90" "CCOUNT";  // Cyrillic A, then Latin
    struct Case {
        const char* option;  // nullptr: not held
        bool swapped;
    };
    // Only the whole word "yes" counts, in any of the three spellings listed. "1" and "true" do
    // not switch the swap on, nor does "yes" after a blank.
    const Case cases[] = {{"YES", true}, {"Yes", true},  {"yes", true},   {"no", false},
                          {"1", false},  {"true", false}, {" yes", false}, {"", false},
                          {nullptr, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.option ? c.option : "<absent>");
        // "YES" and "Yes" run on the sub-object kind 33 and the other cases on kind 4, so the swap
        // is seen both with and without the plug-in layer.
        std::shared_ptr<IVQDBObjectInfo> item = Item(c.option && *c.option == 'Y' ? 33 : 4);
        if (c.option)
            VQDBModelOptions::SetText(item.get(), "REPLACE_NON_EN_SYMBOLS", c.option);
        EXPECT_EQ(item->set_ObjectName(cyrillic.c_str()), 0);
        EXPECT_EQ(item->set_TypeName(cyrillic.c_str()), 0);
        EXPECT_EQ(item->set_SchemaName(cyrillic.c_str()), 0);
        const std::string swapped = c.swapped ? "ACCOUNT" : cyrillic;
        EXPECT_EQ(item->get_ObjectName().str(), swapped);
        EXPECT_EQ(item->get_TypeName().str(), swapped);
        // The schema name got the same text but keeps its Cyrillic letter, even when the option
        // says yes.
        EXPECT_EQ(item->get_SchemaName().str(), cyrillic);
        // A null name changes nothing; an empty one is stored.
        EXPECT_EQ(item->set_ObjectName(nullptr), 0);
        EXPECT_EQ(item->get_ObjectName().str(), swapped);
        EXPECT_EQ(item->set_TypeName(""), 0);
        EXPECT_EQ(item->get_TypeName().str(), "");
    }
}

TEST(ObjectInfoStack, XmlAttributesFollowTheBufferProtocolAndMarkNeedDepend)
{
    std::shared_ptr<IVQDBObjectInfo> item = Item(27);
    EXPECT_EQ(item->Set_XMLAttributes_attrib("owner", "<a&b>"), 0);
    EXPECT_EQ(Attribute(*item, "owner"), "<a&b>");

    char buffer[8];
    std::memset(buffer, '#', sizeof buffer);
    unsigned long length = 77;
    EXPECT_EQ(item->Set_XMLAttributes_attrib("five", "12345"), 0);
    struct Case {
        unsigned long size;
        std::string written;
        unsigned long length;
    };
    // Size 6 just holds "12345" and its NUL; size 5 cuts it to "1234" and reports 4. The buffer is
    // not refilled between cases, so each result relies on the NUL that the read writes.
    for (const Case& c : {Case{6, "12345", 5}, Case{8, "12345", 5}, Case{5, "1234", 4}, Case{1, "", 0}}) {
        EXPECT_EQ(item->Get_XMLAttributes_attrib("five", buffer, c.size, &length), 0) << c.size;
        EXPECT_EQ(std::string(buffer), c.written) << c.size;
        EXPECT_EQ(length, c.length) << c.size;
    }
    std::memset(buffer, '#', sizeof buffer);
    length = 77;
    EXPECT_EQ(item->Get_XMLAttributes_attrib("five", nullptr, 0, &length), 0);
    EXPECT_EQ(length, 5u);
    EXPECT_EQ(item->Get_XMLAttributes_attrib("five", buffer, sizeof buffer, nullptr), -1);
    length = 77;
    EXPECT_EQ(item->Get_XMLAttributes_attrib("never", buffer, sizeof buffer, &length), 100);
    // A missing name gives 100 even without a length pointer, while the held "five" gave -1 above:
    // being absent wins over the missing pointer. Neither the buffer nor the length is touched for
    // a missing name.
    EXPECT_EQ(item->Get_XMLAttributes_attrib("never", buffer, sizeof buffer, nullptr), 100);
    EXPECT_EQ(length, 77u);
    EXPECT_EQ(buffer[0], '#');

    // Replacing, a null value, NeedDepend itself, the empty name and case.
    item->Set_XMLAttributes_attrib("five", "6");
    EXPECT_EQ(Attribute(*item, "five"), "6");
    // A null value does not erase or blank a held attribute, but for a new name it creates one
    // with empty text.
    item->Set_XMLAttributes_attrib("five", nullptr);
    EXPECT_EQ(Attribute(*item, "five"), "6");
    item->Set_XMLAttributes_attrib("new", nullptr);
    EXPECT_EQ(Attribute(*item, "new"), "");
    // The "0" does not last, because each attribute write puts NeedDepend back to "1", even a
    // write to NeedDepend itself.
    item->Set_XMLAttributes_attrib("NeedDepend", "0");
    EXPECT_EQ(Attribute(*item, "NeedDepend"), "1");
    // A null name and an empty name mean the same entry, for writing as for reading.
    item->Set_XMLAttributes_attrib(nullptr, "anonymous");
    EXPECT_EQ(Attribute(*item, ""), "anonymous");
    EXPECT_EQ(Attribute(*item, nullptr), "anonymous");
    // Names are case-sensitive: "Id" becomes a second attribute beside the item's own "id", which
    // keeps its number.
    item->Set_XMLAttributes_attrib("Id", "other");
    EXPECT_EQ(Attribute(*item, "Id"), "other");
    EXPECT_NE(Attribute(*item, "id"), "other");

    // Writing any attribute sets the option back to "1".
    VQDBModelOptions::SetText(item.get(), "NeedDepend", "0");
    item->Set_XMLAttributes_attrib("x", "y");
    Vqe::U8CString needDepend;
    VQDBModelOptions::GetText(item.get(), "NeedDepend", needDepend);
    EXPECT_EQ(needDepend.str(), "1");
}

TEST(ObjectInfoStack, MessagesKeepOrderAndDuplicatesChildrenAreHeldEachTime)
{
    std::shared_ptr<IVQDBObjectInfo> item = Item(0);
    item->add_ConvError("first");
    item->add_ConvError("second");
    item->add_ConvError("first");
    // A null message is not dropped; it is stored as an empty one and counts as an entry.
    item->add_ConvWarning(nullptr);
    item->add_ConvInfo("note");
    auto texts = [](VQDBMessageList* list) {
        std::vector<std::string> out;
        for (const auto& t : *list)
            out.push_back(t.str());
        return out;
    };
    EXPECT_EQ(texts(item->get_ConvErrors()), (std::vector<std::string>{"first", "second", "first"}));
    EXPECT_EQ(texts(item->get_ConvWarnings()), (std::vector<std::string>{""}));
    // The three lists are cleared separately, so the warning and the note survive. The second call
    // shows that clearing an empty list does no harm.
    item->clear_ConvErrors();
    item->clear_ConvErrors();
    EXPECT_TRUE(item->get_ConvErrors()->empty());
    EXPECT_EQ(texts(item->get_ConvWarnings()), (std::vector<std::string>{""}));
    EXPECT_EQ(texts(item->get_ConvInfos()), (std::vector<std::string>{"note"}));
    item->add_ConvError("after");
    EXPECT_EQ(texts(item->get_ConvErrors()), (std::vector<std::string>{"after"}));
    item->clear_ConvWarnings();
    item->clear_ConvInfos();
    EXPECT_TRUE(item->get_ConvWarnings()->empty());
    EXPECT_TRUE(item->get_ConvInfos()->empty());

    // Watches the child without owning it, to show that the item alone keeps it alive after the
    // block.
    std::weak_ptr<IVQDBObjectInfo> watched;
    {
        std::shared_ptr<IVQDBObjectInfo> child = Item(33);
        watched = child;
        EXPECT_EQ(item->ChildObjects_insert(child), 0);
        EXPECT_EQ(item->ChildObjects_insert(child), 0);
        EXPECT_EQ(item->ChildObjects_insert(nullptr), 0);
        // Three owners: the local pointer and one for each of the two inserts. Inserting does not
        // look for duplicates, and the null is kept as an entry too, hence the size of 3 below.
        EXPECT_EQ(child.use_count(), 3);
    }
    EXPECT_EQ(item->get_ChildObjects()->size(), 3u);
    EXPECT_FALSE(watched.expired());
    item.reset();
    EXPECT_TRUE(watched.expired());
}

TEST(ObjectInfoStack, OptionStoreKeepsTheFirstTypeAndReportsEveryRefusal)
{
    std::shared_ptr<IVQDBObjectInfo> item = Item(5);
    IVQDBOptionSet& set = *item;
    int first = 1, second = 2;
    EXPECT_EQ(set.SetOptValue("Count", "i", &first), 0);
    EXPECT_EQ(set.SetOptValue("Count", "i", &second), 0);
    void* held = nullptr;
    EXPECT_EQ(set.GetOptValue("Count", "i", &held), 0);
    // The store hands back the very address it was given, not a copy. A value written this way has
    // to live as long as anyone may read the option.
    EXPECT_EQ(held, &second);
    double other = 1;
    EXPECT_EQ(set.SetOptValue("Count", "d", &other), -1);
    EXPECT_EQ(TypeName(set, "Count"), "i");
    held = nullptr;
    // A read under the wrong type returns -1 but still fills in the pointer. Callers must look at
    // the result before they use the pointer as the type they asked for.
    EXPECT_EQ(set.GetOptValue("Count", "m", &held), -1);
    EXPECT_EQ(held, &second);

    void* untouched = &other;
    struct Case {
        const char* name;
        const char* type;
        int result;
    };
    // Each bad argument has its own code, the same for reading and writing: -3 null name, -4 empty
    // name, -5 null type, -6 empty type. The out pointer stays as it was.
    for (const Case& c : {Case{nullptr, "i", -3}, Case{"", "i", -4}, Case{"Count", nullptr, -5}, Case{"Count", "", -6}}) {
        EXPECT_EQ(set.GetOptValue(c.name, c.type, &untouched), c.result);
        EXPECT_EQ(set.SetOptValue(c.name, c.type, &first), c.result);
    }
    EXPECT_EQ(untouched, &other);
    // Names are case-sensitive, so "count" is not held. Unlike the refusals above, a missing
    // option returns 1 and sets the pointer to null.
    EXPECT_EQ(set.GetOptValue("count", "i", &untouched), 1);
    EXPECT_EQ(untouched, nullptr);
    EXPECT_FALSE(set.IsOptionValid(nullptr));
    Vqe::U8CString type("kept");
    EXPECT_FALSE(set.GetOptTypeName(nullptr, type));
    EXPECT_EQ(type.str(), "kept");

    // The text read without conversion.
    auto* host = dynamic_cast<OptionsHost<IVQDBSequenceInfo>*>(item.get());
    ASSERT_NE(host, nullptr);
    // The text is emptied on failure, so stale contents never pass for a value. The result tells
    // why: -1 for an option of another type, such as the integer ObjectID, and 1 for a missing
    // one.
    Vqe::U8CString text("stale");
    EXPECT_EQ(host->GetStrOptValue("ObjectID", text), -1);
    EXPECT_EQ(text.str(), "");
    text = "stale";
    EXPECT_EQ(host->GetStrOptValue("Missing", text), 1);
    EXPECT_EQ(text.str(), "");
    VQDBModelOptions::SetText(&set, "BodyXML", "<Sequence/>");
    EXPECT_EQ(host->GetStrOptValue("BodyXML", text), 0);
    EXPECT_EQ(text.str(), "<Sequence/>");

    // A store nobody wrote to is empty, and stays non-empty after a write.
    VQDBOptionSet bare;
    EXPECT_TRUE(bare.IsEmpty());
    EXPECT_EQ(bare.SetOptValue("x", "i", &first), 0);
    EXPECT_FALSE(bare.IsEmpty());
}

TEST(ObjectInfoStack, SubObjectsAnswerTheirStoredBodyAndZeroWhateverTheyHold)
{
    std::shared_ptr<IVQDBObjectInfo> index = Item(33);
    auto& asStore = static_cast<OptionsHost<IVQDBExecuteDatabaseInfo>&>(
        *dynamic_cast<CObjectInfoT<33, IVQDBExecuteDatabaseInfo>*>(index.get()));
    Vqe::U8CString body("stale");
    EXPECT_EQ(index->get_BodyXML_Option(body), 0);
    EXPECT_EQ(body.str(), "");
    body = "stale";
    // The qualified call skips the item's override and asks the store layer itself, which reports
    // the missing body with 1 where the item answered 0.
    EXPECT_EQ(asStore.OptionsHost<IVQDBExecuteDatabaseInfo>::get_BodyXML_Option(body), 1);
    EXPECT_EQ(body.str(), "");

    VQDBModelOptions::SetText(index.get(), "BodyXML", "<Row a=\"1\" />");
    EXPECT_EQ(index->get_BodyXML_Option(body), 0);
    EXPECT_EQ(body.str(), "<Row a=\"1\" />");
    // The same through the option-set base.
    IVQDBOptionSet* options = index.get();
    EXPECT_EQ(options->get_BodyXML_Option(body), 0);
    EXPECT_EQ(body.str(), "<Row a=\"1\" />");
    EXPECT_EQ(asStore.OptionsHost<IVQDBExecuteDatabaseInfo>::get_BodyXML_Option(body), 0);

    std::shared_ptr<IVQDBObjectInfo> key = Item(21);
    // Holds the body under the flag type on purpose. The item still answers 0 with empty text;
    // only the store layer shows the type conflict, with -1.
    CVQDBOptionWrapper::SetOptSetParam<bool>(key.get(), "BodyXML", true);
    auto& keyStore = static_cast<OptionsHost<IVQDBExecuteDatabaseInfo>&>(
        *dynamic_cast<CObjectInfoT<21, IVQDBExecuteDatabaseInfo>*>(key.get()));
    EXPECT_EQ(key->get_BodyXML_Option(body), 0);
    EXPECT_EQ(body.str(), "");
    EXPECT_EQ(keyStore.OptionsHost<IVQDBExecuteDatabaseInfo>::get_BodyXML_Option(body), -1);
}

TEST(ObjectInfoStack, BodyWriterKeepsTheLastText)
{
    auto view = std::make_shared<TestViewItem>(SessionLink());
    // The whole text is stored and read back, outer tags included, and the second write replaces
    // the first instead of adding to it.
    EXPECT_EQ(view->set_BodyXML_Option("<View><Body>one</Body></View>"), 0);
    EXPECT_EQ(view->set_BodyXML_Option("<View><Body>two</Body></View>"), 0);
    Vqe::U8CString body;
    EXPECT_EQ(view->get_BodyXML_Option(body), 0);
    EXPECT_EQ(body.str(), "<View><Body>two</Body></View>");
}

TEST(ObjectInfoStack, QuotedXmlEscapeLeavesNoApostrophe)
{
    struct Case {
        std::string in, out;
    };
    // An apostrophe is escaped twice: first to &apos;, then its ampersand to &amp;, which gives
    // &amp;apos;. A double quote is escaped once. Text that already looks escaped gets no special
    // treatment, and the two control bytes become marker words. Bytes of UTF-8 letters pass
    // unchanged.
    const Case cases[] = {
        {"it's", "it&amp;apos;s"},
        {"a\"b", "a&quot;b"},
        {"&lt;", "&amp;lt;"},
        {"<x>", "&lt;x&gt;"},
        {"page\fbreak", "pageMORVANE_CONTROL_BYTE_0C_REPLACERbreak"},
        {"a\x10" "b", "aMORVANE_DATA_LINK_ESCAPE_REPLACERb"},
        {"gr\xc3\xbc\xc3\x9f" "e", "gr\xc3\xbc\xc3\x9f" "e"},
        {"", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(VQDBEscapeQuotedXML(c.in.c_str()).str(), c.out) << c.in;
    // The plain escape stops after the first step, so its ampersand is not escaped again.
    EXPECT_EQ(VQDBEscapeXML("it's").str(), "it&apos;s");
}

// A sub-object whose names are its own fields, as the table's sub-object
// items keep them: the string reads follow the replaced buffer reads.
class OwnNames : public TestSubObjectItem<33> {
public:
    using TestSubObjectItem::TestSubObjectItem;
    using TestSubObjectItem::get_ObjectName;
    // Replaces the buffer form alone. Declaring it hides the base's other get_ObjectName
    // overloads, so the using-declaration above is needed to keep them callable.
    int get_ObjectName(char* buffer, unsigned long size, unsigned long* length) override
    {
        return VQDBGetStrValue("IX_ORDERS", buffer, size, length);
    }
};

TEST(ObjectInfoStack, StringReadsGoThroughTheReplaceableBufferReads)
{
    auto index = std::make_shared<OwnNames>(SessionLink());
    // Fills the base's own field with a different text. If the string read took that field
    // directly, the check below would see "base field".
    index->set_ObjectName("base field");
    IVQDBObjectInfo& item = *index;
    EXPECT_EQ(item.get_ObjectName().str(), "IX_ORDERS");
}

TEST(ObjectInfoStack, ErrorRecordsOfTheSessionHaveAnEmptyErrorList)
{
    // The failure's trace lines stay with this test.
    morvane::testing::RecordingLog trace{255};
    ScriptedSession s(Version(VQDB_DB_POSTGRESQL, -1, 15));
    // The statement is registered to fail and then run with the same text, so the session has an
    // error record to hand out.
    s.api->AddFailure("select broken", 42, "syntax error");
    Vqe::U8CString result;
    EXPECT_LT(s.session->ExecuteDatabaseQuery("select broken", result, true), 0);
    std::shared_ptr<IVQDBErrorInfo> error;
    s.session->get_LastError(error);
    ASSERT_TRUE(error);
    void* list = nullptr;
    EXPECT_EQ(error->get_ErrorList(&list), 0);
    ASSERT_NE(list, nullptr);
    // The list arrives as a void pointer, so the caller has to cast it to the exact list type of
    // the record class; nothing checks that cast.
    EXPECT_TRUE(static_cast<CVQDBErrorInfoT<IVQDBErrorInfo>::ErrorList*>(list)->empty());
    EXPECT_EQ(error->get_ErrorList(nullptr), -4);
}

} // namespace
