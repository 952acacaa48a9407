#include "corvane/live/MonitorSpotPTZCruiseAddDlg.h"

#include <QFontMetrics>

#include "corvane/widgets/BEXWidgets.h"
#include "corvane/widgets/TreeWidgets.h"
#include "corvane/widgets/Zanth_MessageBox.h"
#include "layer3_abstract/qt/AppHelper.h"
#include "lexora/Lexora.h"

namespace {

QString T(const char* id)
{
    return LANGUAGE_SRC_GetResourceString(id);
}

const int kCentred = Qt::AlignHCenter | Qt::AlignVCenter;

} // namespace

MonitorSpotPTZCruiseAddDlg::MonitorSpotPTZCruiseAddDlg(const QString& title, QWidget* parent) : CustomDialog(parent)
{
    resize(530, 440);
    setTitle(title);
    m_nameCaption = new BEXLabel(T("IDCS_DEVC_CRUISE_LINE_NAME"), this);
    m_nameCaption->setAlignment(Qt::AlignRight | Qt::AlignHCenter | Qt::AlignVCenter);
    m_name = new BEXLineEdit(this);
    m_name->setMaxLength(NAME_MAX_CHARS);
    m_listCaption = new BEXLabel(T("IDCS_DEVC_PRESET_POINT_LIST"), this);
    m_list = new VistaTreeWidget(this);
    m_list->setColumnCount(4);
    m_list->setHeaderLabels(
        {T("IDCS_DEVC_SERIAL_NUMBER"), T("IDCS_DEVC_PRESET_POINT_NAME"), T("IDCS_DEVC_SPEED"), T("IDCS_DEVC_TIME")});
    m_add = new BEXPushButton(T("IDCS_DEVC_ADD_PRESET"), this);
    m_modify = new BEXPushButton(T("IDCS_DEVC_MODIFY"), this);
    m_modify->setEnabled(false);
    m_delete = new BEXPushButton(T("IDCS_DEVC_DELETE"), this);
    m_delete->setEnabled(false);
    m_ok = new BEXPushButton(T("IDCS_OK"), this);
    m_cancel = new BEXPushButton(T("IDCS_CANCEL"), this);
    connect(m_add, &QPushButton::clicked, this, &MonitorSpotPTZCruiseAddDlg::slot_addPreset);
    connect(m_modify, &QPushButton::clicked, this, &MonitorSpotPTZCruiseAddDlg::slot_modifyPreset);
    connect(m_delete, &QPushButton::clicked, this, &MonitorSpotPTZCruiseAddDlg::slot_deletePreset);
    connect(m_ok, &QPushButton::clicked, this, &MonitorSpotPTZCruiseAddDlg::slot_Enter);
    connect(m_cancel, &QPushButton::clicked, this, &MonitorSpotPTZCruiseAddDlg::slot_cancel);
    // The highlighted row decides: Qt's current row may be one the operator let go.
    connect(m_list, &QTreeWidget::itemSelectionChanged, this,
            [this] { slot_itemClicked(HighlightedRow(m_list), 0); });
    m_ok->setDefault(true);
}

MonitorSpotPTZCruiseAddDlg::~MonitorSpotPTZCruiseAddDlg() = default;

void MonitorSpotPTZCruiseAddDlg::resizeEvent(QResizeEvent* event)
{
    CustomDialog::resizeEvent(event);
    const QFontMetrics metrics(m_nameCaption->font());
    const int w = metrics.horizontalAdvance(m_nameCaption->text());
    const int t = metrics.horizontalAdvance(m_add->text());
    m_nameCaption->setGeometry(25, 50, w, 30);
    m_name->setGeometry(w + 45, 50, 130, 26);
    m_listCaption->setGeometry(25, 90, width(), 30);
    m_list->setGeometry(25, 125, 470, 205);
    m_add->setGeometry(185, 340, t + 20, 28);
    m_modify->setGeometry(25, 340, 75, 28);
    m_delete->setGeometry(105, 340, 75, 28);
    m_ok->setGeometry(415, 390, 90, 32);
    m_cancel->setGeometry(295, 390, 90, 32);
}

void MonitorSpotPTZCruiseAddDlg::SetNameReadOnly(bool readOnly)
{
    m_name->setReadOnly(readOnly);
}

void MonitorSpotPTZCruiseAddDlg::SetCruiseName(QString name)
{
    m_name->setText(name);
}

void MonitorSpotPTZCruiseAddDlg::SetDwellTimeSpeedInfo(std::list<XML_DEVICE_INFO::_ID_VALUE_>& dwellTimes, int minSpeed,
                                                       int maxSpeed)
{
    m_dwellTimes = dwellTimes;
    m_minSpeed = minSpeed;
    m_maxSpeed = maxSpeed;
}

void MonitorSpotPTZCruiseAddDlg::FillRow(QTreeWidgetItem* row, const _CRUISE_PRESET_POINT_& point)
{
    row->setData(0, Qt::UserRole, point.preset);
    row->setText(1, point.name);
    row->setText(2, QString::number(point.speed));
    row->setText(3, QString::number(point.dwellTime));
    for (int c = 0; c < 4; ++c)
        row->setTextAlignment(c, kCentred);
}

_CRUISE_PRESET_POINT_
MonitorSpotPTZCruiseAddDlg::RowPoint(const QTreeWidgetItem* row)
{
    _CRUISE_PRESET_POINT_ point;
    point.preset = row->data(0, Qt::UserRole).toInt();
    point.name = row->text(1);
    point.speed = row->text(2).toInt();
    point.dwellTime = row->text(3).toInt();
    return point;
}

void MonitorSpotPTZCruiseAddDlg::AppendRow(const _CRUISE_PRESET_POINT_& point)
{
    QTreeWidgetItem* row = new QTreeWidgetItem;
    row->setText(0, QString::number(m_list->topLevelItemCount() + 1));
    FillRow(row, point);
    m_list->addTopLevelItem(row);
}

void MonitorSpotPTZCruiseAddDlg::InitialInfo(std::list<XML_DEVICE_INFO::_PRESET_ITEM_> presets,
                                             std::list<_CRUISE_PRESET_POINT_>& points)
{
    m_presets = presets;
    m_points = points;
    m_list->clear();
    for (_CRUISE_PRESET_POINT_ point : m_points) {
        // The name comes from the current presets, empty for an unknown one.
        point.name.clear();
        for (const XML_DEVICE_INFO::_PRESET_ITEM_& p : m_presets)
            if (p.nIndex == point.preset) {
                point.name = p.strName;
                break;
            }
        AppendRow(point);
    }
}

void MonitorSpotPTZCruiseAddDlg::GetCurisePresetInfo(QString& name, std::list<_CRUISE_PRESET_POINT_>& points)
{
    name = m_cruiseName;
    points = m_points;
}

bool MonitorSpotPTZCruiseAddDlg::Choose(_CRUISE_PRESET_POINT_& point, bool change)
{
    MonitorSpotPTZSelectPresetDlg dialog;
    dialog.SetPresetInfo(m_presets);
    dialog.SetDwellTimeSpeedInfo(m_dwellTimes, m_minSpeed, m_maxSpeed);
    if (change)
        dialog.SetCurPresetInfo(point);
    if (dialog.exec() != QDialog::Accepted)
        return false;
    dialog.GetPresetInfo(point);
    return true;
}

void MonitorSpotPTZCruiseAddDlg::slot_addPreset()
{
    if (m_list->topLevelItemCount() >= m_presetMaxNum) {
        Zanth_MessageBox::Error(
            T("IDCS_DEVC_PRESET_MAX_NUM").replace(QLatin1String("%1"), QString::number(m_presetMaxNum)));
        return;
    }
    _CRUISE_PRESET_POINT_ point;
    if (Choose(point, false))
        AppendRow(point);
}

void MonitorSpotPTZCruiseAddDlg::slot_modifyPreset()
{
    QTreeWidgetItem* row = HighlightedRow(m_list);
    if (!row)
        return;
    _CRUISE_PRESET_POINT_ point = RowPoint(row);
    if (Choose(point, true))
        FillRow(row, point);
}

void MonitorSpotPTZCruiseAddDlg::slot_deletePreset()
{
    if (QTreeWidgetItem* row = HighlightedRow(m_list)) {
        delete m_list->takeTopLevelItem(m_list->indexOfTopLevelItem(row));
        for (int i = 0; i < m_list->topLevelItemCount(); ++i)
            m_list->topLevelItem(i)->setText(0, QString::number(i + 1));
    }
    m_list->setCurrentItem(nullptr);
    m_modify->setEnabled(false);
    m_delete->setEnabled(false);
}

void MonitorSpotPTZCruiseAddDlg::slot_itemClicked(QTreeWidgetItem* item, int)
{
    m_modify->setEnabled(item != nullptr);
    m_delete->setEnabled(item != nullptr);
}

void MonitorSpotPTZCruiseAddDlg::slot_Enter()
{
    QString name = m_name->text().trimmed();
    if (name.isEmpty()) {
        Zanth_MessageBox::Error(T("IDCS_DEVC_PROMPT_CRUISE_NAME_EMPTY"));
        return;
    }
    CAppHelper::StringCutBytesByUTF8(name, NAME_MAX_BYTES);
    m_cruiseName = name;
    m_points.clear();
    for (int i = 0; i < m_list->topLevelItemCount(); ++i)
        m_points.push_back(RowPoint(m_list->topLevelItem(i)));
    accept();
}

void MonitorSpotPTZCruiseAddDlg::slot_cancel()
{
    reject();
}
