#include "corvane/views/TimeSectionInputBox.h"

#include "corvane/widgets/BEXDateTimeEdit.h"
#include "corvane/widgets/BEXWidgets.h"
#include "corvane/widgets/StretchImage.h"
#include "lexora/Lexora.h"

namespace DEVICE {

namespace {

BEXDateTimeEdit* MinuteEdit(QWidget* parent)
{
    auto* edit = new BEXDateTimeEdit(QTime(0, 0), parent);
    edit->setDisplayFormat(QStringLiteral("HH:mm"));
    edit->setTime(QTime(0, 0));
    return edit;
}

} // namespace

TimeSectionInputBox::TimeSectionInputBox(const QString& title, QWidget* parent)
    : CustomDialog(parent)
    , m_beginLabel(new BEXLabel(LANGUAGE_SRC_GetResourceString("IDCS_DEVC_START_TIME"), this))
    , m_endLabel(new BEXLabel(LANGUAGE_SRC_GetResourceString("IDCS_DEVC_END_TIME"), this))
    , m_begin(MinuteEdit(this))
    , m_end(MinuteEdit(this))
    , m_ok(new BEXPushButton(LANGUAGE_SRC_GetResourceString("IDCS_OK"), this))
    , m_cancel(new BEXPushButton(LANGUAGE_SRC_GetResourceString("IDCS_CANCEL"), this))
{
    setTitle(title);
    setWindowTitle(title);
    m_beginLabel->setStyleSheet(QStringLiteral("QLabel {color: #dcc8ec; font: 12px ;}"));
    m_endLabel->setStyleSheet(QStringLiteral("QLabel {color: #dcc8ec; font: 12px;}"));
    m_ok->setDefault(true);
    connect(m_ok, &QPushButton::clicked, this, &TimeSectionInputBox::slot_Enter);
    connect(m_cancel, &QPushButton::clicked, this, &TimeSectionInputBox::slot_cancel);
    resize(425, 230);
}

TimeSectionInputBox::~TimeSectionInputBox() = default;

QTime TimeSectionInputBox::getBeginTime() const
{
    return m_begin->time();
}

QTime TimeSectionInputBox::getEndTime() const
{
    return m_end->time();
}

void TimeSectionInputBox::slot_Enter()
{
    if (getBeginTime() >= getEndTime()) {
        TimeSectionInputWarningBox warning(this);
        warning.exec();
        return;
    }
    accept();
}

void TimeSectionInputBox::slot_cancel()
{
    reject();
}

void TimeSectionInputBox::resizeEvent(QResizeEvent* event)
{
    CustomDialog::resizeEvent(event);
    m_beginLabel->setGeometry(100, 70, 60, 25);
    m_endLabel->setGeometry(100, 110, 60, 25);
    m_begin->setGeometry(170, 70, 150, 25);
    m_end->setGeometry(170, 110, 150, 25);
    m_cancel->setGeometry(100, 170, 89, 31);
    m_ok->setGeometry(220, 170, 89, 31);
}

TimeSectionInputWarningBox::TimeSectionInputWarningBox(QWidget* parent)
    : CustomDialog(parent)
    , m_icon(new AdaptImage(QStringLiteral(":/skin/Error.ico"), this))
    , m_text(new BEXLabel(LANGUAGE_SRC_GetResourceString("IDCS_PROMPT_INVALID_SNIPPET_TIME"), this))
    , m_line(new QWidget(this))
    , m_ok(new BEXPushButton(LANGUAGE_SRC_GetResourceString("IDCS_OK"), this))
{
    m_text->setWordWrap(true);
    m_line->setStyleSheet(QStringLiteral(
        "background: qlineargradient(x1:0, y1:0, x2:1, y2:0, stop:0 rgba(44,55,66,0), "
        "stop:0.2 rgb(44,55,66), stop:0.8 rgb(44,55,66), stop:1 rgba(44,55,66,0));"));
    m_ok->setDefault(true);
    connect(m_ok, &QPushButton::clicked, this, &TimeSectionInputWarningBox::slot_Enter);
    resize(450, 200);
}

TimeSectionInputWarningBox::~TimeSectionInputWarningBox() = default;

void TimeSectionInputWarningBox::slot_Enter()
{
    accept();
}

void TimeSectionInputWarningBox::resizeEvent(QResizeEvent* event)
{
    CustomDialog::resizeEvent(event);
    const int w = width();
    const int h = height();
    m_icon->setGeometry(20, 60, 48, 48);
    m_text->setGeometry(80, 60, w - 21 - 80, 48);
    m_line->setGeometry(10, h - 65, w - 21, 1);
    m_ok->setGeometry((w - 90) / 2, h - 50, 90, 30);
}

} // namespace DEVICE
