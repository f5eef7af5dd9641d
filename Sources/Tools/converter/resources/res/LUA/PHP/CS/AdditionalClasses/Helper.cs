// resource 151
using System;

namespace $namespace$
{
    public class Helper { }
}
