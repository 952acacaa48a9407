// The records by which a live view is saved in the tab-page settings item or forgotten there.
#pragma once

#include <QRect>
#include <QString>

#include <cstddef>
#include <functional>
#include <list>

class CConfigPack;
class CViewElement;

namespace SavedViews {

// At most this many live views exist at one time.
const int MAX_LIVE_VIEWS = 20;

// The tab-page item stores a page for the view.
bool IsStored(unsigned int viewID);
// Live views of the view manager.
int CountLiveViews();
// A view record (add, live, that display state, tabbed) and an empty four-window page record
// (modify), in one pack to the settings store.
void Save(unsigned int viewID, const QString& name, int displayState);
// A view record (add, that type and display state, tabbed) alone: the view is made again at the
// next start, and its state is kept at every exit.
void Keep(unsigned int viewID, unsigned int type, const QString& name, int displayState);
// A view record (delete) holding only the view ID: the stored page is dropped.
void Forget(unsigned int viewID);

// The channels that a view's cells show, in the order of first appearance; empty for a view of
// another type. The live view type sets it at start-up.
using ChannelsOfView = std::function<std::list<unsigned int>(CViewElement* view)>;
void SetChannelsOfView(ChannelsOfView channels);

// Opens the add-channel-group page with the channels that the live view's cells show, in the order
// of first appearance; nothing when no cell shows a picture, the view is unknown or no view type
// has set the channels of a view.
void OpenChannelGroupOfView(unsigned int viewID);

// A view's stored corners (right and bottom inclusive) fitted to the screens: a size larger than
// the available area of the screen under its centre (or the primary screen) is cut to it, and
// the rectangle moved inside that area. Corners that give no positive size are no stored
// geometry: the empty rectangle at the stored top left comes back.
QRect FitToScreens(int left, int top, int right, int bottom);

// The name in UTF-8, cut at a character boundary, always terminated within size bytes.
void CopyName(char* field, std::size_t size, const QString& name);
// One record as one block: count 1, size and length the record's, destination 0.
void AddBlock(CConfigPack& pack, unsigned int itemID, int op, const void* record, std::size_t size);

} // namespace SavedViews
