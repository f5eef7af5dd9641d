// resource 154
using System;

namespace $namespace$
{
    public class DbHelpersOraOra { }
}
