// resource 19
using System;

namespace $namespace$
{
    public class RegistryHelper { }
}
