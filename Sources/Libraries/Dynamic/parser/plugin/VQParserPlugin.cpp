// Entry of the parser plug-in.
