// resource 79
using System;

namespace $namespace$
{
    public class ICobolNumberFormatter { }
}
