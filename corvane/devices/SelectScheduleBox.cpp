#include "corvane/devices/SelectScheduleBox.h"

#include "corvane/devices/DeviceTexts.h"
#include "corvane/devices/DevicePromptBoxes.h"
#include "corvane/views/TimeSectionInputBox.h"
#include "corvane/views/ScheduleWnd.h"
#include "corvane/widgets/BEXWidgets.h"
#include "corvane/widgets/StretchImage.h"
#include "layer3_abstract/ConfigPackStruct.h"
#include "platform/wendle/Wendle.h"

#include <QAction>
#include <QFontMetrics>

#include <list>

namespace DEVICE {

namespace {

QString ModeStyle(const QString& image, const char* slice)
{
    return QStringLiteral("QPushButton { border-image: url(%1) %2; }").arg(image, QLatin1String(slice));
}

QString FullModeStyle(const QString& image)
{
    return QStringLiteral("QPushButton { border-image: url(%1) 0 32 0 64; }"
                          "QPushButton:hover { border-image: url(%1) 0 96 0 0; }"
                          "QPushButton:pressed { border-image: url(%1) 0 64 0 32; }"
                          "QPushButton:disabled { border-image: url(%1) 0 0 0 96; }")
        .arg(image);
}

const QString kAddImage = QStringLiteral(":/skin/Btn_Sch_Add_Section.png");
const QString kEraseImage = QStringLiteral(":/skin/Btn_Sch_Erase_Section.png");

} // namespace

SelectScheduleBox::SelectScheduleBox(QWidget* parent)
    : CustomDialog(parent)
    , m_background(new StretchImage(QStringLiteral(":/skin/MenuMiddle.png"), this))
    , m_addButton(new BEXButton(this))
    , m_eraseButton(new BEXButton(this))
    , m_manual(new ScheduleButton(Text("IDCS_MANUAL_INPUT"), this))
    , m_all(new ScheduleButton(Text("IDCS_SELECT_ALL"), this))
    , m_reverse(new ScheduleButton(Text("IDCS_REVERSE_SELECT"), this))
    , m_clear(new ScheduleButton(Text("IDCS_CLEAR_ALL"), this))
    , m_grid(new ScheduleWnd(this))
    , m_line(NewPromptSeparator(this, "70,87,104"))
    , m_system(new BEXPushButton(Text("IDCS_DEVC_USE_SYS_SCHEDULE"), this))
    , m_menu(new BEXMenu(this))
    , m_ok(new BEXPushButton(Text("IDCS_OK"), this))
    , m_cancel(new BEXPushButton(Text("IDCS_CANCEL"), this))
{
    setTitle(Text("IDCS_SELECT_SCHEDULE"));
    m_addButton->setStyleSheet(FullModeStyle(kAddImage));
    m_eraseButton->setStyleSheet(FullModeStyle(kEraseImage));
    m_addButton->setCheckable(true);
    m_addButton->setChecked(true);
    m_grid->resizeItem(910, 85);

    CSchItemIterator schedules;
    while (schedules.HasNext() && schedules.GetNext()) {
        char name[256] = {};
        schedules.GetItemName(name, sizeof name);
        QAction* action = m_menu->addAction(QIcon(), QString::fromUtf8(name));
        action->setData(schedules.GetItemID());
        connect(action, &QAction::triggered, this, &SelectScheduleBox::slot_selectSchedule);
    }
    m_system->setMenu(m_menu);
    m_system->setEnabled(!m_menu->actions().isEmpty());

    m_ok->setDefault(true);
    connect(m_addButton, &QPushButton::clicked, this, &SelectScheduleBox::slot_addSchedule);
    connect(m_eraseButton, &QPushButton::clicked, this, &SelectScheduleBox::slot_eraseSchedule);
    connect(m_manual, &QPushButton::clicked, this, &SelectScheduleBox::slot_manualInput);
    connect(m_all, &QPushButton::clicked, this, &SelectScheduleBox::slot_allSelect);
    connect(m_reverse, &QPushButton::clicked, this, &SelectScheduleBox::slot_reverseSelect);
    connect(m_clear, &QPushButton::clicked, this, &SelectScheduleBox::slot_clear);
    connect(m_ok, &QPushButton::clicked, this, &SelectScheduleBox::slot_enter);
    connect(m_cancel, &QPushButton::clicked, this, &SelectScheduleBox::slot_cancel);
    resize(940, 730);
}

SelectScheduleBox::~SelectScheduleBox() = default;

void SelectScheduleBox::setSchedule(const WeekSchedule& week)
{
    m_grid->clear();
    for (auto day = week.constBegin(); day != week.constEnd(); ++day) {
        const QVector<tagPairPointAndTime>& spans = day.value();
        for (int i = 0; i + 1 < spans.size(); i += 2)
            m_grid->addScheduleTimeSection(day.key(), spans[i].time, spans[i + 1].time);
    }
}

void SelectScheduleBox::getSchedule(WeekSchedule& week) const
{
    for (int day = 0; day < 7; ++day) {
        QVector<tagPairPointAndTime> spans;
        m_grid->getScheduleTimeSection(day, spans);
        for (tagPairPointAndTime& end : spans)
            end.point = QPoint();
        week.insert(day, spans);
    }
}

void SelectScheduleBox::showMode()
{
    m_addButton->setChecked(m_addMode);
    m_addButton->setStyleSheet(ModeStyle(kAddImage, m_addMode ? "0 64 0 32" : "0 32 0 64"));
    m_eraseButton->setStyleSheet(ModeStyle(kEraseImage, m_addMode ? "0 32 0 64" : "0 64 0 32"));
}

void SelectScheduleBox::slot_addSchedule()
{
    m_addMode = true;
    m_grid->setEarse(false);
    showMode();
}

void SelectScheduleBox::slot_eraseSchedule()
{
    m_addMode = false;
    m_grid->setEarse(true);
    showMode();
}

void SelectScheduleBox::slot_manualInput()
{
    TimeSectionInputBox box(Text(m_addMode ? "IDCS_MANUAL_INPUT_ADD_TIME" : "IDCS_MANUAL_INPUT_DELETE_TIME"), this);
    if (box.exec() == QDialog::Accepted)
        m_grid->manualInput(box.getBeginTime(), box.getEndTime());
}

void SelectScheduleBox::slot_allSelect()
{
    m_grid->allSelect();
}

void SelectScheduleBox::slot_reverseSelect()
{
    m_grid->reverseSelect();
}

void SelectScheduleBox::slot_clear()
{
    m_grid->clear();
}

void SelectScheduleBox::slot_selectSchedule()
{
    auto* action = qobject_cast<QAction*>(sender());
    if (!action)
        return;
    m_grid->clear();
    CSchItemIterator schedule(action->data().toUInt());
    if (!schedule.HasNext() || !schedule.GetNext())
        return;
    std::list<CONFIGPACK_STRUCT::_schedule_time_section> sections;
    schedule.GetSchTimeSection(sections);
    for (const CONFIGPACK_STRUCT::_schedule_time_section& section : sections)
        if (section.weekday < 7)
            m_grid->addScheduleTimeSection(int(section.weekday), unsigned(section.start), unsigned(section.end));
}

void SelectScheduleBox::slot_enter()
{
    accept();
}

void SelectScheduleBox::slot_cancel()
{
    reject();
}

void SelectScheduleBox::resizeEvent(QResizeEvent* event)
{
    CustomDialog::resizeEvent(event);
    const int w = width();
    m_background->setGeometry(15, 35, w - 30, 43);
    int right = w - 50;
    ScheduleButton* tools[4] = {m_clear, m_reverse, m_all, m_manual};
    for (ScheduleButton* tool : tools) {
        const int textWidth = tool->fontMetrics().horizontalAdvance(tool->text()) + 10;
        tool->setGeometry(right - textWidth, 50, textWidth, 20);
        right -= textWidth + 10;
    }
    right += 10;
    m_eraseButton->setGeometry(right - 50 - 32, 45, 32, 28);
    m_addButton->setGeometry(right - 50 - 32 - 20 - 32, 45, 32, 28);
    m_grid->setGeometry(15, 80, 910, 595);
    m_line->setGeometry(15, 675, w - 30, 1);
    m_system->setGeometry(30, 685, 150, 32);
    m_cancel->setGeometry(710, 685, 90, 32);
    m_ok->setGeometry(830, 685, 90, 32);
}

} // namespace DEVICE
