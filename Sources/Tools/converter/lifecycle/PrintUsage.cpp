// The usage text on standard output. The key wait of a console window that
// closes when the program ends exists only where such windows do: on Linux
// the text stays in the terminal, and a wait would hang a script or a pipe
// that started the program without arguments.
#include "driver/Morvane.h"

#include <cstdio>
#include <string>

#ifdef _WIN32
#include <conio.h>
#include <io.h>
#endif

void Morvane::PrintUsage(bool wait, const char* program)
{
    const std::string text = UsageText(program);
    std::fputs(text.c_str(), stdout);
    std::fflush(stdout);
#ifdef _WIN32
    if (!wait || !_isatty(_fileno(stdin)))
        return;
    std::fputs("\nPress any key to continue...", stdout);
    std::fflush(stdout);
    _getch();
    std::fputs("\n", stdout);
    std::fflush(stdout);
#else
    (void)wait;
#endif
}
