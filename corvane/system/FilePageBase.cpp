#include "corvane/system/FilePageBase.h"

#include "corvane/widgets/BEXWidgets.h"
#include "lexora/Lexora.h"

FilePageBase::FilePageBase(const char* caption, const char* button, const Dialog& dialog, QWidget* parent)
    : TitleLineViewBase(parent),
      m_caption(new BEXLabel(LANGUAGE_SRC_GetResourceString(caption), body())),
      m_file(new BEXLineEdit(body())),
      m_browse(new BEXPushButton(LANGUAGE_SRC_GetResourceString(button), body())),
      m_dialog(dialog)
{
    m_caption->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_file->setReadOnly(true);
    m_ok->setEnabled(false);
}

FilePageBase::~FilePageBase() = default;

void FilePageBase::resizeEvent(QResizeEvent* event)
{
    TitleLineViewBase::resizeEvent(event);
    m_caption->setGeometry(40, 30, 160, 30);
    m_file->setGeometry(210, 30, 420, 30);
    m_browse->setGeometry(640, 30, 120, 30);
    m_cancel->setGeometry(550, 90, 90, 30);
    m_ok->setGeometry(670, 90, 90, 30);
}

void FilePageBase::showEvent(QShowEvent* event)
{
    m_file->clear();
    m_ok->setEnabled(false);
    TitleLineViewBase::showEvent(event);
}

void FilePageBase::browse()
{
    const QString name = SystemPage::ChooseFile(
        this, m_dialog.kind, m_dialog.caption ? LANGUAGE_SRC_GetResourceString(m_dialog.caption) : QString(),
        m_dialog.folder ? QString::fromUtf8(m_dialog.folder) : QString(),
        LANGUAGE_SRC_GetResourceString(m_dialog.filter) + QStringLiteral(" (*.dat)"));
    if (!name.isEmpty())
        m_file->setText(name);
    m_ok->setEnabled(!name.isEmpty());
}
