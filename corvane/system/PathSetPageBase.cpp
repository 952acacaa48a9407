#include "corvane/system/PathSetPageBase.h"

#include <QDomDocument>

#include <cstring>

#include "corvane/config/CfgItemSimple.h"
#include "corvane/system/SystemPageSupport.h"
#include "corvane/widgets/BEXWidgets.h"
#include "corvane/widgets/Zanth_MessageBox.h"
#include "layer3_abstract/ConfigPackStruct.h"
#include "lexora/Lexora.h"

PathSetPageBase::PathSetPageBase(char (_tagPath_Info::*field)[256], const char* caption, const char* button,
                                 QWidget* parent)
    : TitleLineViewBase(parent),
      m_field(field),
      m_caption(new BEXLabel(LANGUAGE_SRC_GetResourceString(caption), body())),
      m_path(new BEXLineEdit(body())),
      m_browse(new BEXPushButton(LANGUAGE_SRC_GetResourceString(button), body()))
{
    std::memset(&m_record, 0, sizeof m_record);
    m_caption->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_path->setReadOnly(true);
}

PathSetPageBase::~PathSetPageBase() = default;

void PathSetPageBase::resizeEvent(QResizeEvent* event)
{
    TitleLineViewBase::resizeEvent(event);
    m_caption->setGeometry(40, 30, 160, 30);
    m_path->setGeometry(210, 30, 420, 30);
    m_browse->setGeometry(640, 30, 120, 30);
    m_cancel->setGeometry(550, 90, 90, 30);
    m_ok->setGeometry(670, 90, 90, 30);
}

void PathSetPageBase::showEvent(QShowEvent* event)
{
    m_path->clear();
    // The other paths of the record are saved along: none may come from an earlier opening.
    std::memset(&m_record, 0, sizeof m_record);
    QDomDocument doc;
    if (SystemPage::ItemDocument(266, doc) && CCfgItem_PathSet::xmlExplain(m_record, doc))
        m_path->setText(SystemPage::FieldText(m_record.*m_field, sizeof(m_record.*m_field)));
    m_ok->setEnabled(!m_path->text().isEmpty());
    TitleLineViewBase::showEvent(event);
}

void PathSetPageBase::browse()
{
    const QString folder = SystemPage::ChooseFile(this, SystemPage::FileDialog::Folder, QString(), m_path->text(),
                                                  QString());
    if (!folder.isEmpty())
        m_path->setText(folder);
    m_ok->setEnabled(!folder.isEmpty());
}

void PathSetPageBase::slot_Enter()
{
    QString folder = m_path->text();
    if (folder.isEmpty()) {
        Zanth_MessageBox::Error(LANGUAGE_SRC_GetResourceString("IDCS_PROMPT_EMPTY_PATH"));
        return;
    }
    if (!folder.endsWith(QLatin1Char('/')))
        folder += QLatin1Char('/');
    const QByteArray utf8 = folder.toUtf8();
    // A shortened path would name another folder.
    if (utf8.size() > 255) {
        Zanth_MessageBox::Error(LANGUAGE_SRC_GetResourceString("IDCS_PROMPT_PATH_TOO_LONG"));
        return;
    }
    _tagPath_Info record = m_record;
    SystemPage::CopyText(utf8, record.*m_field, sizeof(record.*m_field));
    if (SystemPage::Commit(CONFIGPACK_DATA_ITEM_ID::ITEM_PATH_SET, &record, sizeof record)) {
        m_record = record;
        TitleLineViewBase::slot_Enter();
    }
}
