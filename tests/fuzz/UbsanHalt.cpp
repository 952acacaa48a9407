// Undefined behaviour ends a fuzz run with its stack, like a crash, whatever the environment sets:
// the checks themselves stay recoverable, so that the edges counted are those of the plain build.
extern "C" const char* __ubsan_default_options()
{
    return "halt_on_error=1:print_stacktrace=1";
}
