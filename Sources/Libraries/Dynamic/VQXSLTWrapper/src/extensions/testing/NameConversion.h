// Test support for the name and data-type functions: a context whose source
// and target are catalogue sessions of the given DBMSs, the source's
// identifier converter bound to both as the translator binds it, and
// released again at the end (the converter holds both databases).
#pragma once

#include <memory>

#include "context/TransformContext.h"
#include "extensions/testing/DatabaseCalls.h"
#include "names/converter/NormalizeName.h"

namespace xsltwrap::testing {

struct Conversion {
    TransformContext context;
    std::shared_ptr<RecordingSession> source;
    std::shared_ptr<RecordingSession> target;

    Conversion(int64_t from, int64_t to, int64_t fromSub = 0, int64_t toSub = 0, int64_t toMajor = 15)
    {
        source = SourceSession(context, from, fromSub);
        target = std::make_shared<RecordingSession>();
        DB_VERSION_INFO version;
        version.dbmsType = to;
        version.dbmsSubType = toSub;
        version.majorVersion = toMajor;
        target->Connected(version, "t");
        context.set_TargetDatabaseInfo(target);
        source->GetIdentifierConverter()->Init(source, target);
    }
    ~Conversion() { source->GetIdentifierConverter()->Init(nullptr, nullptr); }
};

} // namespace xsltwrap::testing
