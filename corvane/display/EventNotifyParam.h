// The event record that the display, the views and the pages hand to their observers.
#pragma once

namespace MV_INTERACTION_DEF {
// Six words by value: word 0 the event code (compare its low 32 bits), words 1 to 5 the
// parameters of that code. View events carry the view ID in word 2.
struct event_notify_param
{
    unsigned long long words[6] = {0, 0, 0, 0, 0, 0};
};
} // namespace MV_INTERACTION_DEF
