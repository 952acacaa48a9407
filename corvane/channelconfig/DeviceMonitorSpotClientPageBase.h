// Common part of the channel pages that edit the client's own settings of a channel instead of
// the device's: a section title with its line, the opening without a request (the preview opens
// once the page is shown) and the commit of the page's configuration pack.
#pragma once

#include "corvane/channelconfig/DeviceMonitorSpotConfigBaseDlg.h"

class BEXLabel;

class DeviceMonitorSpotClientPageBase : public DeviceMonitorSpotConfigBaseDlg
{
    Q_OBJECT
public:
    DeviceMonitorSpotClientPageBase(const char* sectionID, QWidget* parent);

    BEXLabel* sectionTitle() const { return m_section; }

protected:
    // Reset, the base's opening, the titled channel and the right; the body stays hidden when
    // the node may not be configured (the page has then gone back to the tree page).
    bool OpenClientPage(unsigned int nodeId, _tagFunc_Page_Jump_Param param, const char* titleID);
    // The channel's settings were read: the body shows, and the preview with it.
    void ShowLoaded();
    // Commits the page's pack. A builder that appended nothing (`built` false) shows the
    // failure, and nothing is committed.
    bool Commit(bool built);
    // The section title and its line at the top, right of the preview; returns the next row.
    int PlaceSection();
    void PlaceButtons(int top);

    static const int kLeft = 420;

private:
    BEXLabel* m_section = nullptr;
    QLabel* m_line = nullptr;
};
