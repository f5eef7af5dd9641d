// resource 195
using System;

namespace $namespace$
{
    public class Utility { }
}
