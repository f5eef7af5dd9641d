// resource 163
using System;

namespace $namespace$
{
    public class SqlErrorException { }
}
