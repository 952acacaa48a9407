// The warning box of the import results.
#include <QApplication>
#include <QLabel>
#include <QTimer>

#include <gtest/gtest.h>

#include "corvane/config/ExImportDataManager.h"
#include "corvane/widgets/Zanth_MessageBox.h"
#include "lexora/Lexora.h"

namespace {

// Shows the box of code and returns its text, or "none" when no box came up.
QString BoxText(int code)
{
    QString text = QStringLiteral("none");
    QTimer timer;
    timer.setInterval(10);
    // The lambda runs on the event loop that spins while the box is open, as ShowResultMessage
    // does not return before the box is closed. The timer repeats, so a tick that comes before the
    // box is up returns and a later one finds it.
    QObject::connect(&timer, &QTimer::timeout, [&text]() {
        auto* box = qobject_cast<Zanth_MessageBox*>(QApplication::activeModalWidget());
        if (!box)
            return;
        text = box->textLabel()->text();
        // Read the text first, then reject: this ends the box's modal loop and lets
        // ShowResultMessage return.
        box->reject();
    });
    timer.start();
    CExImportDataManager::ShowResultMessage(code);
    return text;
}

} // namespace

TEST(ConfigResultMessage, BoxesShowTheirOwnTexts)
{
    const std::pair<int, const char*> boxes[] = {{256, "IDCS_CHOOSE_IMPORT_FILE_PATH"},
                                                 {259, "IDCS_CHOOSE_IMPORT_FILE"},
                                                 {268, "IDCS_FILE_ILLEGALITY"},
                                                 {279, "IDCS_IMPORT_SYSTEM_DB_FAIL"}};
    for (const auto& b : boxes)
        EXPECT_EQ(BoxText(b.first), LANGUAGE_SRC_GetResourceString(b.second)) << b.first;
    // With no box the lambda has nothing to read, so the initial "none" comes back.
    for (int none : {273, 274, -1})
        EXPECT_EQ(BoxText(none), "none") << none;
}
