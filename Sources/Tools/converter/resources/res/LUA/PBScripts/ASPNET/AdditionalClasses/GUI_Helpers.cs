// resource 20
using System;

namespace $namespace$
{
    public class GUI_Helpers { }
}
