// The collector lives with the wizard's query tools.
#pragma once

#include "query/DBCollector.h"
