// resource 167
using System;

namespace $namespace$
{
    public class DataAccess { }
}
