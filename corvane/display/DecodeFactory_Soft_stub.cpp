// Stand-in until audio decoding is built: creates nothing.
#include "corvane/display/DecodeFactory_Soft.h"

CDecodeFactory_Soft::CDecodeFactory_Soft() = default;
CDecodeFactory_Soft::~CDecodeFactory_Soft() = default;
