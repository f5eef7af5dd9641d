// resource 72
using System;

namespace $namespace$
{
    public class ICobolRecordFormatter { }
}
