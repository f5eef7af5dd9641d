// fontconfig keeps caches for the whole process that LeakSanitizer would
// report at exit, and so does D-Bus for the X platform's session link on
// the Xvfb runs; nothing of the dialogs' own is excused.
// Visible, or the sanitizer runtime never finds it in a hidden-visibility build.
extern "C" __attribute__((visibility("default"))) const char* __lsan_default_suppressions()
{
    return "leak:libfontconfig\nleak:libdbus-1\n";
}
