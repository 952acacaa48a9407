/*
 * Helper functions that turn keys, nodes and right bits into display texts and build tree rows for
 * the account pages. Captions go through Text, so the tables and callers hold only resource keys.
 * The name helpers read into a local buffer and decode it as UTF-8.
 */
#include "corvane/users/UserRightTexts.h"

#include <QTreeWidgetItem>

#include "corvane/widgets/Zanth_MessageBox.h"
#include "layer3_abstract/RightTypeDef.h"
#include "layer3_abstract/TypeCheck.h"
#include "lexora/Lexora.h"
#include "platform/ospry/Ospry.h"
#include "tandrel/LocalNode.h"

namespace USER_RIGHT {

// The order matters: SYSTEM_ROWS_OF_ALL covers the first two rows, so a row inserted above them
// changes what every account is offered.
const RightWord SYSTEM_RIGHT_ROWS[8] = {
    {RIGHT_TYPE_DEF::SYSTEM_RIGHT_BROADCAST, "IDCS_BROADCAST"},
    {RIGHT_TYPE_DEF::SYSTEM_RIGHT_LOG, "IDCS_LOCAL_LOG_SEARCH_AND_EXPORT"},
    {RIGHT_TYPE_DEF::SYSTEM_RIGHT_DEVICE_MANAGE, "IDCS_DEVICE_MANAGER"},
    {RIGHT_TYPE_DEF::SYSTEM_RIGHT_SCHEDULE_MANAGE, "IDCS_SCHEDULE_MANAGER"},
    {RIGHT_TYPE_DEF::SYSTEM_RIGHT_MONITOR_SPOT_MANAGE, "IDCS_MP_MANAGER"},
    {RIGHT_TYPE_DEF::SYSTEM_RIGHT_VIRTUAL_MATRIX, "IDCS_VIRTUAL_MATRIX_EDITOR"},
    {RIGHT_TYPE_DEF::SYSTEM_RIGHT_CONFIG, "IDCS_BASIC_CONFIG"},
    {RIGHT_TYPE_DEF::SYSTEM_RIGHT_ALARM_MANAGE, "IDCS_ALARM_MANAGER"},
};

QString Text(const char* key)
{
    return LANGUAGE_SRC_GetResourceString(key);
}

QString NodeFullName(const CLocalNode* node)
{
    char buffer[128] = {};
    // A null node leaves the zeroed buffer untouched and gives an empty string.
    if (node)
        node->GetNodeFullName(buffer, sizeof(buffer));
    return QString::fromUtf8(buffer);
}

QString AccountName(const CUserNode* user)
{
    char buffer[128] = {};
    if (user)
        user->GetAccountName(buffer, sizeof(buffer));
    return QString::fromUtf8(buffer);
}

// With the bits of rows 0 and 2 set, the result is "first; third". Bits outside the first count
// rows are ignored.
QString RightWords(unsigned long long mask, const RightWord* words, int count)
{
    QString text;
    for (int i = 0; i < count; ++i) {
        if (mask & words[i].bit)
            text += Text(words[i].key) + QStringLiteral("; ");
    }
    // Drops the last "; "; on an empty text chop does nothing.
    text.chop(2);
    return text;
}

QString DeviceTypeWord(unsigned int nodeType, bool withHB7000)
{
    typedef CTypeCheck::CPUTypeCheck Kind;
    // Types that fail this test are turned away before any kind is compared.
    if (!CTypeCheck::IsPU_s(nodeType))
        return QString();
    if (nodeType == Kind::GetZRDVRTypeValue())
        return Text("IDCS_BEX_DVR");
    if (nodeType == Kind::GetZRIPCTypeValue())
        return Text("IDCS_BEX_IPC");
    if (nodeType == Kind::GetHiKVisionDVRTypeValue())
        return Text("IDCS_HIKVISION_DVR");
    // With the flag off, this kind falls through to the empty result like an unknown one.
    if (withHB7000 && nodeType == Kind::GetHB7000DVRTypeValue())
        return Text("IDCS_HB7000_DVR");
    return QString();
}

void CentreRow(QTreeWidgetItem* item, int columns)
{
    for (int c = 0; c < columns; ++c)
        item->setTextAlignment(c, Qt::AlignHCenter | Qt::AlignVCenter);
}

// Builds two branches under root, five rows without the camera configuration and six with it. Each
// item is created with its parent, which appends it there and owns it, so creation order is
// display order.
void AddMonitorPointRows(QTreeWidgetItem* root, bool withConfig, Qt::CheckState state)
{
    auto row = [state](QTreeWidgetItem* parent, const char* key, unsigned long long bit) {
        auto* item = new QTreeWidgetItem(parent, {Text(key)});
        // Stored as a 64-bit value in column 0, so a reader has to take it back with
        // toULongLong().
        item->setData(0, Qt::UserRole, bit);
        item->setCheckState(0, state);
        return item;
    };
    QTreeWidgetItem* live = row(root, "IDCS_LIVE_PREVIEW", RIGHT_TYPE_DEF::MONITOR_SPOT_RIGHT_LIVE);
    row(live, "IDCS_RECORD", RIGHT_TYPE_DEF::MONITOR_SPOT_RIGHT_RECORD);
    row(live, "IDCS_PTZ_CTRL", RIGHT_TYPE_DEF::MONITOR_SPOT_RIGHT_PTZ);
    if (withConfig)
        row(live, "IDCS_CAMERA_CONFIG", RIGHT_TYPE_DEF::MONITOR_SPOT_RIGHT_CONFIG);
    QTreeWidgetItem* playback = row(root, "IDCS_PLAYBACK", RIGHT_TYPE_DEF::MONITOR_SPOT_RIGHT_PLAYBACK);
    row(playback, "IDCS_BACKUP", RIGHT_TYPE_DEF::MONITOR_SPOT_RIGHT_BACKUP);
}

void ErrorBox(const char* key, QWidget* parent)
{
    Zanth_MessageBox::Error(Text(key), parent);
}

} // namespace USER_RIGHT
