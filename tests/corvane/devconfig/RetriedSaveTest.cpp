// A save the controller refuses and its retry: the retry sends what a first try of the same input
// sends, also when the operator edits between the two.
#include <QComboBox>
#include <QTest>

#include <functional>
#include <string>
#include <vector>

#include "corvane/devconfig/DeviceBaseConfigDlg.h"
#include "corvane/widgets/BEXWidgets.h"
#include "lexora/Lexora.h"
#include "tests/corvane/devconfig/PageFixture.h"
#include "tests/corvane/shell/BoxCloser.h"

using namespace devconfig_test;

namespace {

// Another choice than the current one.
void ChooseAnother(QComboBox* box)
{
    box->setCurrentIndex((box->currentIndex() + 1) % box->count());
}

class RetriedSave : public PageTest
{
protected:
    // Clicks Save, every question answered Yes; the text handed to the controller.
    std::string Save(DeviceBaseDlg& page)
    {
        const size_t before = Recording()->saved.size();
        BoxCloser boxes({1});
        QTest::mouseClick(page.okButton(), Qt::LeftButton);
        EXPECT_EQ(Recording()->saved.size(), before + 1) << "a save was sent";
        if (Recording()->refuseSaves) {
            const QString shown = boxes.texts.empty() ? QString() : boxes.texts.back();
            EXPECT_EQ(shown, LANGUAGE_SRC_GetResourceString("IDCS_DEVC_SAVE_DATA_FAIL"));
        }
        return Recording()->saved.back();
    }
};

} // namespace

TEST_F(RetriedSave, TheRetrySendsWhatAFirstTryOfTheSameInputSends)
{
    DeviceBaseConfigDlg basic;
    struct Row {
        const char* name;
        std::function<void()> edit;     // before the first try
        std::function<void()> between;  // after the refused try, before the retry; none when empty
    };
    const std::vector<Row> rows = {
        {"basic: name, ID and checks", [&] {
             basic.nameEdit()->setText(QStringLiteral("Hall"));
             basic.idEdit()->setText(QStringLiteral("7"));
             basic.recycleCheck()->setChecked(!basic.recycleCheck()->isChecked());
         }, nullptr},
        {"basic: another video format", [&] { ChooseAnother(basic.videoFormatBox()); }, nullptr},
        {"basic: the reply's format, then another one before the retry",
         [&] { basic.nameEdit()->setText(QStringLiteral("Gate")); }, [&] { ChooseAnother(basic.videoFormatBox()); }},
    };
    basic.show();
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        Recording()->refuseSaves = true;
        // What a first try of the final input sends.
        ASSERT_TRUE(Open(basic, kRecorder));
        row.edit();
        if (row.between)
            row.between();
        const std::string reference = Save(basic);

        ASSERT_TRUE(Open(basic, kRecorder));
        row.edit();
        const std::string first = Save(basic);
        if (row.between)
            row.between();
        else
            EXPECT_EQ(first, reference);
        Recording()->refuseSaves = false;
        const size_t received = Received(*m_recorder, 0x904).size();
        EXPECT_EQ(Save(basic), reference);
        ASSERT_TRUE(Until([&] { return Received(*m_recorder, 0x904).size() == received + 1; }));
        // The saved page lets its document go.
        ASSERT_TRUE(Until([&] { return basic.document().GetRootEment().isNull(); }));
    }
}
