// resource 183
using System;

namespace $namespace$
{
    public class DatabaseWrapperOraOra { }
}
