// resource 152
using System;

namespace $namespace$
{
    public class ReportHelpersOraOra { }
}
