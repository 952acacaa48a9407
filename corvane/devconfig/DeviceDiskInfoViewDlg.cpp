#include "corvane/devconfig/DeviceDiskInfoViewDlg.h"

#include <QHeaderView>
#include <QResizeEvent>

#include <list>
#include <map>

#include "corvane/widgets/BEXWidgets.h"
#include "corvane/widgets/TreeWidgets.h"

namespace {

// A code of the reply as its text, or nothing for any other value.
QString CodeText(const std::map<QString, const char*>& texts, const QString& value)
{
    auto it = texts.find(value);
    return it == texts.end() ? QString() : DeviceBaseDlg::Text(it->second);
}

const std::map<QString, const char*> kStatus = {{QStringLiteral("normal"), "IDCS_DEVC_NORMAL_USER"},
                                                {QStringLiteral("unformat"), "IDCS_DEVC_UNFORMAT"},
                                                {QStringLiteral("nocd"), "IDCS_DEVC_NO_CD"},
                                                {QStringLiteral("using"), "IDCS_DEVC_USER"},
                                                {QStringLiteral("nousing"), "IDCS_DEVC_UNUSED"}};
const std::map<QString, const char*> kProperty = {{QStringLiteral("readwrite"), "IDCS_DEVC_READ_WRITE"},
                                                  {QStringLiteral("readonly"), "IDCS_DEVC_READ_ONLY"},
                                                  {QStringLiteral("redundancy"), "IDCS_DEVC_REDUNDANCY"}};
const std::map<QString, const char*> kOwner = {{QStringLiteral("this"), "IDCS_DEVC_THIS_DEVICE"},
                                               {QStringLiteral("other"), "IDCS_DEVC_OTHER_DEVICE_TYPE"}};

} // namespace

DeviceDiskInfoViewDlg::DeviceDiskInfoViewDlg(QWidget* parent)
    : DeviceBaseDlg(parent), m_list(new VistaTreeWidget(m_body))
{
    setObjectName(QStringLiteral("DeviceDiskInfoViewDlg"));
    setMainTitle(Text("IDCS_DEVC_MANAGE_DEVICE_DISK_S"));
    setChildTitle(Text("IDCS_DEVC_MANAGE_DEVICE_DISK_ILLUSTRATE"));
    m_list->setColumnCount(7);
    m_list->setHeaderLabels({QStringLiteral("ID"), Text("IDCS_DEVC_TYPE"), Text("IDCS_DEVC_SIZE_GB"),
                             Text("IDCS_DEVC_IDLE_GB"), Text("IDCS_DEVC_STATUS"), Text("IDCS_DEVC_PROPERTY"),
                             Text("IDCS_DEVC_SOURCE")});
    m_list->setRootIsDecorated(false);
    m_ok->setText(Text("IDCS_DEVC_REFRESH"));
    m_cancel->setText(Text("IDCS_BACK"));
    setMinimumSize(800, 567);
    m_body->hide();
}

DeviceDiskInfoViewDlg::~DeviceDiskInfoViewDlg() = default;

void DeviceDiskInfoViewDlg::resizeEvent(QResizeEvent* event)
{
    TitleLineViewBase::resizeEvent(event);
    const int width = qMax(600, m_body->width() - 80);
    m_list->setGeometry(40, 20, width, 300);
    m_ok->setGeometry(40 + width - 90, 340, 90, 30);
    m_cancel->setGeometry(40 + width - 200, 340, 90, 30);
    m_list->header()->resizeSection(0, 60);
}

QString DeviceDiskInfoViewDlg::Gigabytes(const QString& megabytes)
{
    const float value = megabytes.toFloat();  // 0 for a text that is no number
    return QString::asprintf("%.2f", static_cast<double>(value * 0.0009765625f));
}

bool DeviceDiskInfoViewDlg::SetExeParam(unsigned int nodeId, _tagFunc_Page_Jump_Param param)
{
    if (!OpenForDevice(nodeId, param, "IDCS_DEVC_MANAGE_DEVICE_DISK_S"))
        return true;
    m_list->clear();
    GetDiskInfo(nodeId);
    return true;
}

void DeviceDiskInfoViewDlg::GetConfigInfo()
{
    std::list<XML_DEVICE_INFO::_DISK_INFO_> disks;
    m_xmlParse.GetDiskInfo(disks);
    m_list->clear();
    int number = 0;
    for (const XML_DEVICE_INFO::_DISK_INFO_& disk : disks) {
        auto* row = new QTreeWidgetItem(m_list);
        const QString cells[7] = {QString::number(++number),
                                  disk.type,
                                  Gigabytes(disk.totalspace_m),
                                  Gigabytes(disk.freespace_m),
                                  CodeText(kStatus, disk.status),
                                  CodeText(kProperty, disk.property),
                                  CodeText(kOwner, disk.ownedby)};
        for (int c = 0; c < 7; ++c) {
            row->setText(c, cells[c]);
            row->setTextAlignment(c, Qt::AlignHCenter | Qt::AlignVCenter);
        }
    }
    m_body->show();
}

void DeviceDiskInfoViewDlg::slot_Enter()
{
    m_list->clear();
    GetDiskInfo(m_dwDevID);
}
