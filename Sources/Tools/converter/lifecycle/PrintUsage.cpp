// The usage text, and the key wait that keeps it on a console window that
// closes when the program ends.
#include "driver/Morvane.h"

#include <cstdio>
#include <termios.h>
#include <unistd.h>

void Morvane::PrintUsage(bool wait)
{
    std::fputs(UsageText(), stdout);
    if (!wait) {
        std::fflush(stdout);
        return;
    }
    std::fputs("\nPress any key to continue...", stdout);
    std::fflush(stdout);
    // Not a terminal: the calls fail and change nothing; one character (or
    // the end of the input) still ends the wait.
    termios saved{};
    const bool terminal = tcgetattr(STDIN_FILENO, &saved) == 0;
    if (terminal) {
        termios raw = saved;
        raw.c_lflag &= ~static_cast<tcflag_t>(ICANON | ECHO);
        tcsetattr(STDIN_FILENO, TCSANOW, &raw);
    }
    std::getchar();
    if (terminal)
        tcsetattr(STDIN_FILENO, TCSANOW, &saved);
    std::fputs("\n", stdout);
    std::fflush(stdout);
}
