/*
 * Asks for a name in a small dialog and closes with acceptance only when the trimmed text is not
 * empty. The caller may put a name in first, and reads the result with getName, which trims and
 * shortens the text anew at each call.
 */
#include "corvane/views/ModifyNameDlg.h"

#include "corvane/widgets/BEXWidgets.h"
#include "corvane/widgets/Zanth_MessageBox.h"
#include "layer3_abstract/qt/AppHelper.h"
#include "lexora/Lexora.h"

ModifyNameDlg::ModifyNameDlg(const QString& title, QWidget* parent)
    : CustomDialog(parent)
{
    resize(420, 170);
    setTitle(title);
    m_label = new BEXLabel(LANGUAGE_SRC_GetResourceString("IDCS_NAME"), this);
    m_label->setTextFormat(Qt::PlainText);
    m_edit = new BEXLineEdit(this);
    // This limit counts characters, so getName still has to cut by bytes: 60 characters of three
    // bytes each would make 180.
    m_edit->setMaxLength(MAX_NAME);
    m_ok = new BEXPushButton(LANGUAGE_SRC_GetResourceString("IDCS_OK"), this);
    m_cancel = new BEXPushButton(LANGUAGE_SRC_GetResourceString("IDCS_CANCEL"), this);
    m_label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_edit->setFocus(Qt::OtherFocusReason);
    connect(m_ok, &QPushButton::clicked, this, &ModifyNameDlg::slot_ButtonOK);
    connect(m_cancel, &QPushButton::clicked, this, &QDialog::reject);
    m_ok->setDefault(true);
}

ModifyNameDlg::~ModifyNameDlg() = default;

void ModifyNameDlg::setName(const QString& name)
{
    m_edit->setText(name);
    m_edit->selectAll();
}

QString ModifyNameDlg::getName() const
{
    QString name = m_edit->text().trimmed();
    CAppHelper::StringCutBytesByUTF8(name, MAX_NAME);
    return name;
}

void ModifyNameDlg::resizeEvent(QResizeEvent* event)
{
    CustomDialog::resizeEvent(event);
    m_label->setGeometry(0, 65, 105, 26);
    m_edit->setGeometry(115, 65, 235, 26);
    m_cancel->setGeometry(145, 120, 90, 32);
    m_ok->setGeometry(265, 120, 90, 32);
}

void ModifyNameDlg::slot_ButtonOK()
{
    // The same trimming as in getName, so a name of blanks is refused too; returning without
    // accept keeps the dialog open with the text in place.
    if (m_edit->text().trimmed().isEmpty()) {
        Zanth_MessageBox::Error(LANGUAGE_SRC_GetResourceString("IDCS_NAME_INVALID_PAGE_NAME_EMPTY"), this);
        return;
    }
    accept();
}
