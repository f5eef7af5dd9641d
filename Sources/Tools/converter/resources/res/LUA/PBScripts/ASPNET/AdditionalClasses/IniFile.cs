// resource 18
using System;

namespace $namespace$
{
    public class IniFile { }
}
