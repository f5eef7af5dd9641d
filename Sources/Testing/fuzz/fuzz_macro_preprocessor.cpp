// Source text through the macro preprocessor in each of its functions: no
// input may crash or hang it, and a run either succeeds or says why.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "macro/Checker.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using namespace MacroPreprocessorChecker;
    const std::string text(reinterpret_cast<const char*>(data), size);
    DefaultPresetValues presets;
    presets.defines = {"ONE=1", "F(x)=x+1"};
    for (int32_t function : {PREP_FUNC_APPEND, PREP_FUNC_APPEND_REPLACE, PREP_FUNC_REPLACE}) {
        Command command;
        command.function = function;
        std::string result;
        std::string errors;
        const bool ok = Checker::PreprocessFile("fuzz.c", text, result, command, presets, errors,
                                                std::make_shared<std::map<std::string, std::string>>());
        if (!ok && errors.empty())
            std::abort();  // a failure that does not say why
        // The output never outgrows its bound over the source's lines.
        size_t in = 0, out = 0;
        for (char c : text)
            in += c == '\n' || c == '\r';
        for (char c : result)
            out += c == '\n';
        if (ok && out > 2 * in + 2 * MacroPreprocessorChecker::internal::kMaxLinePadding + 16)
            std::abort();
    }
    return 0;
}
