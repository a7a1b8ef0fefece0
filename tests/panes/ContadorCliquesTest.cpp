// The styles' double-click rule on an injected monotonic clock.
#include "RelogioCliques.h"

#include <gtest/gtest.h>

namespace {

TEST(ContadorCliques, ParesDentroDoLimiteEMovimentoReiniciam)
{
    double agora = 100.0;
    RelogioCliques::definir([&] { return agora; });
    ContadorCliques d;

    EXPECT_NE(d.pressionar(), 1);
    agora += 0.200;
    EXPECT_EQ(d.pressionar(), 1);          // second press within 0.25 s

    agora += 0.010;
    EXPECT_NE(d.pressionar(), 1);
    agora += 0.400;
    EXPECT_NE(d.pressionar(), 1);          // too slow: still consumed as the second press
    agora += 0.010;
    EXPECT_NE(d.pressionar(), 1);          // so this one starts a new pair

    agora += 0.050;
    d.mover();                             // motion restarts the pairing
    EXPECT_NE(d.pressionar(), 1);
    agora += 0.050;
    EXPECT_EQ(d.pressionar(), 1);
    RelogioCliques::definir({});
}

TEST(ContadorCliques, RelogioPadraoEMonotonico)
{
    RelogioCliques::definir({});
    ContadorCliques d;
    EXPECT_NE(d.pressionar(), 1);
    EXPECT_EQ(d.pressionar(), 1);          // two presses at once
}

} // namespace
