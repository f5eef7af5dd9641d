// resource 70
using System;

namespace $namespace$
{
    public class MetalAccess { }
}
