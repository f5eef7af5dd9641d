// fontconfig keeps caches for the whole process that LeakSanitizer would
// report at exit (the test application lives to the end, so its fonts do);
// nothing of the option store's or the groups' own is excused.
// Visible, or the sanitizer runtime never finds it in a hidden-visibility build.
extern "C" __attribute__((visibility("default"))) const char* __lsan_default_suppressions()
{
    return "leak:libfontconfig\n";
}
