// resource 78
using System;

namespace $namespace$
{
    public class DataAccessTargetApiOdbc { }
}
