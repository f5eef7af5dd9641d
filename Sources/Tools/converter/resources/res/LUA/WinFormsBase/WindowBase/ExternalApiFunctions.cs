// resource 174
using System;

namespace $namespace$
{
    public class ExternalApiFunctions { }
}
