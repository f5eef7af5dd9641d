// resource 21
using System;

namespace $namespace$
{
    public class UnboundedArray { }
}
