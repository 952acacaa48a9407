#include "corvane/devconfig/DeviceViewLogDlg.h"

#include <QDateTime>
#include <QHeaderView>
#include <QResizeEvent>

#include <map>

#include "corvane/views/LogBoard.h"
#include "corvane/widgets/BEXDateTimeEdit.h"
#include "corvane/widgets/BEXWidgets.h"
#include "corvane/widgets/TreeWidgets.h"
#include "corvane/widgets/Zanth_MessageBox.h"
#include "layer3_abstract/RightTypeDef.h"

DeviceViewLogDlg::DeviceViewLogDlg(QWidget* parent) : DeviceBaseDlg(parent)
{
    setObjectName(QStringLiteral("DeviceViewLogDlg"));
    initWidget();
    setMainTitle(Text("IDCS_DEVC_VIEW_DEVICE_LOG_S"));
    setChildTitle(Text("IDCS_DEVC_VIEW_DEVICE_LOG_ILLUSTRATE"));
    m_ok->setText(Text("IDCS_DEVC_SEARCH"));
    m_cancel->setText(Text("IDCS_BACK"));
    connect(m_pBtnFirst, &QPushButton::clicked, this, &DeviceViewLogDlg::slot_firstPage);
    connect(m_pBtnPrev, &QPushButton::clicked, this, &DeviceViewLogDlg::slot_previewPage);
    connect(m_pBtnNext, &QPushButton::clicked, this, &DeviceViewLogDlg::slot_nextPage);
    connect(m_pBtnLast, &QPushButton::clicked, this, &DeviceViewLogDlg::slot_lastPage);
    // Emitted on the GUI thread with the page's own result, so that no other opening comes between.
    connect(this, &DeviceBaseDlg::sig_searchLogInfo, this, &DeviceViewLogDlg::slot_getLogInfo);
    ResetCtrlContext();
}

DeviceViewLogDlg::~DeviceViewLogDlg() = default;

void DeviceViewLogDlg::initWidget()
{
    m_body->setMinimumSize(900, 700);
    m_pLogBoard = new LogBoard(m_body);
    m_pLogBoard->setTitle(Text("IDCS_DEVC_LOG_TYPE") + QLatin1Char(':'));
    const std::pair<const char*, unsigned int> types[] = {{"IDCS_DEVC_SYSTEM_LOG", 0x40030},
                                                           {"IDCS_DEVC_OPERATION_LOG", 0x6000},
                                                           {"IDCS_DEVC_PLAYBACK", 0x1000},
                                                           {"IDCS_DEVC_CHECK_LOG", 0x400},
                                                           {"IDCS_DEVC_ABNORMAL", 0x20000}};
    for (const auto& type : types)
        m_pLogBoard->addSubButton(Text(type.first), type.second);
    m_pStartLabel = new BEXLabel(Text("IDCS_DEVC_START_TIME"), m_body);
    m_pEndLabel = new BEXLabel(Text("IDCS_DEVC_END_TIME"), m_body);
    for (BEXLabel* label : {m_pStartLabel, m_pEndLabel}) {
        label->setTextFormat(Qt::PlainText);
        label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    }
    m_pStartTime = new BEXDateTimeEdit(m_body);
    m_pEndTime = new BEXDateTimeEdit(m_body);
    for (BEXDateTimeEdit* edit : {m_pStartTime, m_pEndTime})
        edit->setDisplayFormat(QStringLiteral("yyyy-MM-dd hh:mm:ss"));
    m_pLogTree = new VistaTreeWidget(m_body);
    m_pLogTree->setColumnCount(5);
    m_pLogTree->setRootIsDecorated(false);
    m_pLogTree->setHeaderLabels({Text("IDCS_DEVC_SERIAL_NUMBER"), Text("IDCS_DEVC_TYPE"), Text("IDCS_DEVC_USER_NAME"),
                                 Text("IDCS_DEVC_TIME"), Text("IDCS_DEVC_IP_ADDRESS")});
    const int widths[5] = {50, 200, 150, 200, 150};
    for (int c = 0; c < 5; ++c)
        m_pLogTree->header()->resizeSection(c, widths[c]);
    m_pBtnFirst = new BEXPushButton(Text("IDCS_DEVC_FIRST_PAGE"), m_body);
    m_pBtnPrev = new BEXPushButton(Text("IDCS_DEVC_PREVIOUS_PAGE"), m_body);
    m_pBtnNext = new BEXPushButton(Text("IDCS_DEVC_NEXT_PAGE"), m_body);
    m_pBtnLast = new BEXPushButton(Text("IDCS_DEVC_LAST_PAGE"), m_body);
    m_pPageLabel = new BEXLabel(QStringLiteral("1 / 1"), m_body);
    m_pPageLabel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
}

void DeviceViewLogDlg::resizeEvent(QResizeEvent* event)
{
    TitleLineViewBase::resizeEvent(event);
    const int left = 40;
    const int width = qMax(760, m_body->width() - 80);
    m_pLogBoard->resizeItem(0, 0, width, 0);
    m_pLogBoard->setGeometry(left, 15, width, m_pLogBoard->m_height);
    const int rowY = 15 + m_pLogBoard->m_height + 5;
    m_pStartLabel->setGeometry(left, rowY, 120, 28);
    m_pStartTime->setGeometry(left + 130, rowY, 180, 28);
    m_pEndLabel->setGeometry(left + 320, rowY, 120, 28);
    m_pEndTime->setGeometry(left + 450, rowY, 180, 28);
    m_ok->setGeometry(left + 650, rowY, 90, 28);
    const int treeY = rowY + 40;
    m_pLogTree->setGeometry(left, treeY, width, 400);
    const int pagerY = treeY + 410;
    int x = left + width;
    for (BEXPushButton* b : {m_pBtnLast, m_pBtnNext, m_pBtnPrev, m_pBtnFirst}) {
        x -= 130;
        b->setGeometry(x, pagerY, 120, 28);
    }
    m_pPageLabel->setGeometry(x - 130, pagerY, 120, 28);
    m_cancel->setGeometry(left + width - 90, pagerY + 40, 90, 30);
}

unsigned long long DeviceViewLogDlg::RequiredRight() const
{
    return RIGHT_TYPE_DEF::DEVICE_RIGHT_LOG_VIEW;
}

bool DeviceViewLogDlg::SetExeParam(unsigned int nodeId, _tagFunc_Page_Jump_Param param)
{
    ResetCtrlContext();
    if (!OpenForDevice(nodeId, param, "IDCS_DEVC_VIEW_DEVICE_LOG_S"))
        return true;
    // No request: the page waits for the operator.
    m_body->show();
    return true;
}

void DeviceViewLogDlg::ResetCtrlContext()
{
    m_nCurPage = 0;
    m_listLog.clear();
    m_dwLogMask = 0;
    m_pLogTree->clear();
    m_pLogBoard->resetAllButtonState();
    const QDate today = QDate::currentDate();
    m_pStartTime->setDateTime(QDateTime(today, QTime(0, 0, 0)));
    m_pEndTime->setDateTime(QDateTime(today, QTime(23, 59, 59)));
    m_pPageLabel->setText(QStringLiteral("1 / 1"));
    for (BEXPushButton* b : {m_pBtnFirst, m_pBtnPrev, m_pBtnNext, m_pBtnLast})
        b->setEnabled(false);
}

void DeviceViewLogDlg::slot_Enter()
{
    const qint64 start = m_pStartTime->dateTime().toSecsSinceEpoch();
    const qint64 end = m_pEndTime->dateTime().toSecsSinceEpoch();
    if (end < start) {
        Zanth_MessageBox::Error(Text("IDCS_PROMPT_INQUIRE_START_END_TIME"), this);
        return;
    }
    if (end - start >= 604801) {
        Zanth_MessageBox::Error(Text("IDCS_PROMPT_SEARCH_ONE_WEEK_LOG"), this);
        return;
    }
    m_dwLogMask = m_pLogBoard->getSelectMask();
    if (m_dwLogMask == 0)
        return;
    m_pLogTree->clear();
    m_listLog.clear();
    SearchLogInfo(m_dwDevID, static_cast<unsigned int>(start), static_cast<unsigned int>(end));
}

void DeviceViewLogDlg::slot_getLogInfo()
{
    const std::string& bytes = m_xmlResult.GetDoc();
    m_listLog.clear();
    DEVICE_LOG::FilterRecords(bytes.data(), bytes.size(), m_dwLogMask, m_listLog);
    m_xmlResult = CMarkupSTL();
    m_nCurPage = 0;
    m_pLogTree->clear();
    if (!m_listLog.isEmpty())
        showOnePage();
    checkButtonState();
    if (m_pLogTree->topLevelItemCount() == 0)
        Zanth_MessageBox::Error(Text("IDCS_DEVC_NO_DATA"), this);
}

QString DeviceViewLogDlg::TimeText(unsigned int seconds)
{
    const QDateTime t = QDateTime::fromSecsSinceEpoch(seconds).toLocalTime();
    return QStringLiteral("%1/%2/%3 %4:%5:%6")
        .arg(t.date().year())
        .arg(t.date().month())
        .arg(t.date().day())
        .arg(t.time().hour())
        .arg(t.time().minute(), 2, 10, QLatin1Char('0'))
        .arg(t.time().second(), 2, 10, QLatin1Char('0'));
}

void DeviceViewLogDlg::showOnePage()
{
    const int first = kPageSize * m_nCurPage;
    const int end = qMin(m_listLog.size(), first + kPageSize);
    for (int i = first; i < end; ++i) {
        const DEVICE_LOG::Record& r = m_listLog[i];
        auto* row = new QTreeWidgetItem(m_pLogTree);
        row->setText(0, QString::number(i + 1));
        row->setText(1, GetLogSubTypeString(r.type));
        row->setText(2, QString::fromLatin1(r.user.data(), static_cast<int>(r.user.size())));
        row->setText(3, TimeText(r.time));
        row->setText(4, QStringLiteral("%1.%2.%3.%4").arg(r.address[0]).arg(r.address[1]).arg(r.address[2]).arg(r.address[3]));
        for (int c = 1; c < 5; ++c)
            row->setTextAlignment(c, Qt::AlignCenter);
    }
}

int DeviceViewLogDlg::lastPageIndex() const
{
    return m_listLog.isEmpty() ? 0 : (m_listLog.size() - 1) / kPageSize;
}

void DeviceViewLogDlg::checkButtonState()
{
    const int n = m_listLog.size();
    const int pages = (n + kPageSize - 1) / kPageSize;
    m_pBtnPrev->setEnabled(m_nCurPage >= 1);
    m_pBtnFirst->setEnabled(m_nCurPage >= 1);
    const bool more = n > 0 && lastPageIndex() > m_nCurPage;
    m_pBtnNext->setEnabled(more);
    m_pBtnLast->setEnabled(more);
    m_pPageLabel->setText(n ? QStringLiteral("%1 / %2").arg(m_nCurPage + 1).arg(pages) : QStringLiteral("0 / 0"));
}

void DeviceViewLogDlg::slot_firstPage()
{
    m_pLogTree->clear();
    m_nCurPage = 0;
    if (!m_listLog.isEmpty())
        showOnePage();
    checkButtonState();
}

void DeviceViewLogDlg::slot_previewPage()
{
    m_pLogTree->clear();
    m_nCurPage = qMax(0, m_nCurPage - 1);
    showOnePage();
    checkButtonState();
}

void DeviceViewLogDlg::slot_nextPage()
{
    m_pLogTree->clear();
    m_nCurPage = qMin(lastPageIndex(), m_nCurPage + 1);
    showOnePage();
    checkButtonState();
}

void DeviceViewLogDlg::slot_lastPage()
{
    m_pLogTree->clear();
    m_nCurPage = lastPageIndex();
    showOnePage();
    checkButtonState();
}

QString DeviceViewLogDlg::GetLogSubTypeString(unsigned int code)
{
    static const std::map<unsigned int, const char*> texts = {
        {0x11, "IDCS_DEVC_LOGIN"},
        {0x12, "IDCS_DEVC_QUIT"},
        {0x21, "IDCS_DEVC_SYSTEM_BOOT"},
        {0x22, "IDCS_DEVC_SYSTEM_SHUTDOWN"},
        {0x24, "IDCS_DEVC_SYSTEM_REBOOT"},
        {0x401, "IDCS_DEVC_SEARCH_LOG"},
        {0x1004, "IDCS_DEVC_START_PLAYBACK"},
        {0x1005, "IDCS_DEVC_STOP_PLAYBACK"},
        {0x2009, "IDCS_DEVC_PTZ_CTRL"},
        {0x4002, "IDCS_DEVC_RESTORE_DEFAULT_CONFIG"},
        {0x4003, "IDCS_DEVC_SAVE_DEVICE_CONFIG"},
        {0x4004, "IDCS_DEVC_IMPORT_CONFIG"},
        {0x4005, "IDCS_DEVC_EXPORT_CONFIG"},
        {0x20001, "IDCS_DEVC_NET_ADDRESS_CONFLICT"},
        {0x20002, "IDCS_DEVC_NET_ABNOMAL"},
        {0x20003, "IDCS_DEVC_DDNS_ERROR"},
        {0x20004, "IDCS_DEVC_DISK_RW_ERROR"},
        {0x20005, "IDCS_DEVC_ABNORMAL_POWER_OFF"},
        {0x20006, "IDCS_DEVC_DISK_ATTENUATE"},
        {0x20007, "IDCS_DEVC_DISK_DROP"},
        {0x20008, "IDCS_DEVC_UNKNOWN_ERROR"},
    };
    auto it = texts.find(code);
    return it == texts.end() ? QString() : Text(it->second);
}
