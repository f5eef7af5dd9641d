// resource 150
using System;

namespace $namespace$
{
    public class Array { }
}
