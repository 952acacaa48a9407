// The disk list page against a simulated recorder with a chosen disk reply.
#include "corvane/devconfig/DeviceDiskInfoViewDlg.h"
#include "corvane/devicexml/XmlParse.h"
#include "corvane/widgets/BEXWidgets.h"
#include "corvane/widgets/TreeWidgets.h"
#include "lexora/Lexora.h"
#include "tests/corvane/devconfig/PageFixture.h"
#include "tests/corvane/shell/BoxCloser.h"

using namespace devconfig_test;

namespace {

QString T(const char* id)
{
    return LANGUAGE_SRC_GetResourceString(id);
}

using DiskPageTest = PageTest;

QStringList Row(VistaTreeWidget* list, int i)
{
    QStringList cells;
    for (int c = 0; c < 7; ++c)
        cells << list->topLevelItem(i)->text(c);
    return cells;
}

} // namespace

TEST_F(DiskPageTest, DisksAreListedInReplyOrderWithSizesAndCodeTexts)
{
    m_recorder->Requests().SetDiskReply(
        "<device_disk_info><disk_info type=\"SATA\" totalspace_m=\"1024\" freespace_m=\"500\" status=\"normal\" "
        "property=\"readwrite\" ownedby=\"this\"/><disk_info type=\"USB\" totalspace_m=\"abc\" freespace_m=\"0\" "
        "status=\"Normal\" property=\"x\" ownedby=\"other\"/><disk_info totalspace_m=\"2048\"/></device_disk_info>"
        "\r\n<tail attr=\"unclosed\">bytes after the root");
    DeviceDiskInfoViewDlg page;
    ASSERT_TRUE(Open(page, kRecorder));
    VistaTreeWidget* list = page.diskList();
    ASSERT_EQ(list->topLevelItemCount(), 3);
    EXPECT_EQ(Row(list, 0), (QStringList{"1", "SATA", "1.00", "0.49", T("IDCS_DEVC_NORMAL_USER"),
                                         T("IDCS_DEVC_READ_WRITE"), T("IDCS_DEVC_THIS_DEVICE")}));
    EXPECT_EQ(Row(list, 1), (QStringList{"2", "USB", "0.00", "0.00", "", "", T("IDCS_DEVC_OTHER_DEVICE_TYPE")}));
    EXPECT_EQ(Row(list, 2), (QStringList{"3", XML_DEVICE_INFO::CXmlParse::NODE_NOT_EXIST, "2.00", "0.00", "", "", ""}));
    EXPECT_EQ(list->topLevelItem(0)->textAlignment(2), int(Qt::AlignHCenter | Qt::AlignVCenter));
    EXPECT_EQ(page.okButton()->text(), T("IDCS_DEVC_REFRESH"));

    // Refresh empties the list at once and asks again.
    m_recorder->Requests().SetDiskReply("<device_disk_info><disk_info type=\"eSATA\" totalspace_m=\"512\"/>"
                                        "</device_disk_info>");
    page.slot_Enter();
    EXPECT_EQ(list->topLevelItemCount(), 0);
    ASSERT_TRUE(Until([&] { return list->topLevelItemCount() == 1; }));
    EXPECT_EQ(Row(list, 0)[1], QStringLiteral("eSATA"));
    EXPECT_EQ(Row(list, 0)[2], QStringLiteral("0.50"));
    EXPECT_EQ(Received(*m_recorder, 0x90D).size(), 2u);

    // No disks: an empty list, shown all the same.
    m_recorder->Requests().SetDiskReply("<device_disk_info></device_disk_info>");
    ASSERT_TRUE(Open(page, kRecorder));
    EXPECT_EQ(list->topLevelItemCount(), 0);
}

// A disk request the device refuses, at the first load and at a refresh: the failure text, then
// the page closes and lets its document go.
TEST_F(DiskPageTest, ARefusedRequestShowsItsTextAndClosesThePage)
{
    m_recorder->Requests().SetDiskReply("<device_disk_info><disk_info type=\"SATA\" totalspace_m=\"512\"/>"
                                        "</device_disk_info>");
    DeviceDiskInfoViewDlg page;
    for (bool refresh : {false, true}) {
        SCOPED_TRACE(refresh ? "refresh" : "first load");
        if (refresh) {
            ASSERT_TRUE(Open(page, kRecorder));
            ASSERT_FALSE(page.document().GetRootEment().isNull());
        }
        m_recorder->Requests().Refuse(0x90D, 0x20000033, 1);
        BoxCloser boxes;
        if (refresh)
            page.slot_Enter();
        else
            page.SetExeParam(kRecorder, _tagFunc_Page_Jump_Param());
        ASSERT_TRUE(Until([&] { return !boxes.texts.empty(); }));
        EXPECT_EQ(boxes.texts[0], T("IDCS_DEVC_REQUEST_DISK_FAIL"));
        EXPECT_EQ(page.diskList()->topLevelItemCount(), 0);
        EXPECT_TRUE(page.document().GetRootEment().isNull());
    }
}
