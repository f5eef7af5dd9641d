// MorvaneWzd is not built yet: until the migration wizard lands, the program says so and ends.
#include <cstdio>

int main()
{
    std::fprintf(stderr, "MorvaneWzd: the migration wizard is not built yet.\n");
    return 2;
}
