// resource 77
using System;

namespace $namespace$
{
    public class DataAccess { }
}
