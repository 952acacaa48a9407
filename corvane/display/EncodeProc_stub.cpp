// Stand-in until this subsystem is built: does nothing.
#include "corvane/display/EncodeProc.h"

CEncodeProc::CEncodeProc() = default;
CEncodeProc::~CEncodeProc() = default;
bool CEncodeProc::InitialEncode() { return true; }
void CEncodeProc::ReleaseEncode() {}
