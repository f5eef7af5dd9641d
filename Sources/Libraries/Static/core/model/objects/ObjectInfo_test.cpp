/*
 * Pins down the behaviour that model objects share, working mostly through the IVQDBObjectInfo
 * interface. Objects come mainly from NewTable; a case changes them through setters, inserts or
 * the VQDBModelOptions helpers and reads the result back through getters. A reference shows up in
 * three places, the source's set, the target's back set and the weight, so the reference cases
 * compare them together. Result codes matter as much as values: 0 is success, 100 means not found.
 * One case writes to the process-wide default options, which outlive it, and therefore sets them
 * back to "no" before its checks.
 */
#include "objects/ObjectInfo.h"

#include "objects/ColumnInfo.h"
#include "optionhost/ModelOptions.h"
#include "testing/FakeSession.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

using Table = CObjectInfoT<0, IVQDBObjectInfo>;

// Hands out a shared owner, because references and children are inserted as shared pointers and
// cast yields null on an object that no shared pointer owns.
std::shared_ptr<IVQDBObjectInfo> NewTable() { return std::make_shared<Table>(); }

// Folds result code and text into one string, so that one comparison covers both: a missing
// attribute reads as "<100>", a present one as its text. The value is expected to fit the 64-byte
// buffer with its NUL.
std::string Attribute(IVQDBObjectInfo& o, const char* name)
{
    char buffer[64];
    unsigned long length = 0;
    int r = o.Get_XMLAttributes_attrib(name, buffer, sizeof buffer, &length);
    return r == 0 ? std::string(buffer) : "<" + std::to_string(r) + ">";
}

TEST(ObjectInfo, NewObjectCarriesItsIdAndKind)
{
    auto a = NewTable();
    auto b = NewTable();
    int idA = 0, idB = 0;
    ASSERT_TRUE(VQDBModelOptions::GetInt(a.get(), "ObjectID", idA));
    ASSERT_TRUE(VQDBModelOptions::GetInt(b.get(), "ObjectID", idB));
    // Ids run on by one per object, so this holds only while nothing else takes an id between the
    // two creations above.
    EXPECT_EQ(idB, idA + 1);
    std::vector<std::pair<std::string, std::string> > attributes;
    for (const auto& [k, v] : *a->get_XMLAttributes())
        attributes.emplace_back(k.c_str(), v.c_str());
    // The complete list is compared in iteration order, so an extra default attribute or a changed
    // order fails just as a wrong value does.
    const std::vector<std::pair<std::string, std::string> > expected{{"NeedDepend", "1"}, {"id", std::to_string(idA)}};
    EXPECT_EQ(attributes, expected);
    // NeedDepend exists twice, as an XML attribute and as an option, and both start as "1".
    Vqe::U8CString flag;
    ASSERT_TRUE(VQDBModelOptions::GetText(a.get(), "NeedDepend", flag));
    EXPECT_STREQ(flag.c_str(), "1");

    struct Kind {
        std::shared_ptr<IVQDBObjectInfo> object;
        const char* xmlName;
    } kinds[] = {
        {NewTable(), "Table"},
        {std::make_shared<CColumnInfoBase>(), "Column"},
        {std::make_shared<CDataTypeInfo>(), "DataType"},
        {std::make_shared<CPlainObjectInfo>(), ""},
    };
    for (const Kind& k : kinds) {
        // Starts as a text that no kind uses, so the empty name of the plain object is shown to
        // have been written and not merely left over.
        Vqe::U8CString name("unset");
        ASSERT_TRUE(VQDBModelOptions::GetText(k.object.get(), "XMLName", name));
        EXPECT_STREQ(name.c_str(), k.xmlName);
    }
}

TEST(ObjectInfo, XmlAttributes)
{
    auto o = NewTable();
    // The first value of an attribute wins: setting it again reports success and changes nothing,
    // so "1" stays.
    EXPECT_EQ(o->Set_XMLAttributes_attrib("NeedDepend", "0"), 0);
    EXPECT_EQ(Attribute(*o, "NeedDepend"), "1");
    // A null value creates a new attribute with an empty text, but does not empty one that already
    // has a value.
    EXPECT_EQ(o->Set_XMLAttributes_attrib("fresh", nullptr), 0);
    EXPECT_EQ(Attribute(*o, "fresh"), "");
    o->Set_XMLAttributes_attrib("kept", "v");
    o->Set_XMLAttributes_attrib("kept", nullptr);
    EXPECT_EQ(Attribute(*o, "kept"), "v");
    // A null name is filed under the empty name.
    o->Set_XMLAttributes_attrib(nullptr, "nameless");
    EXPECT_EQ(Attribute(*o, ""), "nameless");
    // Names are case-sensitive: "id" exists on a new object, "ID" does not.
    EXPECT_EQ(Attribute(*o, "ID"), "<100>");
    char buffer[8];
    // The lookup decides first. An existing name without a length pointer fails with -1, while an
    // absent name answers 100 although its length pointer is null too.
    EXPECT_EQ(o->Get_XMLAttributes_attrib("id", buffer, sizeof buffer, nullptr), -1);
    EXPECT_EQ(o->Get_XMLAttributes_attrib("absent", nullptr, 0, nullptr), 100);
}

// The B is spelled \x42 because a plain B right after \x90 would be read as one more hex digit of
// that escape.
TEST(ObjectInfo, NameSettersReplaceLookAlikeLettersWhenAsked)
{
    // Cyrillic А and с among Latin letters.
    const char* mixed = "T\xd0\x90\x42_\xd1\x81ol";
    struct Case {
        const char* option;  // null: not set
        const char* objectName;
    } cases[] = {
        {"YES", "TAB_col"}, {"yes", "TAB_col"}, {"Yes", "TAB_col"}, {"no", mixed}, {"", mixed}, {nullptr, mixed},
    };
    for (const Case& c : cases) {
        auto o = NewTable();
        if (c.option)
            VQDBModelOptions::SetText(o.get(), "REPLACE_NON_EN_SYMBOLS", c.option);
        // Letters are replaced while the name is stored, so the option has to be in place before
        // the setters run.
        o->set_ObjectName(mixed);
        o->set_TypeName(mixed);
        o->set_SchemaName(mixed);
        EXPECT_STREQ(o->get_ObjectName().c_str(), c.objectName) << (c.option ? c.option : "unset");
        EXPECT_STREQ(o->get_TypeName().c_str(), c.objectName);
        // The option does not reach schema names: they are stored as given even with "YES".
        EXPECT_STREQ(o->get_SchemaName().c_str(), mixed);
    }
    auto o = NewTable();
    o->set_ObjectName("T1");
    // Null is accepted and ignored; the result is 0 and the earlier name "T1" stays.
    EXPECT_EQ(o->set_ObjectName(nullptr), 0);
    EXPECT_EQ(o->set_DatabaseName(nullptr), 0);
    EXPECT_STREQ(o->get_ObjectName().c_str(), "T1");
}

// Sequences of weighted inserts and the references that remain.
TEST(ObjectInfo, ReferenceWeightRules)
{
    // from and to index the three tables made afresh for each case, so they must stay within 0 to
    // 2.
    struct Insert {
        int from, to, weight;
    };
    struct Expect {
        int from, to, weight;  // weight -1: no reference from -> to
    };
    // At most one direction survives between two objects. With 0 -> 1 at 5 in place, 1 -> 0 at 3
    // is not heavier, so it takes over; a later 0 -> 1 at 7 is heavier than 3 and is refused. In
    // the same direction the larger weight stays: 5, then 2, then 9 gives 5, 5, 9.
    struct Case {
        const char* what;
        std::vector<Insert> inserts;
        std::vector<Expect> expected;
    } cases[] = {
        {"a single reference", {{0, 1, 5}}, {{0, 1, 5}, {1, 0, -1}}},
        {"a lighter reverse reference replaces the first", {{0, 1, 5}, {1, 0, 3}}, {{0, 1, -1}, {1, 0, 3}}},
        {"a heavier one is refused against the lighter reverse",
         {{0, 1, 5}, {1, 0, 3}, {0, 1, 7}},
         {{0, 1, -1}, {1, 0, 3}}},
        {"equal weights: the newer direction wins", {{0, 1, 4}, {1, 0, 4}}, {{0, 1, -1}, {1, 0, 4}}},
        {"a repeated reference keeps the larger weight", {{0, 1, 5}, {0, 1, 2}}, {{0, 1, 5}}},
        {"and grows with a larger one", {{0, 1, 5}, {0, 1, 2}, {0, 1, 9}}, {{0, 1, 9}}},
        {"an object never references itself", {{0, 0, 1}}, {{0, 0, -1}}},
        {"references to several targets", {{0, 1, 1}, {0, 2, 2}, {2, 1, 3}}, {{0, 1, 1}, {0, 2, 2}, {2, 1, 3}}},
    };
    for (const Case& c : cases) {
        std::vector<std::shared_ptr<IVQDBObjectInfo> > o{NewTable(), NewTable(), NewTable()};
        // A refused insert and a self reference answer 0 as well, so the result code does not tell
        // whether a reference was stored.
        for (const Insert& i : c.inserts)
            EXPECT_EQ(o[i.from]->RefObjects_insert(o[i.to], i.weight), 0) << c.what;
        for (const Expect& e : c.expected) {
            int weight = -1;
            int r = o[e.from]->RefObjects_GetWeight(o[e.to], &weight);
            // The forward set, the back set and the weight have to agree; a reference dropped from
            // only one of them would leave the two objects with different views.
            const bool inRefs = o[e.from]->get_RefObjects()->count(o[e.to]) == 1;
            const bool inBackRefs = o[e.to]->get_BackRefObjects()->count(o[e.from]) == 1;
            if (e.weight < 0) {
                EXPECT_EQ(r, 100) << c.what;
                EXPECT_FALSE(inRefs) << c.what;
                EXPECT_FALSE(inBackRefs) << c.what;
            } else {
                EXPECT_EQ(r, 0) << c.what;
                EXPECT_EQ(weight, e.weight) << c.what;
                EXPECT_TRUE(inRefs) << c.what;
                EXPECT_TRUE(inBackRefs) << c.what;
            }
        }
    }
}

// The option sits on the target, not on the source. Only the listed spellings of yes and "1" hide
// the weight; "true" does not count.
TEST(ObjectInfo, ExcludedTargetsHaveNoWeight)
{
    struct Case {
        const char* exclude;
        int code;
    } cases[] = {{"1", 100}, {"Yes", 100}, {"YES", 100}, {"yes", 100}, {"0", 0}, {"true", 0}, {"", 0}, {nullptr, 0}};
    for (const Case& c : cases) {
        auto a = NewTable();
        auto b = NewTable();
        if (c.exclude)
            VQDBModelOptions::SetText(b.get(), "Exclude", c.exclude);
        a->RefObjects_insert(b, 4);
        int weight = -1;
        EXPECT_EQ(a->RefObjects_GetWeight(b, &weight), c.code) << (c.exclude ? c.exclude : "unset");
        // The weight starts at -1, so this also shows that a 100 leaves the caller's variable
        // untouched.
        EXPECT_EQ(weight, c.code == 0 ? 4 : -1);
    }
}

TEST(ObjectInfo, EraseAndClearDropReferencesBackReferencesAndWeights)
{
    auto a = NewTable();
    auto b = NewTable();
    auto c = NewTable();
    a->RefObjects_insert(b, 5);
    a->RefObjects_insert(c, 6);
    EXPECT_EQ(a->RefObjects_erase(b), 0);
    int weight = 0;
    EXPECT_EQ(a->RefObjects_GetWeight(b, &weight), 100);
    EXPECT_TRUE(b->get_BackRefObjects()->empty());
    EXPECT_EQ(a->RefObjects_erase(b), 0);  // absent: no effect

    // b goes back in so that the clear has two targets to detach from, b at 5 and c at 6.
    a->RefObjects_insert(b, 5);
    EXPECT_EQ(a->RefObjects_clear(), 0);
    EXPECT_TRUE(a->get_RefObjects()->empty());
    EXPECT_TRUE(b->get_BackRefObjects()->empty());
    EXPECT_TRUE(c->get_BackRefObjects()->empty());
    // The weights went with the references: a former target's reference to
    // a is no longer refused against an old weight.
    EXPECT_EQ(a->RefObjects_GetWeight(b, &weight), 100);
    // 9 is heavier than the 5 that a -> b had, so a leftover weight would get this insert refused.
    EXPECT_EQ(b->RefObjects_insert(a, 9), 0);
    EXPECT_EQ(b->RefObjects_GetWeight(a, &weight), 0);
    EXPECT_EQ(weight, 9);
}

TEST(ObjectInfo, ReferencesDoNotKeepObjectsAlive)
{
    std::weak_ptr<IVQDBObjectInfo> watchA, watchB;
    {
        auto a = NewTable();
        auto b = NewTable();
        watchA = a;
        watchB = b;
        a->RefObjects_insert(b, 1);
        // The new table has no other owner than b, and owning a child must not keep b itself alive
        // either.
        b->ChildObjects_insert(NewTable());
    }
    // a lists b as a target and b lists a as a source. Owning pointers in both sets would form a
    // cycle, and neither object would expire at the end of the block.
    EXPECT_TRUE(watchA.expired());
    EXPECT_TRUE(watchB.expired());

    // Whichever side goes first takes itself out of the other's sets.
    auto a = NewTable();
    auto b = NewTable();
    a->RefObjects_insert(b, 1);
    b.reset();
    EXPECT_TRUE(a->get_RefObjects()->empty());
    int weight = 0;
    auto c = NewTable();
    c->RefObjects_insert(a, 2);
    // a is a source no longer, since b is gone, but still a target of c; its end has to empty the
    // set in c.
    a.reset();
    EXPECT_TRUE(c->get_RefObjects()->empty());
    EXPECT_EQ(c->RefObjects_GetWeight(NewTable(), &weight), 100);
}

TEST(ObjectInfo, ChildrenAndMessagesKeepInsertionOrder)
{
    auto parent = NewTable();
    auto child = NewTable();
    std::weak_ptr<IVQDBObjectInfo> watch = child;
    parent->ChildObjects_insert(child);
    // There is no check for duplicates: the same child twice makes two entries.
    parent->ChildObjects_insert(child);
    child.reset();
    EXPECT_FALSE(watch.expired());  // children are owned by their parent
    EXPECT_EQ(parent->get_ChildObjects()->size(), 2u);

    parent->add_ConvError("e1");
    // A null message is kept as an empty text and still takes its place in the list.
    parent->add_ConvError(nullptr);
    parent->add_ConvWarning("w1");
    parent->add_ConvInfo("i1");
    parent->add_ConvInfo("i2");
    auto texts = [](VQDBMessageList* l) {
        std::vector<std::string> v;
        for (const auto& t : *l)
            v.emplace_back(t.c_str());
        return v;
    };
    EXPECT_EQ(texts(parent->get_ConvErrors()), (std::vector<std::string>{"e1", ""}));
    EXPECT_EQ(texts(parent->get_ConvWarnings()), (std::vector<std::string>{"w1"}));
    EXPECT_EQ(texts(parent->get_ConvInfos()), (std::vector<std::string>{"i1", "i2"}));
    // The list is fetched before the clear on purpose: clearing empties it in place, so a pointer
    // a caller already holds stays valid.
    VQDBMessageList* errors = parent->get_ConvErrors();
    parent->clear_ConvErrors();
    EXPECT_TRUE(errors->empty());
    EXPECT_EQ(texts(parent->get_ConvInfos()).size(), 2u);
}

TEST(ObjectInfo, DatabaseLinkDoesNotOwnTheSession)
{
    auto o = NewTable();
    EXPECT_EQ(o->GetDatabaseInfo(), nullptr);

    auto session = std::make_shared<VQDBTesting::FakeSession>();
    std::weak_ptr<IVQDBDatabaseSession> watch = session;
    ASSERT_EQ(VQDBModelOptions::SetSessionLink(o.get(), "DatabaseInfo", VQDB::NonOwning<IVQDBDatabaseSession>(session.get())),
              0);
    void* first = nullptr;
    ASSERT_EQ(o->GetOptValue("DatabaseInfo", kVQDBSessionPtrTypeKey, &first), 0);
    // Linking the same session a second time must not replace the value object, since the raw
    // pointer in first is compared with the new one below.
    ASSERT_EQ(VQDBModelOptions::SetSessionLink(o.get(), "DatabaseInfo", VQDB::NonOwning<IVQDBDatabaseSession>(session.get())),
              0);
    void* second = nullptr;
    o->GetOptValue("DatabaseInfo", kVQDBSessionPtrTypeKey, &second);
    EXPECT_EQ(first, second);  // the value object is reused
    EXPECT_EQ(o->GetDatabaseInfo(), session.get());
    // o still holds its link here, and the session ends all the same. From this point the link
    // must not be followed.
    session.reset();
    EXPECT_TRUE(watch.expired());
}

// Replaces only the getter that fills a buffer. The using declaration is needed because overriding
// one overload hides the others of that name.
struct RenamedTable : Table {
    using Table::get_ObjectName;
    int get_ObjectName(char* b, unsigned long s, unsigned long* l) override { return VQDBGetStrValue("renamed", b, s, l); }
};

TEST(ObjectInfo, TextGettersAndCasts)
{
    auto o = std::make_shared<RenamedTable>();
    o->set_ObjectName("T1");
    IVQDBObjectInfo& asInterface = *o;
    // The stored name is "T1", so "renamed" proves that the overload returning a text reads
    // through the virtual buffer getter and that one override serves both.
    EXPECT_STREQ(asInterface.get_ObjectName().c_str(), "renamed");

    bool encrypted = true;
    // A missing output pointer has its own code here, -4, unlike the -1 of the text getters.
    EXPECT_EQ(o->IsBodyEncrypted(nullptr), -4);
    EXPECT_EQ(o->IsBodyEncrypted(&encrypted), 0);
    EXPECT_FALSE(encrypted);
    o->set_Body("select 1");
    unsigned long length = 0;
    // Size 0 asks for the length alone: "select 1" has 8 bytes, the NUL not counted.
    EXPECT_EQ(o->get_Body(nullptr, 0, &length), 0);
    EXPECT_EQ(length, 8u);

    std::shared_ptr<IVQDBObjectInfo> column = std::make_shared<CColumnInfoBase>();
    EXPECT_FALSE(column->cast<IVQDBTableInfo>());
    EXPECT_EQ(column->cast<IVQDBColumnInfo>().get(), dynamic_cast<IVQDBColumnInfo*>(column.get()));
    // Lives on the stack, so there is no ownership for cast to share, and the result is null even
    // for an interface the object has.
    Table unowned;
    EXPECT_FALSE(unowned.cast<IVQDBObjectInfo>());
}

// Without a BodyXML option the body is built from the object: XMLName gives the tag, the
// attributes follow, and children are nested inside.
TEST(PlainObjectInfo, BodyIsTheOptionOrTheObjectsElement)
{
    auto plain = std::make_shared<CPlainObjectInfo>();
    VQDBModelOptions::SetText(plain.get(), "XMLName", "Sequence");
    // The line feed has to come out as a character reference, because an XML reader turns a raw
    // one in an attribute into a blank.
    plain->Set_XMLAttributes_attrib("name", "a<b\nc");
    auto child = std::make_shared<CPlainObjectInfo>();
    VQDBModelOptions::SetText(child.get(), "XMLName", "Part");
    plain->ChildObjects_insert(child);
    // Ids depend on how many objects were made earlier in the process, so the expected text is put
    // together from the real ones.
    int id = 0, childId = 0;
    VQDBModelOptions::GetInt(plain.get(), "ObjectID", id);
    VQDBModelOptions::GetInt(child.get(), "ObjectID", childId);
    Vqe::U8CString body;
    EXPECT_EQ(plain->get_BodyXML_Option(body), 0);
    EXPECT_EQ(std::string(body.c_str()), "<Sequence NeedDepend=\"1\" id=\"" + std::to_string(id) +
                                             "\" name=\"a&lt;b&#xA;c\" ><Part NeedDepend=\"1\" id=\"" +
                                             std::to_string(childId) + "\" ></Part></Sequence>");
    // The option is looked up on each call, so setting it after a first read still takes effect,
    // and its text comes back unchanged.
    VQDBModelOptions::SetText(plain.get(), "BodyXML", "<Given/>");
    EXPECT_EQ(plain->get_BodyXML_Option(body), 0);
    EXPECT_STREQ(body.c_str(), "<Given/>");
}

} // namespace

#include "defaults/DefaultValues.h"

namespace {

TEST(ObjectInfo, NameCleaningFollowsTheProcessDefaultWhenTheObjectHasNone)
{
    IVQDBOptionSet* defaults = GetDefaultsValues();
    ASSERT_EQ(VQDBModelOptions::SetText(defaults, "REPLACE_NON_EN_SYMBOLS", "YES"), 0);
    auto o = NewTable();
    o->set_ObjectName("\xd0\x90");  // Cyrillic А
    // An option of the object itself goes before the process default: its "no" holds although the
    // default says "YES" at this moment.
    auto own = NewTable();
    VQDBModelOptions::SetText(own.get(), "REPLACE_NON_EN_SYMBOLS", "no");
    own->set_ObjectName("\xd0\x90");
    // Leave the process default as other tests expect it: no replacement.
    VQDBModelOptions::SetText(defaults, "REPLACE_NON_EN_SYMBOLS", "no");
    // Read after the default has gone back to "no": the name stays "A" because the letter was
    // replaced when it was set.
    EXPECT_STREQ(o->get_ObjectName().c_str(), "A");
    EXPECT_STREQ(own->get_ObjectName().c_str(), "\xd0\x90");
}

} // namespace
