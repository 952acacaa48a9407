/*
 * Turns live views into settings records and passes them in packs to the local configuration
 * manager, and offers some helpers around such views. Save, Keep and Forget build a zeroed view
 * record, wrap it with AddBlock and send it through Update. The remaining functions query views,
 * open the channel group page through a function registered beforehand with SetChannelsOfView, and
 * fit a stored rectangle to the current screens.
 */
#include "corvane/views/SavedViews.h"

#include "corvane/config/CfgItemTabPage.h"
#include "corvane/config/ConfigRecords.h"
#include "corvane/config/LocalConfigManager.h"
#include "corvane/views/FunPageShortcutManager.h"
#include "corvane/views/MonitorViewManager.h"
#include "corvane/views/ViewElement.h"
#include "layer3_abstract/ConfigPack.h"
#include "layer3_abstract/ConfigPackStruct.h"

#include <QByteArray>
#include <QGuiApplication>
#include <QScreen>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <utility>

namespace SavedViews {

namespace {
// Compared with m_viewType when counting and written as pageType by Save, so both uses depend on
// the same number.
const unsigned int kLive = 1;
const int kEmptyPageCells = 4;
const unsigned int kCreateChannelGroup = 0x102057;

ChannelsOfView& channelsOfView()
{
    // A local static is built at first use, so the function can be registered even during static
    // initialisation elsewhere.
    static ChannelsOfView channels;
    return channels;
}
} // namespace

bool IsStored(unsigned int viewID)
{
    CCfgItem_TabPage::CIterator it(viewID);
    return it.HasNext();
}

int CountLiveViews()
{
    CMonitorViewManager* views = CMonitorViewManager::Instance();
    int live = 0;
    void* pos = views->GetHeadPosition();
    while (pos) {
        CViewElement* element = views->GetNext(pos);
        if (element && element->m_viewType == kLive)
            ++live;
    }
    return live;
}

void SetChannelsOfView(ChannelsOfView channels)
{
    channelsOfView() = std::move(channels);
}

void OpenChannelGroupOfView(unsigned int viewID)
{
    CViewElement* element = CMonitorViewManager::Instance()->GetViewContentByID(viewID);
    // An empty std::function throws when called, so it is tested before use.
    if (!element || !channelsOfView())
        return;
    std::list<unsigned int> channels = channelsOfView()(element);
    if (channels.empty())
        return;
    _tagFunc_Page_Jump_Param param;
    FuncPageJump::SetIDList(param, &channels);
    CFunPageShortcutManager::Instance()->ExecuteShortcut(kCreateChannelGroup, 0, param);
}

// The field is zeroed first, which supplies the terminator and leaves no old bytes behind the
// name.
void CopyName(char* field, std::size_t size, const QString& name)
{
    std::memset(field, 0, size);
    if (size == 0)
        return;
    const QByteArray utf8 = name.toUtf8();
    int n = utf8.size();
    // Steps back until the text fits and the first byte left out is not a UTF-8 continuation byte.
    // "Büro Süd" takes 10 bytes; in a field of 9, the cut at 8 would split the second "ü", so 7
    // bytes, "Büro S", are copied.
    while (n > static_cast<int>(size) - 1 ||
           (n > 0 && n < utf8.size() && (static_cast<unsigned char>(utf8[n]) & 0xC0) == 0x80))
        --n;
    std::memcpy(field, utf8.constData(), static_cast<std::size_t>(n));
}

// The record is handed over as raw bytes, so it must be a flat struct of exactly size bytes.
void AddBlock(CConfigPack& pack, unsigned int itemID, int op, const void* record, std::size_t size)
{
    CONFIGPACK_STRUCT::_ncfg_item_head head{};
    head.itemID = itemID;
    head.recordCount = 1;
    head.operatorType = static_cast<uint16_t>(op);
    head.recordSize = size;
    head.dataLength = size;
    head.destination = 0;
    pack.SetConfigBlockByItem(head, static_cast<const char*>(record), static_cast<int>(size));
}

namespace {

_tagView_Item_Info viewRecord(unsigned int viewID, unsigned int type, const QString& name, int displayState)
{
    _tagView_Item_Info view;
    // Fields not set below reach the settings store as zero.
    std::memset(&view, 0, sizeof view);
    view.viewID = viewID;
    view.pageType = type;
    CopyName(view.name, sizeof view.name, name);
    view.displayState = displayState;
    view.viewMode = CViewElement::MODE_TAB;
    return view;
}

} // namespace

void Save(unsigned int viewID, const QString& name, int displayState)
{
    const _tagView_Item_Info view = viewRecord(viewID, kLive, name, displayState);
    _tagPreview_Page_Info page;
    std::memset(&page, 0, sizeof page);
    page.viewID = viewID;
    page.cellCount = kEmptyPageCells;
    CConfigPack pack;
    AddBlock(pack, CONFIGPACK_DATA_ITEM_ID::ITEM_VIEW_ITEM, CONFIGPACK_STRUCT::OPERATOR_ADD, &view, sizeof view);
    AddBlock(pack, CONFIGPACK_DATA_ITEM_ID::ITEM_PREVIEW_PAGE, CONFIGPACK_STRUCT::OPERATOR_MODIFY, &page, sizeof page);
    CLocalConfigManager::Instance()->Update(&pack);
}

// Unlike Save, the pack holds no preview page record, so it does not bring an empty page with it.
void Keep(unsigned int viewID, unsigned int type, const QString& name, int displayState)
{
    const _tagView_Item_Info view = viewRecord(viewID, type, name, displayState);
    CConfigPack pack;
    AddBlock(pack, CONFIGPACK_DATA_ITEM_ID::ITEM_VIEW_ITEM, CONFIGPACK_STRUCT::OPERATOR_ADD, &view, sizeof view);
    CLocalConfigManager::Instance()->Update(&pack);
}

void Forget(unsigned int viewID)
{
    _tagView_Item_Info view;
    std::memset(&view, 0, sizeof view);
    view.viewID = viewID;
    CConfigPack pack;
    AddBlock(pack, CONFIGPACK_DATA_ITEM_ID::ITEM_VIEW_ITEM, CONFIGPACK_STRUCT::OPERATOR_DELETE, &view, sizeof view);
    CLocalConfigManager::Instance()->Update(&pack);
}

QRect FitToScreens(int left, int top, int right, int bottom)
{
    // Computed in 64 bits because extreme stored corners could overflow int. Corners are
    // inclusive: 100 to 739 is 640 wide.
    const int64_t width = int64_t(right) - left + 1;
    const int64_t height = int64_t(bottom) - top + 1;
    if (width <= 0 || height <= 0)
        return QRect(left, top, 0, 0);
    const QPoint centre(static_cast<int>((int64_t(left) + right) / 2), static_cast<int>((int64_t(top) + bottom) / 2));
    // The centre may lie on no screen, for instance after a monitor was unplugged; the primary
    // screen then takes over.
    QScreen* screen = QGuiApplication::screenAt(centre);
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    if (!screen)
        return QRect(0, 0, 0, 0);
    const QRect area = screen->availableGeometry();
    const int w = static_cast<int>(std::min<int64_t>(width, area.width()));
    const int h = static_cast<int>(std::min<int64_t>(height, area.height()));
    // The inner min pulls the rectangle back from the far edge, the outer max from the near one.
    // On an area from 0 with width 1920, a width of 800 stored at left 1500 moves to 1120, and a
    // left of -300 moves to 0.
    const int x = std::max(area.left(), std::min(left, area.left() + area.width() - w));
    const int y = std::max(area.top(), std::min(top, area.top() + area.height() - h));
    return QRect(x, y, w, h);
}

} // namespace SavedViews
