// resource 22
using System;

namespace $namespace$
{
    public class SessionManager { }
}
