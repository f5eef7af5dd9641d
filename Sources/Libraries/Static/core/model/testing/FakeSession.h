// A session that serves nothing: every operation answers "not supported"
// (-3) or an empty value. Tests derive from it and answer what they need.
#pragma once

#include "interfaces/IVQDBDatabaseInfo.h"
#include "optionhost/OptionsHost.h"
#include "testing/NeutralDatabaseInfo.h"

namespace VQDBTesting {

class FakeSession : public NeutralDatabaseSession<OptionsHost<IVQDBDatabaseSession>> {};

} // namespace VQDBTesting
