// resource 71
using System;

namespace $namespace$
{
    public class StringFormatter { }
}
