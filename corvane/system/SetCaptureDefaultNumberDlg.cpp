#include "corvane/system/SetCaptureDefaultNumberDlg.h"

#include <QDomDocument>

#include "corvane/config/CfgItemSimple.h"
#include "corvane/config/ConfigRecords.h"
#include "corvane/system/SystemPageSupport.h"
#include "corvane/widgets/BEXWidgets.h"
#include "layer3_abstract/ConfigPackStruct.h"
#include "lexora/Lexora.h"

SetCaptureDefaultNumberDlg::SetCaptureDefaultNumberDlg(QWidget* parent)
    : TitleLineViewBase(parent),
      m_caption(new BEXLabel(LANGUAGE_SRC_GetResourceString("IDCS_SNAP_NUMBER"), body())),
      m_count(new BEXComboBox(body()))
{
    setObjectName(QStringLiteral("SetCaptureDefaultNumberDlg"));
    setMainTitle(LANGUAGE_SRC_GetResourceString("IDCS_SNAP_SET"));
    setChildTitle(LANGUAGE_SRC_GetResourceString("IDCS_SNAP_SET_ILLUSTRATE"));
    m_caption->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    for (int n = 1; n <= 10; ++n)
        m_count->addItem(QString::number(n), n);
    // The store's default stays selected when the stored count matches no item.
    m_count->setCurrentIndex(m_count->findData(5));
    QDomDocument doc;
    _tagSnap_Frame_Num record{};
    if (SystemPage::ItemDocument(264, doc) && CCfgItem_SnapFrameCount::xmlExplain(record, doc)) {
        const int index = m_count->findData(static_cast<int>(record.frameNum));
        if (index >= 0)
            m_count->setCurrentIndex(index);
    }
}

SetCaptureDefaultNumberDlg::~SetCaptureDefaultNumberDlg() = default;

void SetCaptureDefaultNumberDlg::resizeEvent(QResizeEvent* event)
{
    TitleLineViewBase::resizeEvent(event);
    m_caption->setGeometry(40, 30, 200, 30);
    m_count->setGeometry(250, 30, 200, 30);
    m_cancel->setGeometry(550, 90, 90, 30);
    m_ok->setGeometry(670, 90, 90, 30);
}

void SetCaptureDefaultNumberDlg::slot_Enter()
{
    _tagSnap_Frame_Num record{};
    record.frameNum = static_cast<uint32_t>(m_count->currentData().toInt());
    if (SystemPage::Commit(CONFIGPACK_DATA_ITEM_ID::ITEM_SNAP_FRAME_COUNT, &record, sizeof record))
        TitleLineViewBase::slot_Enter();
}
