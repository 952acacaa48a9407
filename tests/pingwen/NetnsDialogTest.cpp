// The LAN search dialog in the client namespace, against a simulated device.
#include "NetnsFixture.h"
#include "SimulatedDevices.h"

#include "corvane/devices/DeviceSearchOnLiveDlg.h"
#include "corvane/widgets/BEXWidgets.h"
#include "corvane/widgets/TreeWidgets.h"

#include <QApplication>
#include <QElapsedTimer>

#include <thread>

namespace pingwen_test {
namespace {

class SearchDialogOnTheNetwork : public NetnsTest
{
};

bool WaitRows(const DeviceSearchOnLiveDlg& dlg, int rows, int timeoutMs)
{
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < timeoutMs) {
        QApplication::processEvents(QEventLoop::AllEvents, 20);
        if (dlg.resultList()->topLevelItemCount() == rows)
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return false;
}

TEST_F(SearchDialogOnTheNetwork, ListsTheDeviceOnceAfterARefreshAndHandsBackItsRecord)
{
    devsim::SearchResponder responder;
    responder.SetDevice(0, Simulated(0x42, "192.0.2.42", "eth0"));
    ASSERT_TRUE(StartResponder(device, responder, "eth0"));
    DeviceSearchOnLiveDlg dlg(nullptr);
    ASSERT_TRUE(WaitRows(dlg, 1, 10000));
    dlg.refreshButton()->click();
    EXPECT_EQ(dlg.resultList()->topLevelItemCount(), 0);
    ASSERT_TRUE(WaitRows(dlg, 1, 10000));
    const unsigned searches = responder.Searches();
    responder.WaitFor([&](const std::vector<devsim::ReceivedDatagram>& r) { return Searches(r) > searches; }, 10000);
    EXPECT_FALSE(WaitRows(dlg, 2, 500));
    dlg.resultList()->setCurrentItem(dlg.resultList()->topLevelItem(0));
    dlg.okButton()->click();
    EXPECT_EQ(dlg.result(), QDialog::Accepted);
    _DEVICE_ONLIVE_INFO_ out;
    ASSERT_TRUE(dlg.GetCurDevInfo(out));
    EXPECT_EQ(out.ip, "192.0.2.42");
    EXPECT_EQ(out.mac, "00:1a:2b:3c:4d:42");
    EXPECT_EQ(out.port, 6036u);
    EXPECT_EQ(out.nodeType, 0x102u);
    EXPECT_EQ(out.softVersion, "3.2.1.beta5");
}

} // namespace
} // namespace pingwen_test
