// resource 82
using System;

namespace $namespace$
{
    public class Compatibility { }
}
