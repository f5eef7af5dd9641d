// Identifiers of model objects, unique within the process whichever library
// creates the object.
#pragma once

// The next identifier: 1 for the first call in a process, then rising by 1.
// Safe to call from several threads at once.
int VQDBGetNextObjectID();
