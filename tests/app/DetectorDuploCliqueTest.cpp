// The double-click rule on an injected monotonic clock.
#include "DetectorDuploClique.h"

#include <gtest/gtest.h>

namespace {

TEST(DetectorDuploClique, ParesDentroDoLimiteEMovimentoReiniciam)
{
    using namespace std::chrono;
    steady_clock::time_point agora{};
    DetectorDuploClique d(0.25, [&] { return agora; });

    EXPECT_FALSE(d.pressionar());
    agora += milliseconds(200);
    EXPECT_TRUE(d.pressionar());           // second press within 0.25 s

    agora += milliseconds(10);
    EXPECT_FALSE(d.pressionar());
    agora += milliseconds(400);
    EXPECT_FALSE(d.pressionar());          // too slow: still consumed as the second press
    agora += milliseconds(10);
    EXPECT_FALSE(d.pressionar());          // so this one starts a new pair

    agora += milliseconds(50);
    d.mover();                             // motion restarts the pairing
    EXPECT_FALSE(d.pressionar());
    agora += milliseconds(50);
    EXPECT_TRUE(d.pressionar());
}

TEST(DetectorDuploClique, RelogioPadraoEMonotonico)
{
    DetectorDuploClique d;
    EXPECT_FALSE(d.pressionar());
    EXPECT_TRUE(d.pressionar());           // two presses at once
}

} // namespace
