// resource 175
using System;

namespace $namespace$
{
    public class UnboundedArray { }
}
