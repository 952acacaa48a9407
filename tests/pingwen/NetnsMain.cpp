// The multicast tests: the process enters its own network namespace before any thread starts.
//   pingwen_netns_tests --netns-probe   prints whether the tests can run here, and why not.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>

#include "NetnsFixture.h"

#ifdef KORVEL_NETNS_DIALOG
#include <QApplication>

#include "lexora/Lexora.h"
#endif

int main(int argc, char** argv)
{
    pingwen_test::g_namespaceError = pingwen_test::EnterClientNamespace();
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--netns-probe") == 0) {
            if (pingwen_test::g_namespaceError.empty())
                std::printf("device-search namespace tests: run (private network namespaces available)\n");
            else
                std::printf("device-search namespace tests: skipped (%s)\n", pingwen_test::g_namespaceError.c_str());
            return 0;
        }
    }
    if (pingwen_test::g_namespaceError.empty())
        pingwen_test::RunProgram({"ip", "link", "set", "lo", "up"});
#ifdef KORVEL_NETNS_DIALOG
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // The dialog's language file of texts that are their keys.
    LANGUAGE_SRC_Initial(KORVEL_KEY_LANGUAGE_DIR, 0x409);
#endif
    ::testing::InitGoogleTest(&argc, argv);
    const int result = RUN_ALL_TESTS();
#ifdef KORVEL_NETNS_DIALOG
    LANGUAGE_SRC_Quit();
#endif
    return result;
}
