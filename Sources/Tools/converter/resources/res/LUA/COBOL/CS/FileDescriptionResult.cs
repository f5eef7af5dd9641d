// resource 74
using System;

namespace $namespace$
{
    public class FileDescriptionResult { }
}
