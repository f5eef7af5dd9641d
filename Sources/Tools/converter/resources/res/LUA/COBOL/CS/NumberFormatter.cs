// resource 80
using System;

namespace $namespace$
{
    public class NumberFormatter { }
}
