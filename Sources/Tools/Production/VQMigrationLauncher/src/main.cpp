// VQImLA is not built yet: until the import launcher lands, the program says so and ends.
#include <cstdio>

int main()
{
    std::fprintf(stderr, "VQImLA: the import launcher is not built yet.\n");
    return 2;
}
