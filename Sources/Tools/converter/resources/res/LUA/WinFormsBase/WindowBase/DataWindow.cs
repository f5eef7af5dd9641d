// resource 171
using System;

namespace $namespace$
{
    public class DataWindow { }
}
