// resource 76
using System;

namespace $namespace$
{
    public class DataAccessTargetDbOracle { }
}
