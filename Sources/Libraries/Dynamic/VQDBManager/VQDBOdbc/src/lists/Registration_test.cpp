// The object kinds as the plug-in registers them, through the session's own
// entry points. Scripts matter most for a conversion of files: the project's
// file list caches one generic object per file, and the converter then asks
// for them by names on an offline session.
#include "lists/testing/ScriptedSession.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace VQDBTesting;

std::shared_ptr<IVQDBObjectInfo> CachedScript(CODBCDatabaseSession& session, const char* file)
{
    std::shared_ptr<IVQDBObjectInfo> script;
    EXPECT_EQ(session.create_new_object(script, VQDB_DBO_SCRIPT), 0);
    if (!script)
        return script;
    script->set_ObjectName(file);
    auto cached = std::make_shared<CVQDBUnknownList>();
    cached->Add(script);
    session.AddObjectsToCache(VQDB_DBO_SCRIPT, "", "", file, cached);
    return script;
}

TEST(Registration, ScriptsComeByNamesFromTheCacheOfAnOfflineSession)
{
    ScriptedSession s(Version(VQDB_DB_POSTGRESQL, -1, 15));
    s.session->set_DatabaseName("FIXED");
    const auto first = CachedScript(*s.session, "/work/in/a.sql");
    const auto second = CachedScript(*s.session, "/work/in/sub dir/b.sql");
    ASSERT_TRUE(first && second);

    // The list the file-list stylesheet hands over: names ending in "| ".
    for (const unsigned long flags : {5ul, 69ul}) {
        VQDBObjectInfoListPtr list;
        ASSERT_EQ(s.session->get_Objects(VQDB_DBO_SCRIPT, "/work/in/a.sql| /work/in/sub dir/b.sql", list, flags), 0)
            << flags;
        ASSERT_TRUE(list);
        std::vector<std::shared_ptr<IVQDBObjectInfo>> read;
        for (std::shared_ptr<IVQDBObjectInfo> item; list->get_Next(item) == 0; item.reset())
            read.push_back(item);
        ASSERT_EQ(read.size(), 2u) << flags;
        EXPECT_EQ(read[0], first);
        EXPECT_EQ(read[1], second);
    }
    // No catalogue holds scripts: by pattern there is nothing, offline or not.
    VQDBObjectInfoListPtr none;
    EXPECT_EQ(s.session->get_Objects(VQDB_DBO_SCRIPT, "", "", "%", none, 0, nullptr), -1);
    s.session->set_DatabaseName("SRC");
    EXPECT_EQ(s.session->get_Objects(VQDB_DBO_SCRIPT, "", "", "%", none, 0, nullptr), -1);
    EXPECT_FALSE(none);
}

} // namespace
