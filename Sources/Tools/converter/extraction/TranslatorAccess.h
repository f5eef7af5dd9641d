// The translator behind the info interface that the converter plug-in
// hands out.
#pragma once

#include "interfaces/IVQDBSQLTranslator.h"

#include <memory>

// The info interface is the translator's only base: a static downcast, not a
// dynamic one across the libraries' type information. Null for none.
inline IVQDBSQLTranslator* TranslatorOf(const std::shared_ptr<IVQDBSQLTranslatorInfo>& info)
{
    return static_cast<IVQDBSQLTranslator*>(info.get());
}
