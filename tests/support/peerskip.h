#pragma once
// Lets a test program that needs an outside peer (libpurple's ICQ plug-in) tell CTest that it
// could not run, instead of passing: a test function that finds its peer missing skips through
// MERVOK_SKIP_PEER, and the program then ends with kPeerMissingExitCode when nothing failed,
// which CTest counts as "Not Run" (SKIP_RETURN_CODE, set by mervok_add_qtest's PEER option).

#include <QTest>

namespace mervok::testing {

inline constexpr int kPeerMissingExitCode = 77;

inline bool &peerMissing()
{
    static bool missing = false;
    return missing;
}

} // namespace mervok::testing

#define MERVOK_SKIP_PEER(reason)                                                                                       \
    do {                                                                                                               \
        mervok::testing::peerMissing() = true;                                                                         \
        QSKIP(reason);                                                                                                 \
    } while (false)

// QTEST_GUILESS_MAIN, with the exit code above when a peer was missing and no test failed.
#define MERVOK_QTEST_GUILESS_MAIN_WITH_PEER(TestObject)                                                               \
    int main(int argc, char *argv[])                                                                                   \
    {                                                                                                                  \
        QCoreApplication app(argc, argv);                                                                              \
        app.setAttribute(Qt::AA_Use96Dpi, true);                                                                       \
        TestObject tc;                                                                                                 \
        QTEST_SET_MAIN_SOURCE_PATH                                                                                     \
        const int failed = QTest::qExec(&tc, argc, argv);                                                              \
        return failed == 0 && mervok::testing::peerMissing() ? mervok::testing::kPeerMissingExitCode : failed;       \
    }
