// resource 85
using System;

namespace $namespace$
{
    public class ReportCreator { }
}
