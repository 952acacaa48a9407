/*
 * Holds the week editor and its tool buttons for pages that edit a schedule. Brush and eraser
 * switch the mode, the other buttons act on the week at once or through a time dialog, and a
 * derived page calls collectWeek when it saves. Positions are fixed numbers inside a body of at
 * least 970 by 725, with the text buttons fitted to their captions.
 */
#include "corvane/users/ScheduleEditPage.h"

#include <QFontMetrics>

#include "corvane/views/TimeSectionInputBox.h"
#include "corvane/users/ScheduleData.h"
#include "corvane/users/UserRightTexts.h"
#include "corvane/views/ScheduleWnd.h"
#include "corvane/widgets/BEXWidgets.h"
#include "corvane/widgets/StretchImage.h"

using USER_RIGHT::Text;

namespace {
const char* const BRUSH = ":/skin/Btn_Sch_Add_Section.png";
const char* const ERASER = ":/skin/Btn_Sch_Erase_Section.png";

// The strips hold four 32-pixel states: hover, pressed, normal, disabled.
QString FourStates(const char* image)
{
    // The numbers cut top, right, bottom and left, leaving one state of the 128-pixel strip: 32
    // off the right and 64 off the left leave pixels 64 to 96, the normal one. The pressed rule
    // follows the hover rule so that it wins while both hold.
    return QStringLiteral("QPushButton { border-image:url(%1) 0 32 0 64}"
                          "QPushButton:hover { border-image:url(%1) 0 96 0 0}"
                          "QPushButton:pressed { border-image:url(%1) 0 64 0 32}"
                          "QPushButton:disabled { border-image:url(%1) 0 0 0 96}")
        .arg(QLatin1String(image));
}

// One rule for every state, so hovering no longer changes the picture of the chosen tool.
QString Pressed(const char* image)
{
    return QStringLiteral("QPushButton { border-image:url(%1) 0 64 0 32}").arg(QLatin1String(image));
}

QString Normal(const char* image)
{
    return QStringLiteral("QPushButton { border-image:url(%1) 0 32 0 64}").arg(QLatin1String(image));
}
} // namespace

ScheduleEditPage::ScheduleEditPage(QWidget* parent) : UserFormPage(parent, true)
{
    m_header = new StretchImage(QStringLiteral(":/skin/MenuMiddle.png"), body());
    m_brush = new BEXButton(body());
    m_eraser = new BEXButton(body());
    m_manual = new ScheduleButton(Text("IDCS_MANUAL_INPUT"), body());
    m_all = new ScheduleButton(Text("IDCS_SELECT_ALL"), body());
    m_reverse = new ScheduleButton(Text("IDCS_REVERSE_SELECT"), body());
    m_clear = new ScheduleButton(Text("IDCS_CLEAR_ALL"), body());
    m_week = new ScheduleWnd(body());
    m_week->resizeItem(880, 85);
    // Shows the brush as the chosen tool before either one is clicked.
    m_brush->setDown(true);
    m_brush->setStyleSheet(FourStates(BRUSH));
    m_eraser->setStyleSheet(FourStates(ERASER));
    connect(m_brush, &QPushButton::clicked, this, &ScheduleEditPage::slot_addSchedule);
    connect(m_eraser, &QPushButton::clicked, this, &ScheduleEditPage::slot_eraseSchedule);
    connect(m_manual, &QPushButton::clicked, this, &ScheduleEditPage::slot_manualInput);
    connect(m_all, &QPushButton::clicked, this, &ScheduleEditPage::slot_allSelect);
    connect(m_reverse, &QPushButton::clicked, this, &ScheduleEditPage::slot_reverseSelect);
    connect(m_clear, &QPushButton::clicked, this, &ScheduleEditPage::slot_clear);
    setMinimumContent(970, 725);
}

// The flag, both pictures and the week's erase mode change together here and in
// slot_eraseSchedule. The manual input title reads the flag, so they must agree.
void ScheduleEditPage::slot_addSchedule()
{
    m_brushMode = true;
    m_brush->setStyleSheet(Pressed(BRUSH));
    m_eraser->setStyleSheet(Normal(ERASER));
    m_week->setEarse(false);
}

void ScheduleEditPage::slot_eraseSchedule()
{
    m_brushMode = false;
    m_brush->setStyleSheet(Normal(BRUSH));
    m_eraser->setStyleSheet(Pressed(ERASER));
    m_week->setEarse(true);
}

void ScheduleEditPage::slot_manualInput()
{
    DEVICE::TimeSectionInputBox box(Text(m_brushMode ? "IDCS_MANUAL_INPUT_ADD_TIME" : "IDCS_MANUAL_INPUT_DELETE_TIME"),
                                    this);
    // A cancelled box leaves the week as it was.
    if (box.exec() == QDialog::Accepted)
        m_week->manualInput(box.getBeginTime(), box.getEndTime());
}

void ScheduleEditPage::slot_allSelect()
{
    m_week->allSelect();
}

void ScheduleEditPage::slot_reverseSelect()
{
    m_week->reverseSelect();
}

void ScheduleEditPage::slot_clear()
{
    m_week->clear();
}

// Replaces the contents of the caller's list. On an empty week it shows the message itself, so the
// caller just returns.
bool ScheduleEditPage::collectWeek(std::vector<SCHE_TIME_SECTION>& sections)
{
    sections = SCHEDULE_DATA::CollectWeek(m_week);
    if (!sections.empty())
        return true;
    USER_RIGHT::ErrorBox("IDCS_PROMPT_SCHEDULE_PERIOD_EMPTY", this);
    return false;
}

void ScheduleEditPage::resizeEvent(QResizeEvent* event)
{
    TitleLineViewBase::resizeEvent(event);
    m_header->setGeometry(85, 20, 880, 40);
    // Placed from right to left: a caption 48 wide gives a 60-pixel button at x 874, and the next
    // one ends at 864.
    int right = 934;
    for (ScheduleButton* b : {m_clear, m_reverse, m_all, m_manual}) {
        // The style's font must be applied before the caption is measured, or the width may not
        // fit it.
        b->ensurePolished();
        const int w = b->fontMetrics().horizontalAdvance(b->text()) + 12;
        b->setGeometry(right - w, 35, w, 20);
        right -= w + 10;
    }
    // With the manual button at x 500 the eraser goes to 417 and the brush to 365.
    const int eraserX = m_manual->x() - 51 - 32;
    m_eraser->setGeometry(eraserX, 26, 32, 28);
    m_brush->setGeometry(eraserX - 20 - 32, 26, 32, 28);
    m_week->setGeometry(85, 65, 880, 600);
    okButton()->setGeometry(880, 675, 90, 32);
    cancelButton()->setGeometry(760, 675, 90, 32);
    // The body fills the viewport but does not shrink below its content: a 1200 by 600 viewport
    // gives 1200 by 725.
    const int w = qMax(970, scrollArea() ? scrollArea()->viewport()->width() : width());
    body()->setMinimumSize(970, 725);
    if (scrollArea())
        body()->resize(w, qMax(725, scrollArea()->viewport()->height()));
}
