// resource 169
using System;

namespace $namespace$
{
    public class Helper { }
}
