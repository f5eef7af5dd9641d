#include "runtime/errors/MorvaneError.h"

#include "buffers/VQException.h"

#include <exception>

namespace Vqe {

MorvaneError::~MorvaneError() = default;

std::string MorvaneError::Compose(const std::string& object, const std::string& operation, const std::string& message)
{
    std::string text;
    if (!object.empty())
        text = OneLine(object) + ": ";
    text += operation.empty() ? std::string("the operation") : OneLine(operation);
    text += " failed";
    if (!message.empty())
        text += ": " + OneLine(message);
    return text;
}

std::string MorvaneError::OneLine(const std::string& text)
{
    std::size_t end = text.size();
    while (end > 0 && (text[end - 1] == '\n' || text[end - 1] == '\r'))
        --end;
    return ControlCharactersEscaped(text.substr(0, end));
}

std::string ControlCharactersEscaped(const std::string& text)
{
    static const char hex[] = "0123456789abcdef";
    std::string out;
    out.reserve(text.size());
    for (const char byte : text) {
        const unsigned char c = static_cast<unsigned char>(byte);
        if (c == '\n')
            out += "\\n";
        else if (c == '\r')
            out += "\\r";
        else if (c == '\t')
            out += "\\t";
        else if (c < 0x20 || c == 0x7f)
            out += std::string("\\x") + hex[c >> 4] + hex[c & 15];
        else
            out += byte;
    }
    return out;
}

std::string CurrentExceptionText()
{
    const std::exception_ptr current = std::current_exception();
    if (!current)
        return "no exception";
    try {
        std::rethrow_exception(current);
    } catch (const VQException& error) {
        // Before the standard exceptions: its text is ErrMsg, not what().
        return MorvaneError::OneLine(error.ErrMsg());
    } catch (const std::exception& error) {
        // A MorvaneError is one of these; its text is already one line.
        return MorvaneError::OneLine(error.what());
    } catch (const VQException* error) {
        return error ? MorvaneError::OneLine(error->ErrMsg()) : std::string("a null VQException");
    } catch (int code) {
        return "error code " + std::to_string(code);
    } catch (const char* text) {
        return text ? MorvaneError::OneLine(text) : std::string("a null message");
    } catch (const std::string& text) {
        return MorvaneError::OneLine(text);
    } catch (...) {
    }
    return "an unknown exception";
}

} // namespace Vqe
