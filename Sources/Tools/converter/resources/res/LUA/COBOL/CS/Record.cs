// resource 83
using System;

namespace $namespace$
{
    public class Record { }
}
