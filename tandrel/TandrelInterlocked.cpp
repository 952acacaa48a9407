// libtandrel's own build of Interlocked, compiled with the export of the class.
#include "layer3_abstract/Interlocked.cpp"
