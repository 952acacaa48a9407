#include "corvane/system/LogMaintainDlg.h"

#include <QDomDocument>

#include <cstdint>

#include "corvane/config/AppLogCtrl.h"
#include "corvane/system/SystemPageSupport.h"
#include "corvane/widgets/BEXWidgets.h"
#include "layer3_abstract/ConfigPackStruct.h"
#include "lexora/Lexora.h"

namespace {
const unsigned int kRetentionItem = 269;
}

LogMaintainDlg::LogMaintainDlg(QWidget* parent)
    : TitleViewBase(parent, true)
{
    setObjectName(QStringLiteral("LogMaintainDlg"));
    setMainTitle(LANGUAGE_SRC_GetResourceString("IDCS_LOG_MAINTENANCE"));
    setChildTitle(LANGUAGE_SRC_GetResourceString("IDCS_LOG_MAINTENANCE_ILLUSTRATE"));
    QWidget* area = body();
    area->setMinimumSize(800, 140);
    m_section = new BEXLabel(LANGUAGE_SRC_GetResourceString("IDCS_LOG_VALID_SET"), area);
    m_separator = SystemPage::NewSectionBar(area);
    m_field = new BEXLabel(LANGUAGE_SRC_GetResourceString("IDCS_RETENTION_TIME"), area);
    m_days = new BEXComboBox(area);
    m_days->addItem(LANGUAGE_SRC_GetResourceString("IDCS_7_DAYS"), 7);
    m_days->addItem(LANGUAGE_SRC_GetResourceString("IDCS_15_DAYS"), 15);
    m_days->addItem(LANGUAGE_SRC_GetResourceString("IDCS_30_DAYS"), 30);
    m_days->setCurrentIndex(0);
}

LogMaintainDlg::~LogMaintainDlg() = default;

void LogMaintainDlg::resizeEvent(QResizeEvent* event)
{
    TitleViewBase::resizeEvent(event);
    m_section->setGeometry(0, -10, 250, 30);
    m_separator->setGeometry(255, 5, 500, 1);
    m_field->setGeometry(0, 26, 250, 30);
    m_days->setGeometry(270, 30, 200, 26);
    m_cancel->setGeometry(374, 110, 90, 32);
    m_ok->setGeometry(500, 110, 90, 32);
}

void LogMaintainDlg::showEvent(QShowEvent* event)
{
    // A setting that cannot be read, or a value not offered, shows the first choice, never the
    // choice of an earlier opening.
    QDomDocument doc;
    m_value = 0;
    if (SystemPage::ItemDocument(kRetentionItem, doc)) {
        const QDomNodeList days = doc.elementsByTagName(QStringLiteral("LogLiveDays"));
        m_value = days.isEmpty() ? 0 : days.at(0).toElement().text().toInt();
    }
    const int index = m_days->findData(m_value);
    m_days->setCurrentIndex(index >= 0 ? index : 0);
    TitleViewBase::showEvent(event);
}

void LogMaintainDlg::slot_Enter()
{
    m_value = m_days->currentData().toInt();
    const int32_t days = m_value;
    if (!SystemPage::Commit(CONFIGPACK_DATA_ITEM_ID::ITEM_LOG_MAINTAIN_INFO, &days, sizeof days))
        return;
    CAppLogCtrl::Instance()->ApplyLogKeepDays();
    TitleViewBase::slot_Enter();
}
