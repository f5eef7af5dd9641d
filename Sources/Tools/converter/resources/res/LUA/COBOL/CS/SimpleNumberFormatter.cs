// resource 73
using System;

namespace $namespace$
{
    public class SimpleNumberFormatter { }
}
