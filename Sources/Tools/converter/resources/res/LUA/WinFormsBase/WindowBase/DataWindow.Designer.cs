// resource 168
using System;

namespace $namespace$
{
    public class DataWindow_Designer { }
}
