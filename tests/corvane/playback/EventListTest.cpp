// The record event list: documents of no, three and unordered elements, local times on both
// change days, and the look of its cells.
#include <gtest/gtest.h>

#include <array>
#include <cstdlib>

#include "corvane/playback/PBRecordEventList.h"
#include "corvane/widgets/TreeWidgets.h"
#include "lexora/Lexora.h"
#include "platform/markup/MarkupSTL.h"

namespace {

// Each array holds type, start and end in that order, with the times in seconds since 1970. The
// node ID is fixed at 1234.
std::string Document(const std::vector<std::array<unsigned long long, 3>>& elements)
{
    std::string xml = "<EventItem><ItemCount>" + std::to_string(elements.size()) + "</ItemCount>";
    for (const auto& e : elements)
        xml += "<Element><NodeID>1234</NodeID><Type>" + std::to_string(e[0]) + "</Type><StartTime>"
               + std::to_string(e[1]) + "</StartTime><EndTime>" + std::to_string(e[2]) + "</EndTime></Element>";
    return xml + "</EventItem>";
}

std::vector<std::string> Row(QTreeWidgetItem* item)
{
    std::vector<std::string> out;
    for (int i = 0; i < 5; ++i)
        out.push_back(item->text(i).toStdString());
    return out;
}

class EventListTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The expected texts are local times, so the zone is fixed here instead of taken from the
        // machine. tzset makes the C library read the changed variable.
        setenv("TZ", "Europe/Berlin", 1);
        tzset();
    }
    void Load(const std::string& xml)
    {
        CMarkupSTL doc;
        ASSERT_TRUE(doc.SetDoc(xml));
        // The second argument is kept as the source of each event read from the document.
        list.AppendDocument(doc, 0xC02);
        list.ShowEventList();
    }
    PBRecordEventList list;
};

} // namespace

TEST_F(EventListTest, RowsInDocumentOrderWithLocalTimes)
{
    // 2024-03-31 01:30 CET, 03:30 CEST; 2024-10-27 02:30 twice, then 01:00.
    Load(Document({{0x1, 1711845000, 1711848600}, {0x8, 1729989000, 1729992600}, {0x4, 1729983600, 1729987200}}));
    ASSERT_EQ(list.view()->topLevelItemCount(), 3);
    // Fetched from the language resources like the list's own text, so the test doesn't depend on
    // the language in use.
    const std::string unknown = LANGUAGE_SRC_GetResourceString("IDCS_UNKNOWN").toStdString();
    EXPECT_EQ(Row(list.view()->topLevelItem(0)),
              (std::vector<std::string>{"1", "2024/03/31 01:30:00", "2024/03/31 03:30:00", unknown, unknown}));
    EXPECT_EQ(Row(list.view()->topLevelItem(1)),
              (std::vector<std::string>{"2", "2024/10/27 02:30:00", "2024/10/27 02:30:00", unknown, unknown}));
    EXPECT_EQ(Row(list.view()->topLevelItem(2)),
              (std::vector<std::string>{"3", "2024/10/27 01:00:00", "2024/10/27 02:00:00", unknown, unknown}));
    ASSERT_EQ(list.events().size(), 3);
    EXPECT_EQ(list.events()[1].type, 0x8u);
    EXPECT_EQ(list.events()[1].nodeID, 1234u);
    EXPECT_EQ(list.events()[1].source, 0xC02u);
    QTreeWidgetItem* cell = list.view()->topLevelItem(0);
    // A tree item keeps colour, alignment and font per column, so all five have to be checked.
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(cell->foreground(i).color(), QColor(255, 0, 0));
        EXPECT_EQ(cell->textAlignment(i), int(Qt::AlignCenter));
        EXPECT_EQ(cell->font(i).pointSize(), 10);
        EXPECT_EQ(cell->font(i).family(), QString::fromUtf8("微软雅黑"));
    }
    EXPECT_EQ(list.width(), 722);
    EXPECT_EQ(list.view()->columnWidth(1), 180);
}

TEST_F(EventListTest, EmptyDocumentsAndSearchesGiveEmptyLists)
{
    Load(Document({}));
    EXPECT_EQ(list.view()->topLevelItemCount(), 0);
    // Elements under a root other than EventItem are ignored.
    Load("<Other><Element><Type>1</Type></Element></Other>");
    EXPECT_EQ(list.view()->topLevelItemCount(), 0);
    // Fills the list first, so that the next step proves the old row and its event are removed.
    Load(Document({{1, 100, 200}}));
    ASSERT_EQ(list.view()->topLevelItemCount(), 1);
    list.UpdateEventList(0);
    EXPECT_EQ(list.view()->topLevelItemCount(), 0);
    EXPECT_TRUE(list.events().isEmpty());
    list.UpdateEventList(4242); // no such search
    EXPECT_EQ(list.view()->topLevelItemCount(), 0);
    const QStringList headers = {LANGUAGE_SRC_GetResourceString("IDCS_SERIAL_NUMBER"),
                                 LANGUAGE_SRC_GetResourceString("IDCS_DATA_SOURCE")};
    // The headers must survive all the clearing above.
    EXPECT_EQ(list.view()->headerItem()->text(0), headers[0]);
    EXPECT_EQ(list.view()->headerItem()->text(4), headers[1]);
}
