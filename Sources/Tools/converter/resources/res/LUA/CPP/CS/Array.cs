// resource 196
using System;

namespace $namespace$
{
    public class Array { }
}
