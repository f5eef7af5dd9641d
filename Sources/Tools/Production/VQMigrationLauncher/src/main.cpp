// VQImLA, the import launcher: runs the generated import script against the
// target DBMS after a conversion.
#include "entry/LauncherMain.h"

int main(int argc, char** argv)
{
    return Vqa::LauncherMain(argc, argv);
}
