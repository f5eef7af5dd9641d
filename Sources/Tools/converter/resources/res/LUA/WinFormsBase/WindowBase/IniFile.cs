// resource 165
using System;

namespace $namespace$
{
    public class IniFile { }
}
