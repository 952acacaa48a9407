// Device documents served by the page tests, shared by a page's own tests and the tables that
// run over several pages.
#pragma once

#include <string>

namespace devconfig_test {

// Receivers 2, 5 and 9 (amy, bob, cyd, listed in that order); `receivers` is the attribute text.
std::string EmailDocument(const std::string& receivers = "max_count=\"4\" noname=\"no\"", bool withUser = true);
// Rights: 1 "playback" per channel, 2 "logview", 7 an unknown key per channel with a default for
// administrators only. Users: 0 "admin" (administrator), 3 "guest" (normal, no password sent).
std::string UsersDocument(int channels, int maxUsers,
                          const std::string& guestRights = "<item id=\"1\" chmask=\"0\">no</item>");

} // namespace devconfig_test
