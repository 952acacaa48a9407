/*
 * Keeps the saved views in a map from view ID to heap objects that the map owns, as plain views or
 * views with display cells. Load, CreateDefaultPage and added pack records all put views in
 * through Insert, which settles duplicate IDs; Save writes them back as numbered sections. Keep
 * and Restore work on deep copies, so a snapshot and the live table share no object. CIterator
 * finds the item by its number, 258, and hands out the table's own pointers, which are valid only
 * until a view is deleted or restored over.
 */
#include "corvane/config/CfgItemTabPage.h"

#include <QSettings>

#include <algorithm>
#include <cstring>

#include "corvane/config/CfgItemSimple.h"
#include "corvane/config/ConfigRecords.h"
#include "corvane/config/LocalConfigManager.h"
#include "layer3_abstract/DebugLog.h"
#include "lexora/Lexora.h"
#include "platform/carrow/Carrow.h"

using namespace ConfigItemUtil;

namespace {

// Compares in 64 bits before narrowing to int: -3 becomes 0, 200 becomes 128.
int ClampCells(int64_t n)
{
    return static_cast<int>(std::max<int64_t>(0, std::min<int64_t>(n, CCfgItem_TabPage::CPreviewPageInfo::MAX_CELLS)));
}
} // namespace

// Right and bottom lie one short of left and top, which makes an empty rectangle, as in Qt's null
// QRect.
CCfgItem_TabPage::CItemInfo::CItemInfo()
    : m_viewID(0), m_pageType(0), m_monitorIndex(-1), m_displayState(0), m_viewMode(0), m_left(0), m_top(0),
      m_right(-1), m_bottom(-1)
{
}

CCfgItem_TabPage::CItemInfo::~CItemInfo() {}

// A plain view has no cells: this and the three queries below answer false and leave their output
// arguments untouched.
bool CCfgItem_TabPage::CItemInfo::IsSolutionDWell()
{
    return false;
}

bool CCfgItem_TabPage::CItemInfo::GetSolutionDWellID(unsigned int&)
{
    return false;
}

bool CCfgItem_TabPage::CItemInfo::GetDivideInfo(int&) const
{
    return false;
}

bool CCfgItem_TabPage::CItemInfo::GetItemInfo(int, unsigned int&, int&) const
{
    return false;
}

CCfgItem_TabPage::CPreviewPageInfo::CPreviewPageInfo() : m_dwellFlag(0), m_dwellSchemeID(0), m_divideCount(1) {}

bool CCfgItem_TabPage::CPreviewPageInfo::IsSolutionDWell()
{
    return m_dwellFlag != 0;
}

// True tells that this kind of view carries such an ID, not that it is in use; IsSolutionDWell
// answers that.
bool CCfgItem_TabPage::CPreviewPageInfo::GetSolutionDWellID(unsigned int& id)
{
    id = m_dwellSchemeID;
    return true;
}

bool CCfgItem_TabPage::CPreviewPageInfo::GetDivideInfo(int& count) const
{
    count = m_divideCount;
    return true;
}

// A cell without an entry is no error: it gives node 0 and state 0, still with true. The cell
// number is not checked against m_divideCount.
bool CCfgItem_TabPage::CPreviewPageInfo::GetItemInfo(int cell, unsigned int& nodeID, int& state) const
{
    auto found = m_cells.find(cell);
    nodeID = found == m_cells.end() ? 0 : found->second.first;
    state = found == m_cells.end() ? 0 : found->second.second;
    return true;
}

// Decides which class Load and UpdateData build and whether Save writes the cell keys. Type 3 is
// not among them, though CreateDefaultPage gives its type 3 view an object with cells.
bool CCfgItem_TabPage::IsPreviewType(unsigned int pageType)
{
    return pageType == 1 || pageType == 2 || pageType == 4;
}

CCfgItem_TabPage::CCfgItem_TabPage() {}

CCfgItem_TabPage::~CCfgItem_TabPage()
{
    for (auto& entry : m_table)
        delete entry.second;
}

namespace {

// Chooses by the object's real class, not its page type. Copying a preview view through the base
// class would slice off its cells.
CCfgItem_TabPage::CItemInfo* CopyOf(const CCfgItem_TabPage::CItemInfo& info)
{
    if (auto* preview = dynamic_cast<const CCfgItem_TabPage::CPreviewPageInfo*>(&info))
        return new CCfgItem_TabPage::CPreviewPageInfo(*preview);
    return new CCfgItem_TabPage::CItemInfo(info);
}

// Owns its copies, so a snapshot that is dropped without being restored frees them itself.
struct KeptPages : CConfigItemBase::CKept
{
    ~KeptPages() override
    {
        for (auto& entry : table)
            delete entry.second;
    }
    CCfgItem_TabPage::PageTable table;
};

} // namespace

std::unique_ptr<CConfigItemBase::CKept> CCfgItem_TabPage::Keep() const
{
    auto kept = std::make_unique<KeptPages>();
    for (const auto& entry : m_table)
        kept->table.emplace(entry.first, CopyOf(*entry.second));
    return kept;
}

// The argument must come from this class's Keep, as the cast is not checked. The views are copied
// once more rather than moved, so the snapshot stays whole and can be restored again.
void CCfgItem_TabPage::Restore(const CKept& kept)
{
    for (auto& entry : m_table)
        delete entry.second;
    m_table.clear();
    for (const auto& entry : static_cast<const KeptPages&>(kept).table)
        m_table.emplace(entry.first, CopyOf(*entry.second));
}

bool CCfgItem_TabPage::GetItemInfo(QDomDocument&) const
{
    return false;
}

// Takes ownership in either case: on a duplicate ID the view already held stays and info is
// deleted, so the caller must not touch info after false. m_viewID has to be set before the call,
// since it becomes the key.
bool CCfgItem_TabPage::Insert(CItemInfo* info)
{
    if (!m_table.emplace(info->m_viewID, info).second) {
        delete info;
        return false;
    }
    return true;
}

bool CCfgItem_TabPage::Load()
{
    auto s = OpenCfgFile(false);
    if (!s)
        return false;
    int64_t n = ReadInt(*s, QStringLiteral("PAGE_INFO/ItemNumber"), 0);
    // The stored number is capped by the sections counted in the file, so a wildly large
    // ItemNumber does not make the loop run that long.
    n = std::min<int64_t>(n, CountNumberedSections(*s, QStringLiteral("PAGE_")));
    for (int64_t i = 0; i < n; ++i) {
        s->beginGroup(QStringLiteral("PAGE_") + QString::number(i));
        // A page whose ID is no 32-bit number names no view: it is dropped. (0 is what a failed
        // counter gave, and stays.) An ID past the counter's end is kept, and ends the counter.
        const int64_t storedID = ReadNumber<int64_t>(*s, QStringLiteral("ItemID"), -1, 0, UINT32_MAX);
        if (storedID < 0) {
            // The group must be closed on this path too, or the next beginGroup would nest and
            // look for PAGE_4 inside PAGE_3.
            s->endGroup();
            continue;
        }
        const unsigned int viewID = static_cast<unsigned int>(storedID);
        const unsigned int type = ReadNumber<uint32_t>(*s, QStringLiteral("PageType"), 0);
        // For a preview type both pointers name the same object; preview is the typed way to its
        // cell members and is null for a plain view.
        CPreviewPageInfo* preview = IsPreviewType(type) ? new CPreviewPageInfo : nullptr;
        CItemInfo* info = preview ? preview : new CItemInfo;
        info->m_pageType = type;
        info->m_viewID = viewID;
        info->m_name = s->value(QStringLiteral("ItemName"), QStringLiteral("PageName")).toString();
        info->m_monitorIndex = ReadNumber<int32_t>(*s, QStringLiteral("MonitorIndex"), -1);
        info->m_displayState = ReadNumber<int32_t>(*s, QStringLiteral("PageDisplayState"), 0);
        info->m_viewMode = ReadNumber<uint32_t>(*s, QStringLiteral("ViewDisplayState"), 0);
        // The shell fits the rectangle to the screens; a corner beyond int is no corner.
        info->m_left = ReadNumber<int32_t>(*s, QStringLiteral("rcViewTopWindow_Left"), 0);
        info->m_top = ReadNumber<int32_t>(*s, QStringLiteral("rcViewTopWindow_Top"), 0);
        info->m_right = ReadNumber<int32_t>(*s, QStringLiteral("rcViewTopWindow_Right"), 0);
        info->m_bottom = ReadNumber<int32_t>(*s, QStringLiteral("rcViewTopWindow_Bottom"), 0);
        if (preview) {
            preview->m_dwellFlag = ReadNumber<int32_t>(*s, QStringLiteral("IsSolutionDWell"), 0, 0, 1);
            preview->m_dwellSchemeID = ReadNumber<uint32_t>(*s, QStringLiteral("SolutionDWellID"), 0);
            preview->m_divideCount = ClampCells(ReadInt(*s, QStringLiteral("DivideCount"), 4));
            const std::vector<uint32_t> states =
                ReadU32Array(s->value(QStringLiteral("SubItemState"), QStringLiteral("0")).toByteArray());
            const std::vector<uint32_t> ids =
                ReadU32Array(s->value(QStringLiteral("SubItemID"), QStringLiteral("0")).toByteArray());
            // Only cells present in both lists and within the division are taken: a DivideCount of
            // 9 with 4 states and 9 IDs fills cells 0 to 3, and GetItemInfo answers 0 for the
            // rest.
            const size_t cells = std::min({size_t(preview->m_divideCount), states.size(), ids.size()});
            for (size_t c = 0; c < cells; ++c)
                preview->m_cells[static_cast<int>(c)] = {ids[c], static_cast<int>(states[c])};
        }
        s->endGroup();
        Insert(info);
    }
    if (!m_table.empty()) {
        // The highest ID of the views, default ones included (their IDs are counter + 4321).
        CARROW_EnsureNodeIDAbove(m_table.rbegin()->first);
    }
    // Also reached when every stored page was dropped. If no default view can be made, the table
    // stays empty and Load still returns true.
    if (m_table.empty())
        CreateDefaultPage();
    return true;
}

bool CCfgItem_TabPage::CreateDefaultPage()
{
    struct Default {
        unsigned int type;
        const char* nameID;
        bool preview;
        unsigned int offset;
        int state;
        int divide;
    };
    // The offset is added to the ID drawn for the row: 100 stays 100 for the function panel, while
    // 102 becomes 4423 for the live preview.
    static const Default defaults[] = {
        {8, "IDCS_FUNCTION_PANEL", false, 0, 3, 0},
        {1, "IDCS_LIVE_PREVIEW", true, CCfgItem_TabPage::ID_OFFSET_VALUE, 2, 9},
        {3, "IDCS_DEVSYN_PLAYBACK_RECORD_TAB", true, CCfgItem_TabPage::ID_OFFSET_VALUE, 2, 4},
        {4, "IDCS_ALARM_PREVIEW", true, CCfgItem_TabPage::ID_OFFSET_VALUE, 2, 1},
        {5, "IDCS_LOCAL_LOG", false, CCfgItem_TabPage::ID_OFFSET_VALUE, 2, 0},
    };
    // Every view takes an ID of its own, or none is made: at the counter's end they would all
    // take 0 + offset and fall together.
    unsigned int values[sizeof defaults / sizeof defaults[0]];
    // All IDs are drawn before the first view is built, so running out halfway leaves the table
    // unchanged.
    for (unsigned int& value : values) {
        value = CARROW_GetNodeIDValue();
        if (value == 0) {
            CDebugLog::AbnormalLog("no node ID for the default views: none is made", __FILE__, __LINE__);
            return false;
        }
    }
    const unsigned int* value = values;
    for (const Default& d : defaults) {
        CPreviewPageInfo* preview = d.preview ? new CPreviewPageInfo : nullptr;
        CItemInfo* info = preview ? preview : new CItemInfo;
        info->m_viewID = *value++ + d.offset;
        info->m_pageType = d.type;
        info->m_name = LANGUAGE_SRC_GetResourceString(d.nameID);
        info->m_displayState = d.state;
        info->m_viewMode = 2;
        if (preview)
            preview->m_divideCount = d.divide;
        Insert(info);
    }
    return true;
}

// Sections are numbered from 0 in ascending view ID, so a view's PAGE_ number can change between
// saves; only ItemID identifies it.
bool CCfgItem_TabPage::Save()
{
    auto s = OpenCfgFile(true);
    if (!s)
        return false;
    int i = 0;
    for (const auto& entry : m_table) {
        const CItemInfo* info = entry.second;
        s->beginGroup(QStringLiteral("PAGE_") + QString::number(i));
        s->setValue(QStringLiteral("PageType"), info->m_pageType);
        s->setValue(QStringLiteral("ItemID"), info->m_viewID);
        s->setValue(QStringLiteral("ItemName"), info->m_name);
        s->setValue(QStringLiteral("MonitorIndex"), info->m_monitorIndex);
        s->setValue(QStringLiteral("PageDisplayState"), info->m_displayState);
        s->setValue(QStringLiteral("ViewDisplayState"), info->m_viewMode);
        s->setValue(QStringLiteral("rcViewTopWindow_Left"), info->m_left);
        s->setValue(QStringLiteral("rcViewTopWindow_Top"), info->m_top);
        s->setValue(QStringLiteral("rcViewTopWindow_Right"), info->m_right);
        s->setValue(QStringLiteral("rcViewTopWindow_Bottom"), info->m_bottom);
        const auto* preview = dynamic_cast<const CPreviewPageInfo*>(info);
        // Both tests are needed: the cast gives access to the cells, and the type test keeps the
        // keys to those pages for which Load reads them.
        if (preview && IsPreviewType(info->m_pageType)) {
            s->setValue(QStringLiteral("IsSolutionDWell"), preview->m_dwellFlag);
            s->setValue(QStringLiteral("SolutionDWellID"), preview->m_dwellSchemeID);
            s->setValue(QStringLiteral("DivideCount"), preview->m_divideCount);
            const int count = ClampCells(preview->m_divideCount);
            // The sparse map becomes two full lists with 0 for absent cells: a division of 4 with
            // cells 0 and 2 set writes IDs a, 0, b, 0. Cells outside the division are left out.
            std::vector<uint32_t> states(static_cast<size_t>(count), 0), ids(static_cast<size_t>(count), 0);
            for (const auto& cell : preview->m_cells) {
                if (cell.first >= 0 && cell.first < count) {
                    ids[static_cast<size_t>(cell.first)] = cell.second.first;
                    states[static_cast<size_t>(cell.first)] = static_cast<uint32_t>(cell.second.second);
                }
            }
            s->setValue(QStringLiteral("SubItemState"), WriteU32Array(states));
            s->setValue(QStringLiteral("SubItemID"), WriteU32Array(ids));
        }
        s->endGroup();
        ++i;
    }
    // Load reads no section at or above this number, so it must equal the count of sections just
    // written.
    s->setValue(QStringLiteral("PAGE_INFO/ItemNumber"), i);
    return FinishWrite(*s, __FILE__, __LINE__);
}

void CCfgItem_TabPage::UpdateData(const CConfigPack& pack)
{
    ForEachBlock(pack, [this](uint32_t id, const CConfigPack::BlockInfoList& one) {
        if (id == CONFIGPACK_DATA_ITEM_ID::ITEM_VIEW_ITEM) {
            ForEachRecord<_tagView_Item_Info>(one, [this](const _tagView_Item_Info& r, uint16_t op) {
                auto found = m_table.find(r.viewID);
                const QString name = QString::fromUtf8(FieldBytes(r.name, sizeof(r.name)));
                if (op == CONFIGPACK_STRUCT::OPERATOR_ADD) {
                    if (found != m_table.end())
                        return;
                    // The page type fixes the object's class here for good, which is why a modify
                    // record below leaves m_pageType alone. Cells are not part of this record;
                    // they arrive in a preview page record.
                    CItemInfo* info = IsPreviewType(r.pageType) ? new CPreviewPageInfo : new CItemInfo;
                    info->m_viewID = r.viewID;
                    info->m_pageType = r.pageType;
                    info->m_displayState = r.displayState;
                    info->m_monitorIndex = r.monitorIndex;
                    info->m_name = name;
                    info->m_left = r.left;
                    info->m_top = r.top;
                    info->m_right = r.right;
                    info->m_bottom = r.bottom;
                    info->m_viewMode = r.viewMode;
                    Insert(info);
                } else if (op == CONFIGPACK_STRUCT::OPERATOR_MODIFY) {
                    if (found == m_table.end())
                        return;
                    CItemInfo* info = found->second;
                    info->m_name = name;
                    info->m_displayState = r.displayState;
                    info->m_viewMode = r.viewMode;
                    info->m_left = r.left;
                    info->m_top = r.top;
                    info->m_right = r.right;
                    info->m_bottom = r.bottom;
                } else if (op == CONFIGPACK_STRUCT::OPERATOR_DELETE) {
                    if (found == m_table.end())
                        return;
                    // The map holds raw pointers, so erase alone would leak the view. The object
                    // goes first, while the iterator is still valid.
                    delete found->second;
                    m_table.erase(found);
                }
            });
        } else if (id == CONFIGPACK_DATA_ITEM_ID::ITEM_PREVIEW_PAGE) {
            ForEachRecord<_tagPreview_Page_Info>(one, [this](const _tagPreview_Page_Info& r, uint16_t op) {
                if (op != CONFIGPACK_STRUCT::OPERATOR_MODIFY)
                    return;
                // Preview page records only fill views that exist already, so the add record for a
                // view must have been handled before its cells.
                auto found = m_table.find(r.viewID);
                if (found == m_table.end())
                    return;
                auto* preview = dynamic_cast<CPreviewPageInfo*>(found->second);
                if (!preview)
                    return;
                preview->m_dwellFlag = r.dwellFlag ? 1 : 0;
                preview->m_dwellSchemeID = r.dwellSchemeID;
                // The clamped count also bounds the loop below: a cellCount of 200 reads 128
                // entries of the record's arrays.
                preview->m_divideCount = ClampCells(r.cellCount);
                // Without this, going from 9 cells to 4 would leave the old cells 4 to 8 in the
                // map.
                preview->m_cells.clear();
                for (int c = 0; c < preview->m_divideCount; ++c)
                    preview->m_cells[c] = {r.cellNodeID[c], static_cast<int>(r.cellState[c])};
            });
        }
    });
}

CCfgItem_TabPage::CIterator::CIterator()
{
    Collect(true, 0);
}

CCfgItem_TabPage::CIterator::CIterator(unsigned int viewID)
{
    Collect(false, viewID);
}

// Fills a list of its own, so views added later do not show up in a running iteration. When item
// 258 is not found the list is simply empty.
void CCfgItem_TabPage::CIterator::Collect(bool all, unsigned int viewID)
{
    CCfgItemIterator it(258);
    auto* item = it.HasNext() ? dynamic_cast<CCfgItem_TabPage*>(it.GetNext()) : nullptr;
    if (item) {
        for (const auto& entry : item->m_table)
            if (all || entry.first == viewID)
                m_list.push_back(entry.second);
    }
    // Must come after the filling: begin() of a still empty list is end(), and it would stay at
    // the end however many views were appended.
    m_pos = m_list.begin();
}

bool CCfgItem_TabPage::CIterator::HasNext() const
{
    return m_pos != m_list.end();
}

// HasNext must have answered true before each call, as the end position is not checked here.
CCfgItem_TabPage::CItemInfo* CCfgItem_TabPage::CIterator::GetNext()
{
    return *m_pos++;
}
