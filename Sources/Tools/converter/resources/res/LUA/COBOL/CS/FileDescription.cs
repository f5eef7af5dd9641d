// resource 69
using System;

namespace $namespace$
{
    public class FileDescription { }
}
