// resource 162
using System;

namespace $namespace$
{
    public class AppGlobalVariables { }
}
