// resource 170
using System;

namespace $namespace$
{
    public class IDataWindowSource { }
}
