#include "corvane/system/SystemStartAndMainTainDlg.h"

#include <QDateTime>
#include <QDomDocument>
#include <QFontMetrics>

#include <cstring>

#include "corvane/config/CfgItemSysMaintainSet.h"
#include "corvane/config/ConfigRecords.h"
#include "corvane/system/SystemPageSupport.h"
#include "corvane/widgets/BEXDateTimeEdit.h"
#include "corvane/widgets/BEXWidgets.h"
#include "layer3_abstract/ConfigPackStruct.h"
#include "lexora/Lexora.h"

SystemStartAndMainTainDlg::SystemStartAndMainTainDlg(QWidget* parent)
    : TitleViewBase(parent)
{
    setObjectName(QStringLiteral("SystemStartAndMainTainDlg"));
    initWidget();
    connect(m_autoReboot, &QCheckBox::stateChanged, this, &SystemStartAndMainTainDlg::slot_CheckAutoReboot);
    initStyleSheet();
}

SystemStartAndMainTainDlg::~SystemStartAndMainTainDlg() = default;

void SystemStartAndMainTainDlg::initWidget()
{
    setMainTitle(LANGUAGE_SRC_GetResourceString("IDCS_SYSTEM_START_MAINTENANCE_SET"));
    setChildTitle(LANGUAGE_SRC_GetResourceString("IDCS_SYSTEM_START_MAINTENANCE_SET_ILLUSTRATE"));
    QWidget* area = body();
    m_startCaption = new BEXLabel(LANGUAGE_SRC_GetResourceString("IDCS_STARTUP_SETTINGS"), area);
    m_startBar = SystemPage::NewSectionBar(area);
    m_autoLogin = new BEXCheckBox(LANGUAGE_SRC_GetResourceString("IDCS_NEXT_AUTO_LOGIN"), area);
    m_autoStart = new BEXCheckBox(LANGUAGE_SRC_GetResourceString("IDCS_AUTO_START"), area);
    m_autoReboot = new BEXCheckBox(LANGUAGE_SRC_GetResourceString("IDCS_AUTO_RESTART_COMPUTER"), area);
    m_autoReboot->setChecked(true);
    m_rebootBar = SystemPage::NewSectionBar(area);
    m_userLabel = new BEXLabel(LANGUAGE_SRC_GetResourceString("IDCS_USER_NAME"), area);
    m_user = new BEXLineEdit(area);
    m_passwordLabel = new BEXLabel(LANGUAGE_SRC_GetResourceString("IDCS_PASSWORD"), area);
    m_password = new BEXLineEdit(area);
    m_password->setEchoMode(QLineEdit::Password);
    m_intervalLabel = new BEXLabel(LANGUAGE_SRC_GetResourceString("IDCS_INTERVAL_DAY"), area);
    m_interval = new BEXComboBox(area);
    for (int days : {5, 7, 10, 15, 20, 25, 30})
        m_interval->addItem(QString::number(days), days);
    m_interval->setCurrentIndex(0);
    m_timeLabel = new BEXLabel(LANGUAGE_SRC_GetResourceString("IDCS_RESTART_TIME"), area);
    m_time = new BEXDateTimeEdit(area);
    m_time->setDisplayFormat(QStringLiteral("HH:mm:ss"));
    m_time->setTimeSpec(Qt::LocalTime);
    // The store's default restart time is 0: the date carried along starts at 1970-01-01.
    m_time->setDateTime(QDateTime::fromMSecsSinceEpoch(0, Qt::LocalTime));
}

void SystemStartAndMainTainDlg::initStyleSheet()
{
    for (BEXLabel* label : {m_userLabel, m_passwordLabel, m_intervalLabel, m_timeLabel})
        label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
}

void SystemStartAndMainTainDlg::resizeEvent(QResizeEvent* event)
{
    TitleViewBase::resizeEvent(event);
    m_startCaption->setGeometry(20, 20, 160, 25);
    m_startCaption->adjustSize();
    const int startEnd = 20 + m_startCaption->width() + 13;
    m_startBar->setGeometry(startEnd, 32, std::max(0, 800 - startEnd), 1);
    m_autoLogin->setGeometry(60, 55, 300, 25);
    m_autoStart->setGeometry(380, 55, 300, 25);
    // The caption line follows the length of the translated text.
    // The text plus the indicator, never less than what the skin's indicator and spacing need.
    const int boxWidth = std::max(QFontMetrics(m_autoReboot->font()).horizontalAdvance(m_autoReboot->text()) + 20,
                                  m_autoReboot->sizeHint().width());
    m_autoReboot->setGeometry(20, 100, boxWidth, 25);
    const int rebootEnd = 20 + boxWidth + 13;
    m_rebootBar->setGeometry(rebootEnd, 112, std::max(0, 800 - rebootEnd), 1);
    m_userLabel->setGeometry(20, 140, 140, 25);
    m_user->setGeometry(170, 140, 200, 25);
    m_passwordLabel->setGeometry(20, 180, 140, 25);
    m_password->setGeometry(170, 180, 200, 25);
    m_intervalLabel->setGeometry(390, 140, 160, 25);
    m_interval->setGeometry(560, 140, 200, 25);
    m_timeLabel->setGeometry(390, 180, 160, 25);
    m_time->setGeometry(560, 180, 200, 25);
    m_cancel->setGeometry(550, 240, 90, 30);
    m_ok->setGeometry(670, 240, 90, 30);
}

void SystemStartAndMainTainDlg::slot_CheckAutoReboot(int state)
{
    const bool on = state != 0;
    for (QWidget* w : {static_cast<QWidget*>(m_user), static_cast<QWidget*>(m_password),
                       static_cast<QWidget*>(m_interval), static_cast<QWidget*>(m_time)})
        w->setEnabled(on);
}

void SystemStartAndMainTainDlg::showEvent(QShowEvent* event)
{
    QDomDocument doc;
    _tagServer_Start_Maintain_Param record{};
    if (SystemPage::ItemDocument(267, doc)) {
        CCfgItem_SysMaintainSet::xmlExplain(record, doc);
        m_autoLogin->setChecked(record.autoLoginNext != 0);
        m_autoStart->setChecked(record.autoStart != 0);
        m_autoReboot->setChecked(record.restartPC != 0);
        m_user->setText(SystemPage::FieldText(record.userName, sizeof record.userName));
        m_password->setText(SystemPage::FieldText(record.password, sizeof record.password));
        // An interval that is not offered shows an empty box.
        m_interval->setCurrentIndex(m_interval->findText(QString::number(record.intervalDay), Qt::MatchExactly | Qt::MatchCaseSensitive));
        qint64 ms = 0;
        std::memcpy(&ms, &record.rebootTime, sizeof ms);
        m_time->setDateTime(QDateTime::fromMSecsSinceEpoch(ms, Qt::LocalTime));
    } else {
        // Nothing readable: the fresh page's values, none of an earlier opening (a typed
        // password included).
        m_autoLogin->setChecked(false);
        m_autoStart->setChecked(false);
        m_autoReboot->setChecked(true);
        m_user->clear();
        m_password->clear();
        m_interval->setCurrentIndex(0);
        m_time->setDateTime(QDateTime::fromMSecsSinceEpoch(0, Qt::LocalTime));
    }
    TitleViewBase::showEvent(event);
}

void SystemStartAndMainTainDlg::slot_Enter()
{
    _tagServer_Start_Maintain_Param record;
    std::memset(&record, 0, sizeof record);
    record.autoLoginNext = m_autoLogin->isChecked() ? 1 : 0;
    record.autoStart = m_autoStart->isChecked() ? 1 : 0;
    record.restartPC = m_autoReboot->isChecked() ? 1 : 0;
    SystemPage::CopyText(m_user->text().toUtf8(), record.userName, sizeof record.userName);
    SystemPage::CopyText(m_password->text().toUtf8(), record.password, sizeof record.password);
    record.intervalDay = m_interval->currentIndex() >= 0 ? m_interval->currentData().toInt() : 0;
    const qint64 ms = m_time->dateTime().toMSecsSinceEpoch();
    std::memcpy(&record.rebootTime, &ms, sizeof ms);
    if (SystemPage::Commit(CONFIGPACK_DATA_ITEM_ID::ITEM_SYS_MAINTAIN_SET, &record, sizeof record))
        TitleViewBase::slot_Enter();
}
