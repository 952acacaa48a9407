/*
 * Builds four small dialogs that ask one question or edit one value and end through accept() or
 * reject(). The constructors create the child widgets, connect the buttons and set a size;
 * placement is left to the resizeEvent overrides, which work from the current width and height.
 * The two prompts carry no data, so their answer is just how they were closed. The e-mail and time
 * boxes also store what was entered before they accept, and the caller reads it back through a
 * getter.
 */
#include "corvane/devices/DevicePromptBoxes.h"

#include "corvane/devices/DeviceTexts.h"
#include "corvane/widgets/BEXDateTimeEdit.h"
#include "corvane/widgets/BEXWidgets.h"
#include "corvane/widgets/StretchImage.h"
#include "corvane/widgets/Zanth_MessageBox.h"

#include <QRegExp>

namespace DEVICE {

namespace {

// Icon, text, separator and two buttons at the bottom right: the layout of the two prompts.
void LayoutPrompt(QWidget* box, AdaptImage* icon, BEXLabel* text, QWidget* line, QPushButton* first,
                  QPushButton* second)
{
    // The buttons and the separator hang off the right and bottom edges, while icon and text start
    // at fixed offsets. In a 450 x 200 box the first button sits at x 240 and the second at x 340,
    // both at y 150.
    const int w = box->width();
    const int h = box->height();
    icon->setGeometry(20, 60, 48, 48);
    // The text ends at y 118 and the separator is drawn at h - 65, which is y 120 in the
    // 185-pixel-high network prompt. A box lower than 183 would put the line through the text
    // area.
    text->setGeometry(80, 50, w - 100, 68);
    line->setGeometry(10, h - 65, w - 21, 1);
    first->setGeometry(w - 210, h - 50, 90, 30);
    second->setGeometry(w - 110, h - 50, 90, 30);
}

} // namespace

QWidget* NewPromptSeparator(QWidget* parent, const char* colour)
{
    auto* line = new QWidget(parent);
    // The colour must be a bare "r,g,b" triple, because it is pasted into both rgb(%1) and
    // rgba(%1,0); a name or a #hex value would not parse there. One arg() call fills all four %1
    // places.
    line->setStyleSheet(QStringLiteral("background: qlineargradient(x1:0, y1:0, x2:1, y2:0, "
                                       "stop:0 rgba(%1,0), stop:0.2 rgb(%1), stop:0.8 rgb(%1), "
                                       "stop:1 rgba(%1,0));")
                            .arg(QLatin1String(colour)));
    return line;
}

// ---- DeleteBox

DeleteBox::DeleteBox(QWidget* parent)
    : CustomDialog(parent)
    , m_icon(new AdaptImage(QStringLiteral(":/skin/Question.ico"), this))
    , m_text(new BEXLabel(Text("IDCS_DEVC_SURE_TO_DELETE"), this))
    , m_line(NewPromptSeparator(this))
    , m_yes(new BEXPushButton(Text("IDCS_YES"), this))
    , m_no(new BEXPushButton(Text("IDCS_NO"), this))
{
    setStyleSheet(QStringLiteral("color: white;"));
    m_text->setWordWrap(true);
    m_yes->setDefault(true);
    connect(m_yes, &QPushButton::clicked, this, &DeleteBox::slot_yes);
    connect(m_no, &QPushButton::clicked, this, &DeleteBox::slot_no);
    resize(450, 200);
}

void DeleteBox::slot_yes()
{
    accept();
}

void DeleteBox::slot_no()
{
    reject();
}

void DeleteBox::resizeEvent(QResizeEvent* event)
{
    CustomDialog::resizeEvent(event);
    LayoutPrompt(this, m_icon, m_text, m_line, m_yes, m_no);
}

// ---- EMailBox

EMailBox::EMailBox(bool withName, int nameMaxLen, int addressMaxLen, QWidget* parent)
    : CustomDialog(parent)
    , m_withName(withName)
    , m_nameMaxLen(nameMaxLen)
    , m_addressMaxLen(addressMaxLen)
    , m_nameLabel(new BEXLabel(Text("IDCS_DEVC_USER_NAME"), this))
    , m_nameEdit(new BEXLineEdit(this))
    , m_addressLabel(new BEXLabel(Text("IDCS_EMAIL_ADDRESS"), this))
    , m_addressEdit(new BEXLineEdit(this))
    , m_save(new BEXPushButton(Text("IDCS_SAVE"), this))
    , m_cancel(new BEXPushButton(Text("IDCS_CANCEL"), this))
{
    setStyleSheet(QStringLiteral("color: #BBBBBB; font: 13px;"));
    m_nameLabel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_addressLabel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // A limit of 0 or less leaves the editor at its default maximum length.
    if (nameMaxLen > 0)
        m_nameEdit->setMaxLength(nameMaxLen);
    if (addressMaxLen > 0)
        m_addressEdit->setMaxLength(addressMaxLen);
    m_nameLabel->setVisible(withName);
    m_nameEdit->setVisible(withName);
    m_save->setDefault(true);
    connect(m_save, &QPushButton::clicked, this, &EMailBox::slot_save);
    connect(m_cancel, &QPushButton::clicked, this, &EMailBox::slot_cancel);
    resize(450, 250);
}

void EMailBox::SetEmailInfo(const QString& name, const QString& address)
{
    // The members hold the last accepted values and the editors hold the working copy. Filling
    // both here means that a cancelled box still returns what it was given.
    m_name = name;
    m_address = address;
    m_nameEdit->setText(name);
    m_addressEdit->setText(address);
}

void EMailBox::GetEmailInfo(QString& name, QString& address) const
{
    name = m_name;
    address = m_address;
}

bool EMailBox::IsValidAddress(const QString& address)
{
    // The device's own pattern writes the first class as "_.-+", a reversed range that
    // QRegularExpression refuses; spelled out it keeps the old set (',' included) and the
    // unescaped '.' of the domain.
    static const QRegExp pattern(QStringLiteral("^([a-zA-Z0-9_.+,-])+@(([a-zA-Z0-9-])+.)+([a-zA-Z0-9]{2,4})+$"));
    return !address.isEmpty() && pattern.exactMatch(address);
}

void EMailBox::slot_save()
{
    // Without the name row the stored name is kept as it was, and its hidden editor is neither
    // read nor checked.
    QString name = m_name;
    if (m_withName) {
        name = m_nameEdit->text().trimmed();
        // Tested after trimming, so a name made only of spaces is refused as well. The box stays
        // open for another try.
        if (name.isEmpty()) {
            Zanth_MessageBox::Error(Text("IDCS_DEVC_LOGIN_INVALID_USER"), this);
            return;
        }
        CutToLimit(name, m_nameMaxLen);
    }
    QString address = m_addressEdit->text().trimmed();
    CutToLimit(address, m_addressMaxLen);
    // Checked after the cut, so the string that is tested is exactly the one that gets stored;
    // cutting later could shorten an address that had already passed.
    if (!IsValidAddress(address)) {
        Zanth_MessageBox::Error(Text("IDCS_DEVC_PROMPT_INVALID_EMAIL"), this);
        return;
    }
    // Both values are written only once both checks have passed, so a refused save never leaves a
    // new name beside an old address.
    m_name = name;
    m_address = address;
    accept();
}

void EMailBox::slot_cancel()
{
    reject();
}

void EMailBox::resizeEvent(QResizeEvent* event)
{
    CustomDialog::resizeEvent(event);
    const int w = width();
    const int h = height();
    // With the name row the two rows start at y 70 and 115; without it the single address row
    // starts at 90.
    int y = m_withName ? 70 : 90;
    if (m_withName) {
        m_nameLabel->setGeometry(20, y, 130, 26);
        m_nameEdit->setGeometry(160, y, 240, 26);
        y += 45;
    }
    m_addressLabel->setGeometry(20, y, 130, 26);
    m_addressEdit->setGeometry(160, y, 240, 26);
    m_save->setGeometry(w - 210, h - 50, 90, 30);
    m_cancel->setGeometry(w - 110, h - 50, 90, 30);
}

// ---- ManualCalibrateTimeBox

ManualCalibrateTimeBox::ManualCalibrateTimeBox(QWidget* parent)
    : CustomDialog(parent)
    , m_sync(new BEXCheckBox(Text("IDCS_DEVC_SYC_PC"), this))
    , m_label(new BEXLabel(Text("IDCS_DEVC_MANUSLLY_MODIFY"), this))
    , m_time(new BEXDateTimeEdit(QDateTime::currentDateTime(), this))
    , m_save(new BEXPushButton(Text("IDCS_SAVE"), this))
    , m_cancel(new BEXPushButton(Text("IDCS_CANCEL"), this))
{
    setTitle(Text("IDCS_DEVC_MANUSLLY_CALIBRATE"));
    m_label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_time->setDisplayFormat(QStringLiteral("yyyy-MM-dd hh:mm:ss"));
    m_sync->setChecked(true);
    // Set by hand because the box is ticked before toggled is connected, so slot_checkSynPCTime
    // does not run for the initial state.
    m_time->setEnabled(false);
    m_save->setDefault(true);
    connect(m_sync, &QCheckBox::toggled, this, &ManualCalibrateTimeBox::slot_checkSynPCTime);
    connect(m_save, &QPushButton::clicked, this, &ManualCalibrateTimeBox::slot_save);
    connect(m_cancel, &QPushButton::clicked, this, &ManualCalibrateTimeBox::slot_cancel);
    resize(425, 230);
}

void ManualCalibrateTimeBox::getManualTime(QDateTime& time) const
{
    // Until a save has happened m_acceptedAt is invalid and the editor's value is returned even
    // with the box ticked.
    time = m_sync->isChecked() && m_acceptedAt.isValid() ? m_acceptedAt : m_time->dateTime();
}

void ManualCalibrateTimeBox::slot_checkSynPCTime(bool checked)
{
    // Disabling only blocks input: the editor keeps its value, which is back in use once the box
    // is unticked.
    m_time->setEnabled(!checked);
}

void ManualCalibrateTimeBox::slot_save()
{
    // Taken before accept(), so the time is in place for whatever reacts to the dialog closing. It
    // is recorded with the box unticked too, but getManualTime then passes over it.
    m_acceptedAt = QDateTime::currentDateTime();
    accept();
}

void ManualCalibrateTimeBox::slot_cancel()
{
    reject();
}

void ManualCalibrateTimeBox::resizeEvent(QResizeEvent* event)
{
    CustomDialog::resizeEvent(event);
    const int w = width();
    const int h = height();
    m_sync->setGeometry(60, 60, 300, 26);
    m_label->setGeometry(20, 110, 130, 26);
    m_time->setGeometry(160, 110, 200, 26);
    // Cancel is on the left and save at the right edge here, the reverse of EMailBox.
    m_cancel->setGeometry(w - 210, h - 50, 90, 30);
    m_save->setGeometry(w - 110, h - 50, 90, 30);
}

// ---- NetWorkConfigPromptBox

NetWorkConfigPromptBox::NetWorkConfigPromptBox(QWidget* parent)
    : CustomDialog(parent)
    , m_icon(new AdaptImage(QStringLiteral(":/skin/Warning.ico"), this))
    , m_text(new BEXLabel(Text("IDCS_DEVC_PROMPT_SAVE_DEVICE_NET_CONFIG"), this))
    , m_line(NewPromptSeparator(this))
    , m_save(new BEXPushButton(Text("IDCS_SAVE"), this))
    , m_cancel(new BEXPushButton(Text("IDCS_CANCEL"), this))
{
    m_text->setStyleSheet(QStringLiteral("color: white"));
    m_text->setWordWrap(true);
    m_save->setDefault(true);
    connect(m_save, &QPushButton::clicked, this, &NetWorkConfigPromptBox::slot_save);
    connect(m_cancel, &QPushButton::clicked, this, &NetWorkConfigPromptBox::slot_cancel);
    resize(430, 185);
}

void NetWorkConfigPromptBox::slot_save()
{
    accept();
}

void NetWorkConfigPromptBox::slot_cancel()
{
    reject();
}

void NetWorkConfigPromptBox::resizeEvent(QResizeEvent* event)
{
    CustomDialog::resizeEvent(event);
    // Cancel is passed as the first button and so lands left of save, whereas DeleteBox puts its
    // confirming button first.
    LayoutPrompt(this, m_icon, m_text, m_line, m_cancel, m_save);
}

} // namespace DEVICE
