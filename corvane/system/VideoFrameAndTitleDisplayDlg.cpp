#include "corvane/system/VideoFrameAndTitleDisplayDlg.h"

#include <QButtonGroup>
#include <QDomDocument>

#include "corvane/config/CfgItemSimple.h"
#include "corvane/config/ConfigRecords.h"
#include "corvane/system/SystemPageSupport.h"
#include "corvane/widgets/BEXWidgets.h"
#include "layer3_abstract/ConfigPackStruct.h"
#include "lexora/Lexora.h"

namespace {
enum : uint32_t { PROPORTION_FILL = 3, PROPORTION_ORIGINAL = 4 };
}

VideoFrameAndTitleDisplayDlg::VideoFrameAndTitleDisplayDlg(QWidget* parent)
    : TitleViewBase(parent)
{
    setObjectName(QStringLiteral("VideoFrameAndTitleDisplayDlg"));
    initWidget();
    initStyleSheet();
}

VideoFrameAndTitleDisplayDlg::~VideoFrameAndTitleDisplayDlg() = default;

void VideoFrameAndTitleDisplayDlg::initWidget()
{
    setMainTitle(LANGUAGE_SRC_GetResourceString("IDCS_VIDEO_SCREEN_CONFIG"));
    setChildTitle(LANGUAGE_SRC_GetResourceString("IDCS_VIDEO_SCREEN_CONFIG_ILLUSTRATE"));
    QWidget* area = body();
    area->setMinimumSize(1024, 250);
    m_titleCaption = new BEXLabel(LANGUAGE_SRC_GetResourceString("IDCS_VIDEO_TITLE_DISPLAY"), area);
    m_titleBar = SystemPage::NewSectionBar(area);
    m_titleLabel = new BEXLabel(LANGUAGE_SRC_GetResourceString("IDCS_TITLE_FORMAT"), area);
    m_title = new BEXComboBox(area);
    m_scaleCaption = new BEXLabel(LANGUAGE_SRC_GetResourceString("IDCS_VIDEO_SCALE"), area);
    m_scaleBar = SystemPage::NewSectionBar(area);
    m_original = new BEXRadioButton(LANGUAGE_SRC_GetResourceString("IDCS_ORIGINAL_PROPORTION"), area);
    m_fill = new BEXRadioButton(LANGUAGE_SRC_GetResourceString("IDCS_FULL_SCREEN_2"), area);
    auto* group = new QButtonGroup(this);
    group->setExclusive(true);
    group->addButton(m_original);
    group->addButton(m_fill);
    m_original->setChecked(true);
    const char* items[] = {"IDCS_NULL", "IDCS_DEVC_MP_NAME", "IDCS_DEVICE_MP_NAME"};
    for (int i = 0; i < 3; ++i)
        m_title->addItem(LANGUAGE_SRC_GetResourceString(items[i]), i + 1);
    m_title->setCurrentIndex(0);
}

void VideoFrameAndTitleDisplayDlg::initStyleSheet()
{
    for (BEXLabel* label : {m_titleCaption, m_titleLabel, m_scaleCaption})
        label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
}

void VideoFrameAndTitleDisplayDlg::resizeEvent(QResizeEvent* event)
{
    TitleViewBase::resizeEvent(event);
    m_titleCaption->setGeometry(20, 20, 160, 25);
    m_titleBar->setGeometry(190, 32, 600, 1);
    m_titleLabel->setGeometry(40, 60, 160, 25);
    m_title->setGeometry(210, 60, 220, 25);
    m_scaleCaption->setGeometry(20, 110, 160, 25);
    m_scaleBar->setGeometry(190, 122, 600, 1);
    m_original->setGeometry(210, 150, 220, 25);
    m_fill->setGeometry(450, 150, 220, 25);
    m_cancel->setGeometry(550, 200, 90, 30);
    m_ok->setGeometry(670, 200, 90, 30);
}

void VideoFrameAndTitleDisplayDlg::showEvent(QShowEvent* event)
{
    QDomDocument doc;
    _tagVideo_Display_Param record{};
    // What the setting lacks takes the fresh page's choice, never one of an earlier opening.
    if (SystemPage::ItemDocument(265, doc))
        CCfgItem_VideoParam::xmlExplain(record, doc);
    const int index = m_title->findData(static_cast<int>(record.titleFormat));
    m_title->setCurrentIndex(index >= 0 ? index : 0);
    if (record.proportion == PROPORTION_FILL)
        m_fill->setChecked(true);
    else
        m_original->setChecked(true);
    TitleViewBase::showEvent(event);
}

void VideoFrameAndTitleDisplayDlg::slot_Enter()
{
    _tagVideo_Display_Param record{};
    record.proportion = m_original->isChecked() ? PROPORTION_ORIGINAL : PROPORTION_FILL;
    record.titleFormat = static_cast<uint32_t>(m_title->currentData().toInt());
    if (SystemPage::Commit(CONFIGPACK_DATA_ITEM_ID::ITEM_VIDEO_PARAM, &record, sizeof record))
        TitleViewBase::slot_Enter();
}
