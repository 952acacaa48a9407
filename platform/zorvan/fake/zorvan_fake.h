// Recording double of libzorvan for the callers' tests: every ZORVAN_* call is logged with its
// arguments in order, answers follow what the test set, and the test fires the callbacks.
// Link zorvan_fake instead of libzorvan, never both.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/zorvan/zorvan.h"

namespace zorvan_fake {

struct Call {
    std::string name;          // "ZORVAN_InputData"
    std::vector<int64_t> args; // integer arguments in order (pointers as their value)
    std::string text;          // path or text argument
    std::vector<uint8_t> data; // bytes passed (InputData, AudioEncode)
};

// Forgets the log, the answers and the callbacks; ports count from 1 again.
void Reset();
std::vector<Call> Calls();
// Names of the calls in order.
std::vector<std::string> Names();
// Calls of one operation.
std::vector<Call> CallsOf(const std::string& name);

// Answers.
void RefuseInputData(int times); // the next n InputData calls answer false
void FailCreatePort(bool fail);  // CreatePort answers false and 0
void FailPlaySound(bool fail);
void FailGetPictureSize(bool fail);
void SetPictureSize(int width, int height); // GetPictureSize answers it (default 704 x 576)
void FailStartAudioCapture(bool fail);
// StartDataRecord answers false with errno `error` (0: success again), for the next `times` calls
// (-1: every call).
void FailStartDataRecord(int error, int times = -1);

// Fires the callbacks the code under test registered; false when none is set.
bool FireDisplay(int port, const FRAME_TYPE& frame, const FRAME_INFO& info);
bool FireDraw(int port, void* dc);
bool FireWrite(int port, const FRAME_TYPE& frame, const _file_time& time);
bool FireCapture(int port, const void* pcm, int length);

} // namespace zorvan_fake
