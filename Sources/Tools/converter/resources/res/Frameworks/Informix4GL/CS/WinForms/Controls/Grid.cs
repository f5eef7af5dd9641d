// kept below the folder (resource 212)
