// libVQXSLTWrapper is not built yet: this file only gives the library something to
// compile until the XSLT engine lands. Remove it with the first real source.
