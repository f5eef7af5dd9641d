// resource 17
using System;

namespace $namespace$
{
    public class ClientScripts { }
}
