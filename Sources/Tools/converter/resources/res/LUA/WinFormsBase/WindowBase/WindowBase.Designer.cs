// resource 164
using System;

namespace $namespace$
{
    public class WindowBase_Designer { }
}
