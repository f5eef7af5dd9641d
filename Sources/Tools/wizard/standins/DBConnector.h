// The source connector lives in the connector folder.
#pragma once

#include "connector/DBConnector.h"
