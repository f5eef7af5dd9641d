// resource 166
using System;

namespace $namespace$
{
    public class SqlDataAdapterManager { }
}
