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

} // namespace
