#include "extraction/ScriptTextsAside.h"

#include "access/CVQDBOptionWrapper.h"
#include "objects/ObjectInfo.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

std::string Option(const std::shared_ptr<IVQDBObjectInfo>& object, const char* name)
{
    Vqe::U8CString text;
    CVQDBOptionWrapper::GetParam(object, name, text);
    return text.str();
}

// A script of every byte a file of SQL may hold but NUL, long enough to be
// set aside.
std::string LongScript()
{
    std::string letters;
    for (int c = 1; c < 256; ++c)
        letters += static_cast<char>(c);
    std::string script;
    for (int i = 0; script.size() < Vqe::KeptText::kPackFrom * 2; ++i)
        script += "INSERT INTO t VALUES (" + std::to_string(i) + ", '" + letters + "');\n";
    return script;
}

std::shared_ptr<IVQDBObjectInfo> ScriptObject(const std::string& path, const std::string& body, const std::string& source)
{
    std::shared_ptr<IVQDBObjectInfo> object = std::make_shared<CPlainObjectInfo>();
    if (!path.empty())
        CVQDBOptionWrapper::SetParam(object, "FilePath", Vqe::U8CString(path));
    CVQDBOptionWrapper::SetParam(object, "BodyXML", Vqe::U8CString(body));
    CVQDBOptionWrapper::SetParam(object, "SourceScript", Vqe::U8CString(source));
    return object;
}

// A long script's two texts stand aside while it converts and come back
// byte for byte; a short script, and an object read from a catalogue,
// keep theirs.
TEST(ScriptTextsAside, ALongScriptsTextsStandAsideAndComeBackAsTheyWere)
{
    const std::string script = LongScript();
    const std::string body = "<Script><Body>" + script + "</Body></Script>";
    const struct {
        const char* name;
        std::string path;
        std::string body;
        std::string source;
        int aside;
    } cases[] = {
        {"a long script file", "/in/dump.sql", body, script, 2},
        {"a short script file", "/in/one.sql", "<Script><Body>SELECT 1;</Body></Script>", "SELECT 1;", 0},
        {"a catalogue object", "", body, script, 0},
        {"a script file whose body is long, its source not yet made", "/in/dump.sql", body, "", 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto object = ScriptObject(c.path, c.body, c.source);
        {
            const extraction::ScriptTextsAside aside(object, extraction::kScriptSourceTexts);
            EXPECT_EQ(aside.Aside(), c.aside);
            if (c.aside == 2) {
                EXPECT_EQ(Option(object, "BodyXML"), "");
                EXPECT_EQ(Option(object, "SourceScript"), "");
            } else if (c.aside == 0) {
                EXPECT_EQ(Option(object, "BodyXML"), c.body);
                EXPECT_EQ(Option(object, "SourceScript"), c.source);
            }
            // Whoever reads them meanwhile is lent them as they were.
            for (const char* name : {"BodyXML", "SourceScript"}) {
                SCOPED_TRACE(name);
                Vqe::U8CString lent;
                EXPECT_TRUE(extraction::LentText(object, name, lent));
                EXPECT_EQ(lent.str(), std::string(name) == "BodyXML" ? c.body : c.source);
                EXPECT_EQ(extraction::HoldsText(object, name), !lent.IsEmpty());
            }
        }
        EXPECT_EQ(Option(object, "BodyXML"), c.body);
        EXPECT_EQ(Option(object, "SourceScript"), c.source);
    }
}

// What the conversion writes into the option meanwhile is what a reader
// reads, and it stands.
TEST(ScriptTextsAside, WhatIsWrittenMeanwhileStands)
{
    const std::string script = LongScript();
    const auto object = ScriptObject("/in/dump.sql", "<Script><Body>" + script + "</Body></Script>", script);
    {
        const extraction::ScriptTextsAside aside(object, extraction::kScriptSourceTexts);
        ASSERT_EQ(aside.Aside(), 2);
        CVQDBOptionWrapper::SetParam(object, "BodyXML", Vqe::U8CString("<Script><Body>SELECT 2;</Body></Script>"));
        Vqe::U8CString lent;
        EXPECT_TRUE(extraction::LentText(object, "BodyXML", lent));
        EXPECT_EQ(lent.str(), "<Script><Body>SELECT 2;</Body></Script>");
    }
    EXPECT_EQ(Option(object, "BodyXML"), "<Script><Body>SELECT 2;</Body></Script>");
    EXPECT_EQ(Option(object, "SourceScript"), script);
}

// Texts that stay aside once their step is done are lent to whoever reads
// them for as long as their object lives; what is written meanwhile stands;
// a short script keeps its own; an object made after one is gone is lent
// nothing of it.
TEST(ScriptTextsAside, TextsThatStayAsideAreLentWhileTheirObjectLives)
{
    const std::string script = LongScript();
    const std::string body = "<Script><Body>" + script + "</Body></Script>";
    const auto Lent = [](const std::shared_ptr<IVQDBObjectInfo>& object, const char* name) {
        Vqe::U8CString text;
        EXPECT_TRUE(extraction::LentText(object, name, text));
        return text.str();
    };
    const auto object = ScriptObject("/in/dump.sql", body, script);
    {
        extraction::ScriptTextsAside aside(object, extraction::kScriptSourceTexts);
        ASSERT_EQ(aside.Aside(), 2);
        aside.StayAside();
        EXPECT_EQ(aside.Aside(), 0);
    }
    EXPECT_EQ(Option(object, "BodyXML"), "");
    EXPECT_EQ(Option(object, "SourceScript"), "");
    for (int read = 0; read < 2; ++read) {
        EXPECT_TRUE(Lent(object, "BodyXML") == body);
        EXPECT_TRUE(Lent(object, "SourceScript") == script);
        EXPECT_TRUE(extraction::HoldsText(object, "BodyXML"));
        EXPECT_TRUE(extraction::HoldsText(object, "SourceScript"));
    }
    // A later step sets the texts of another object aside and puts them
    // back, beside these.
    const auto other = ScriptObject("/in/other.sql", body, "SELECT 2;" + script);
    {
        const extraction::ScriptTextsAside aside(other, extraction::kScriptSourceTexts);
        EXPECT_TRUE(Lent(other, "SourceScript") == "SELECT 2;" + script);
        EXPECT_TRUE(Lent(object, "SourceScript") == script);
    }
    EXPECT_TRUE(Option(other, "SourceScript") == "SELECT 2;" + script);
    EXPECT_TRUE(Lent(object, "SourceScript") == script);
    // What is written into the option stands.
    CVQDBOptionWrapper::SetParam(object, "SourceScript", Vqe::U8CString("SELECT 1;"));
    EXPECT_EQ(Lent(object, "SourceScript"), "SELECT 1;");
    EXPECT_TRUE(Lent(object, "BodyXML") == body);
    // A source made again (the script converted once more) stays aside in
    // its turn, and is what is lent after it, beside the body before it.
    CVQDBOptionWrapper::SetParam(object, "SourceScript", Vqe::U8CString("SELECT 3;" + script));
    {
        extraction::ScriptTextsAside aside(object, extraction::kScriptSourceTexts);
        ASSERT_EQ(aside.Aside(), 1);
        EXPECT_TRUE(Lent(object, "SourceScript") == "SELECT 3;" + script);
        aside.StayAside();
    }
    EXPECT_EQ(Option(object, "SourceScript"), "");
    EXPECT_TRUE(Lent(object, "SourceScript") == "SELECT 3;" + script);
    EXPECT_TRUE(Lent(object, "BodyXML") == body);

    const auto shortScript = ScriptObject("/in/one.sql", "<Script><Body>SELECT 1;</Body></Script>", "SELECT 1;");
    {
        extraction::ScriptTextsAside aside(shortScript, extraction::kScriptSourceTexts);
        aside.StayAside();
    }
    EXPECT_EQ(Option(shortScript, "SourceScript"), "SELECT 1;");

    // Once the object is gone, a new object (wherever it stands) has only
    // its own texts, also after another script's texts stayed aside.
    const IVQDBObjectInfo* gone = nullptr;
    {
        auto passing = ScriptObject("/in/passing.sql", body, script);
        gone = passing.get();
        extraction::ScriptTextsAside aside(passing, extraction::kScriptSourceTexts);
        aside.StayAside();
    }
    for (int i = 0; i < 4; ++i) {
        const auto next = ScriptObject("/in/next.sql", "", "");
        SCOPED_TRACE(next.get() == gone ? "at the gone object's place" : "elsewhere");
        EXPECT_EQ(Lent(next, "SourceScript"), "");
        EXPECT_FALSE(extraction::HoldsText(next, "BodyXML"));
        const auto third = ScriptObject("/in/third.sql", body, script);
        extraction::ScriptTextsAside aside(third, extraction::kScriptSourceTexts);
        aside.StayAside();
    }
}

} // namespace
