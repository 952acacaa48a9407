#include "corvane/shell/ShellMain.h"

// The application shell does the rest.
int main(int argc, char* argv[])
{
    return ShellMain(argc, argv);
}
