// resource 172
using System;

namespace $namespace$
{
    public class WindowBase { }
}
