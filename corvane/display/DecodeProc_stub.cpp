// Stand-in until this subsystem is built: does nothing.
#include "corvane/display/DecodeProc.h"

CDecodeProc::CDecodeProc() = default;
CDecodeProc::~CDecodeProc() = default;
bool CDecodeProc::InitialDecode(CDecodeFactoryMethod*) { return true; }
void CDecodeProc::ReleaseDecode() {}
bool CDecodeProc::Start() { return true; }
void CDecodeProc::Stop() {}
