// resource 176
using System;

namespace $namespace$
{
    public class GUI_Helpers_4glOraOra { }
}
