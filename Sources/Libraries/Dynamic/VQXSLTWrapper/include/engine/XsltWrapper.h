// The exported face of the XSLT engine: the once-per-process start and stop
// of libxml2 and libxslt, the transforms handed to the converter and the
// plug-ins, and the library's own process-wide transform context.
#pragma once

#include <memory>
#include <vector>

#define XSLTWRAP_API __attribute__((visibility("default")))

namespace xsltwrap {

class TransformContext;
class XMLTransform;
class LIBXMLTransformDoc;
class Extensions;

XSLTWRAP_API void Initialize();
XSLTWRAP_API void Shutdown();

XSLTWRAP_API std::shared_ptr<XMLTransform> createTransform();
XSLTWRAP_API bool applyTransform(std::shared_ptr<XMLTransform> transform, TransformContext& context);
XSLTWRAP_API bool applyTransformDoc(std::shared_ptr<LIBXMLTransformDoc> transform, TransformContext& context);

// Empty after Shutdown; a pointer taken before keeps its context alive.
XSLTWRAP_API std::shared_ptr<TransformContext> localTransformContext();

XSLTWRAP_API bool IsInitialized();

// One entry per transform running with a context, innermost last; the
// XPath extension functions act on the last entry. Each thread has a stack
// of its own: translators of one script may run on threads side by side.
using ExtensionStack = std::vector<std::shared_ptr<Extensions>>;
XSLTWRAP_API ExtensionStack& ExtensionFuncs();

// libxml2 and libxslt messages, one log write per piece they report.
void xmlGenericErrorFunc(void* context, const char* format, ...);

} // namespace xsltwrap
