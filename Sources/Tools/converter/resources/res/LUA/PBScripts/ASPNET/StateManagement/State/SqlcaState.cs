// resource 23
using System;

namespace $namespace$
{
    public class SqlcaState { }
}
