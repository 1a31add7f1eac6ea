// Posted messages through the Qt event loop.
#include <QCoreApplication>

#include "gridlib/QtEventLoop.h"
#include "tests/gridlib/GridFixture.h"

namespace gridlib::test {
namespace {

using QtEventLoopTest = GridTest;

TEST_F(QtEventLoopTest, APostedMessageArrivesOnlyWhenTheEventLoopRuns) {
    SSUseQtEventLoop();
    Recorder rec(w);
    constexpr UINT kRedrawOn = WM_USER + 0xC02;
    ASSERT_TRUE(SSPostMessage(w, kRedrawOn, 0, 0));
    ASSERT_TRUE(SSPostMessage(w, kRedrawOn, 1, 0));
    SSSendMessage(w, kRedrawOn, 2, 0);
    ASSERT_EQ(rec.log.size(), 1u);  // the sent one only
    QCoreApplication::processEvents();
    ASSERT_EQ(rec.log.size(), 3u);
    EXPECT_EQ(rec.log[1].wParam, 0u);
    EXPECT_EQ(rec.log[2].wParam, 1u);
    // And again after the first round.
    SSPostMessage(w, kRedrawOn, 3, 0);
    EXPECT_EQ(rec.log.size(), 3u);
    QCoreApplication::processEvents();
    EXPECT_EQ(rec.log.size(), 4u);
    SSSetPostedMessageHook(nullptr);
}

}  // namespace
}  // namespace gridlib::test
