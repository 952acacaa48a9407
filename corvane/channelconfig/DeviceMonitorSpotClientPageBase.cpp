#include "corvane/channelconfig/DeviceMonitorSpotClientPageBase.h"

#include <QFontMetrics>

#include <algorithm>

#include "corvane/widgets/BEXWidgets.h"
#include "corvane/widgets/Zanth_MessageBox.h"

DeviceMonitorSpotClientPageBase::DeviceMonitorSpotClientPageBase(const char* sectionID, QWidget* parent)
    : DeviceMonitorSpotConfigBaseDlg(parent)
{
    m_section = new BEXLabel(Text(sectionID), m_body);
    m_line = new QLabel(m_body);
    m_line->setStyleSheet(QStringLiteral("background: qlineargradient(x1:0, y1:0, x2:1, y2:0, stop:0.0 #465768, "
                                         "stop:0.6 #465768, stop:1.0 rgba(0,0,0,0));"));
    okButton()->setText(Text("IDCS_SAVE"));
    m_body->hide();
}

bool DeviceMonitorSpotClientPageBase::OpenClientPage(unsigned int nodeId, _tagFunc_Page_Jump_Param param,
                                                     const char* titleID)
{
    ResetParamer();
    m_body->hide();
    DeviceMonitorSpotConfigBaseDlg::SetExeParam(nodeId, param);
    SetChannelTitle(titleID);
    return CheckChannel();
}

void DeviceMonitorSpotClientPageBase::ShowLoaded()
{
    m_loaded = true;
    m_body->show();
    // A hidden page opens its preview when it is shown.
    if (isVisible())
        OpenPreview();
}

bool DeviceMonitorSpotClientPageBase::Commit(bool built)
{
    if (!built || !configPack()) {
        ReleaseConfigPack();
        Zanth_MessageBox::Error(Text("IDCS_DATA_UPDATE_FAIL"), this);
        return false;
    }
    m_configCtrl->SaveSysAlarmTriggerInfo(configPack());
    return true;
}

int DeviceMonitorSpotClientPageBase::PlaceSection()
{
    const int width = QFontMetrics(m_section->font()).horizontalAdvance(m_section->text()) + 10;
    m_section->setGeometry(kLeft, 20, width, 26);
    m_line->setGeometry(kLeft + width + 5, 33, 400, 1);
    return 66;
}

void DeviceMonitorSpotClientPageBase::PlaceButtons(int top)
{
    top = std::max(top + 40, 240);
    cancelButton()->setGeometry(900, top, 90, 32);
    okButton()->setGeometry(1000, top, 90, 32);
}
