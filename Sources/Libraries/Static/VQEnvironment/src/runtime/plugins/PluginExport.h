// What a plug-in library needs to export its creation objects.
//
//   IVQDBSQLParser* pluginCreateInstanceIVQDBSQLParser() { return new CVQDBSQLParser; }
//   VQE_CREATION_OBJECT(IVQDBSQLParser, CreateInstanceIVQDBSQLParser, pluginCreateInstanceIVQDBSQLParser);
//
// The libraries are built with hidden visibility; the creation objects are
// the only symbols a plug-in shows to the program that loads it.
#pragma once

#define VQE_PLUGIN_EXPORT __attribute__((visibility("default")))

// Defines the exported data symbol `object`, holding the address of the
// creator `creator` (a function without arguments returning Interface*).
#define VQE_CREATION_OBJECT(Interface, object, creator)                                                     \
    extern "C" {                                                                                            \
    VQE_PLUGIN_EXPORT Interface* (*object)() = &creator;                                                    \
    }                                                                                                       \
    static_assert(true, "")
