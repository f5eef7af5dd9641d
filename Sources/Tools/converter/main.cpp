// Morvane is not built yet: until the converter lands, the program says so and ends.
#include <cstdio>

int main()
{
    std::fprintf(stderr, "Morvane: the converter is not built yet.\n");
    return 2;
}
