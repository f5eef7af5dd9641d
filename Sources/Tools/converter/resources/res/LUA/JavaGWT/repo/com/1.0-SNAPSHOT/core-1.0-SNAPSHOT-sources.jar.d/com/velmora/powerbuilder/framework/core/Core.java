resource 186
