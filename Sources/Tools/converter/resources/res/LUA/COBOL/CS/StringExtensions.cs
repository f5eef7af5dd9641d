// resource 75
using System;

namespace $namespace$
{
    public class StringExtensions { }
}
