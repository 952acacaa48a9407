/*
 * Edits one channel's name and the two stamps in its picture, and writes them back to m_document.
 * InitialParamer fills the fields from a reply and then calls ShowDVRorIPCCtrl to place them; Save
 * goes the other way, through GetDisplayParamer and then SaveDocument. m_positionMode, set by
 * InitDisplayConfig, decides what is filled, laid out and written, so filling has to come before
 * the layout. Copying hands the same GetDisplayParamer to ApplyCopy, so a value added there is
 * copied as well unless it is tied to the own channel, as the name is.
 */
#include "corvane/channelconfig/DeviceMonitorSpotImgDisplayDlg.h"

#include <QFontMetrics>
#include <QIntValidator>

#include <algorithm>

#include "corvane/devices/MonitorSpotBoxes.h"
#include "corvane/widgets/BEXWidgets.h"
#include "layer3_abstract/qt/AppHelper.h"

using XML_DEVICE_INFO::CXmlParse;

namespace {

struct Corner {
    const char* item;
    const char* shown;
};
const Corner kCorners[] = {
    {"top_left", "IDCS_DEVC_LEFT_UP"},
    {"top_right", "IDCS_DEVC_RIGHT_UP"},
    {"bottom_left", "IDCS_DEVC_LEFT_DOWN"},
    {"bottom_right", "IDCS_DEVC_RIGHT_DOWN"},
};

// The comparison is exact, case included. An unknown name gives nullptr, and InitDisplayConfig
// then leaves that corner out of the list.
const char* CornerText(const QString& item)
{
    for (const Corner& c : kCorners)
        if (item == QLatin1String(c.item))
            return c.shown;
    return nullptr;
}

// A new page's top of a position.
constexpr int kPositionTop = 99;

// Digits only, and no number above the top can be typed (Qt's own validator lets a number of
// the top's length through while it is typed).
class PositionValidator : public QIntValidator
{
public:
    explicit PositionValidator(QObject* parent) : QIntValidator(0, kPositionTop, parent) {}
    State validate(QString& input, int& pos) const override
    {
        const State state = QIntValidator::validate(input, pos);
        bool ok = false;
        const long long value = input.toLongLong(&ok);
        // With a top of 50, Qt rates 70 as Intermediate because it has no more digits than 50;
        // here it becomes Invalid, so the second digit is refused. Empty text does not convert and
        // keeps Qt's verdict, so the field can still be cleared.
        return state != Invalid && ok && value > top() ? Invalid : state;
    }
};

// A negative number counts as 0, so the result is at least 1: 7 gives 1 and 704 gives 3.
int Digits(int value)
{
    return int(QString::number(std::max(0, value)).size());
}

// Digits within the device's range. Two characters as a rule; a device whose range or value has
// more digits keeps them, so that its value is never cut on loading.
void FillPosition(PortLineEdit* edit, int value, int bottom, int top, bool enabled)
{
    edit->setRange(std::max(0, bottom), top);
    // validator() returns a const pointer, hence the const_cast. With a validator of another kind
    // the dynamic_cast gives null and this step is skipped.
    if (auto* strict = const_cast<PositionValidator*>(dynamic_cast<const PositionValidator*>(edit->validator())))
        strict->setRange(std::max(0, bottom), top);
    // Set before the text, because QLineEdit cuts what is longer than its limit. A top of 704 with
    // a value of 20 gives a limit of 3; a top of 99 with the same value gives 2.
    edit->setMaxLength(std::max({2, Digits(top), Digits(value)}));
    edit->setText(QString::number(value));
    edit->setEnabled(enabled);
}

// The trimmed text as a number; empty or not a number gives 0.
int Position(const QLineEdit* edit)
{
    bool ok = false;
    const int v = edit->text().trimmed().toInt(&ok);
    return ok ? v : 0;
}

} // namespace

DeviceMonitorSpotImgDisplayDlg::DeviceMonitorSpotImgDisplayDlg(QWidget* parent) : DeviceMonitorSpotConfigBaseDlg(parent)
{
    setObjectName(QStringLiteral("DeviceMonitorSpotImgDisplayDlg"));
    auto label = [this](const char* id) {
        auto* l = new BEXLabel(Text(id), m_body);
        l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        return l;
    };
    auto position = [this] {
        auto* e = new PortLineEdit(m_body);
        e->setMaxLength(2);
        e->setValidator(new PositionValidator(e));
        return e;
    };
    m_nameLabel = label("IDCS_DEVC_MP_NAME");
    m_nameEdit = new BEXLineEdit(m_body);
    m_nameStamp = new BEXCheckBox(Text("IDCS_DEVC_DISPLAY_NAME_OSD"), m_body);
    m_nameXLabel = label("IDCS_DEVC_HORIZONTAL_POSITION");
    m_nameX = position();
    m_nameYLabel = label("IDCS_DEVC_VERTICAL_POSTION");
    m_nameY = position();
    m_timeStamp = new BEXCheckBox(Text("IDCS_DEVC_DISPLAY_TIMESTAMP"), m_body);
    m_timeXLabel = label("IDCS_DEVC_HORIZONTAL_POSITION");
    m_timeX = position();
    m_timeYLabel = label("IDCS_DEVC_VERTICAL_POSTION");
    m_timeY = position();
    m_positionLabel = label("IDCS_DEVC_POSITION");
    m_position = new BEXComboBox(m_body);
    m_copy = new BEXPushButton(Text("IDCS_DEVC_COPY_TO"), m_body);
    m_apply = new BEXPushButton(Text("IDCS_DEVC_APPLY"), m_body);
    m_copyWindow = new DEVICE::MonitorSpotWnd(this);
    m_copyWindow->hide();
    // Ticked before the connects, so neither slot runs while the page is built. New position
    // fields are enabled anyway, which agrees with the ticks.
    m_nameStamp->setChecked(true);
    m_timeStamp->setChecked(true);
    connect(m_nameStamp, &QCheckBox::toggled, this, &DeviceMonitorSpotImgDisplayDlg::slot_checkDisplayNameOsd);
    connect(m_timeStamp, &QCheckBox::toggled, this, &DeviceMonitorSpotImgDisplayDlg::slot_checkDisplayTime);
    connect(m_apply, &QPushButton::clicked, this, &DeviceMonitorSpotImgDisplayDlg::slot_apply);
    connect(m_copy, &QPushButton::clicked, this, &DeviceMonitorSpotImgDisplayDlg::slot_copyTo);
    connect(m_copyWindow, &DEVICE::MonitorSpotWnd::sig_sendAlarmOut, this,
            &DeviceMonitorSpotImgDisplayDlg::slot_getAlarmOut);
    setMainTitle(Text("IDCS_DEVC_SET_MP_IMAGE_DIAPLAY_S"));
    setChildTitle(Text("IDCS_DEVC_SET_MP_IMAGE_DIAPLAY_ILLUSTRATE"));
    okButton()->setText(Text("IDCS_SAVE"));
    m_body->hide();
}

void DeviceMonitorSpotImgDisplayDlg::ResetParamer()
{
    DeviceMonitorSpotConfigBaseDlg::ResetParamer();
    // The stamps need no reset here: InitDisplayConfig puts them back to a new page's state before
    // it fills them.
    m_nameEdit->clear();
}

bool DeviceMonitorSpotImgDisplayDlg::SetExeParam(unsigned int nodeId, _tagFunc_Page_Jump_Param param)
{
    // The request is passed as a function, so its text is built when that function is called and
    // not here.
    return OpenChannelPage(nodeId, param, "IDCS_DEVC_SET_MP_IMAGE_DIAPLAY_S", "IDCS_DEVC_REQUESTING_DATA",
                           [this] { return SetRequestParamer(); });
}

QString DeviceMonitorSpotImgDisplayDlg::SetRequestParamer() const
{
    CXmlParse request;
    AddEmpty(request, BeginRequest(request), {"name", "name_stamp", "time_stamp"});
    return EndRequest(request);
}

bool DeviceMonitorSpotImgDisplayDlg::InitialParamer()
{
    QString name;
    nameMaxLength = m_document.GetNameByChNum(m_channelIndex, name);
    // Without a name or a limit the device's name is neither shown nor overwritten.
    m_nameWritable = name != CXmlParse::NODE_NOT_EXIST && nameMaxLength > 0;
    // Set before the text, or a shorter limit left by the previous channel would cut the name.
    // 32767 is QLineEdit's own default and stands when there is no usable limit.
    m_nameEdit->setMaxLength(m_nameWritable ? nameMaxLength : 32767);
    m_nameEdit->setText(m_nameWritable ? name : QString());
    m_nameEdit->setReadOnly(!m_nameWritable);
    m_nameEdit->setFocus();
    InitDisplayConfig();
    ShowDVRorIPCCtrl(m_deviceType);
    HiddenWaitWnd();
    m_body->show();
    return true;
}

void DeviceMonitorSpotImgDisplayDlg::InitDisplayConfig()
{
    XML_DEVICE_INFO::_OSD_STAMP_INFO_ nameStamp;
    XML_DEVICE_INFO::_TIME_STAMP_INFO_ timeStamp;
    m_document.GetOSDStampInfoByChNum(m_channelIndex, nameStamp);
    m_hasTimeStamp = m_document.GetTimeStampInfoByChNum(m_channelIndex, timeStamp);
    m_positionMode = timeStamp.sel == CXmlParse::NODE_NOT_EXIST;
    m_position->clear();
    // The stamps as on a new page first: the corner mode leaves the positions empty.
    for (PortLineEdit* edit : {m_nameX, m_nameY, m_timeX, m_timeY}) {
        // This also drops the range, length and disabled state that the previous channel left
        // behind.
        FillPosition(edit, 0, 0, kPositionTop, true);
        edit->clear();
    }
    m_nameStamp->setChecked(true);
    m_timeStamp->setChecked(true);
    if (m_positionMode) {
        m_nameStamp->setChecked(nameStamp.show);
        // FillPosition sets the enabled state itself, since setChecked fires the slot only when
        // the tick really changes.
        FillPosition(m_nameX, nameStamp.x, nameStamp.xMin, nameStamp.xMax, nameStamp.show);
        FillPosition(m_nameY, nameStamp.y, nameStamp.yMin, nameStamp.yMax, nameStamp.show);
        m_timeStamp->setChecked(timeStamp.show);
        FillPosition(m_timeX, timeStamp.x, timeStamp.xMin, timeStamp.xMax, timeStamp.show);
        FillPosition(m_timeY, timeStamp.y, timeStamp.yMin, timeStamp.yMax, timeStamp.show);
        return;
    }
    // In corner mode the name stamp stays ticked but hidden, and GetDisplayParamer does not write
    // it.
    m_timeStamp->setChecked(timeStamp.show);
    for (const auto& choice : timeStamp.choices)
        if (const char* shown = CornerText(choice.text))
            m_position->addItem(Text(shown), choice.id);
    bool ok = false;
    const int sel = timeStamp.sel.toInt(&ok);
    // Choices are matched by id, not by row. With ids 1 to 4 in order, a sel of "3" picks the
    // third corner. A sel that is no number or no listed id falls back to the first entry, and an
    // empty list to no selection.
    const int at = ok ? m_position->findData(sel) : -1;
    m_position->setCurrentIndex(at >= 0 ? at : (m_position->count() ? 0 : -1));
}

void DeviceMonitorSpotImgDisplayDlg::GetDisplayParamer(int channel)
{
    // The name belongs to one channel, so a copy must not carry it over to the others.
    if (channel == m_channelIndex && m_nameWritable) {
        QString name = m_nameEdit->text();
        // The field's limit counts characters, while here the same number limits UTF-8 bytes. With
        // a limit of 10, five characters of three bytes each fit the field but take 15 bytes.
        CAppHelper::StringCutBytesByUTF8(name, nameMaxLength);
        m_document.SetNameByChNum(channel, name);
    }
    if (m_positionMode) {
        XML_DEVICE_INFO::_OSD_STAMP_INFO_ nameStamp;
        nameStamp.show = m_nameStamp->isChecked();
        // Read even when the stamp is off and its fields are disabled, so the place survives
        // switching the stamp off.
        nameStamp.x = Position(m_nameX);
        nameStamp.y = Position(m_nameY);
        m_document.SetOSDStampInfoByChNum(channel, nameStamp);
    }
    if (!m_hasTimeStamp)
        return;
    // What the page does not edit keeps the channel's own values (the own channel's for a
    // channel that the document gains by the copy).
    XML_DEVICE_INFO::_TIME_STAMP_INFO_ timeStamp;
    if (!m_document.GetTimeStampInfoByChNum(channel, timeStamp))
        m_document.GetTimeStampInfoByChNum(m_channelIndex, timeStamp);
    timeStamp.show = m_timeStamp->isChecked();
    if (m_positionMode) {
        timeStamp.x = Position(m_timeX);
        timeStamp.y = Position(m_timeY);
    }
    // This is the id of the chosen corner, not its row. Without a selection, as in position mode
    // where the list is empty, "0" is written.
    timeStamp.sel = m_position->currentIndex() < 0 ? QStringLiteral("0") : QString::number(m_position->currentData().toInt());
    m_document.SetTimeStampInfoByChNum(channel, timeStamp);
}

void DeviceMonitorSpotImgDisplayDlg::Save(int closeAfterSave)
{
    m_closeAfterSave = closeAfterSave;
    GetDisplayParamer(m_channelIndex);
    SaveDocument();
}

void DeviceMonitorSpotImgDisplayDlg::slot_Enter()
{
    Save(1);
}

void DeviceMonitorSpotImgDisplayDlg::slot_apply()
{
    Save(0);
}

void DeviceMonitorSpotImgDisplayDlg::slot_checkDisplayNameOsd(bool checked)
{
    m_nameX->setEnabled(checked);
    m_nameY->setEnabled(checked);
}

void DeviceMonitorSpotImgDisplayDlg::slot_checkDisplayTime(bool checked)
{
    m_timeX->setEnabled(checked);
    m_timeY->setEnabled(checked);
}

void DeviceMonitorSpotImgDisplayDlg::slot_copyTo()
{
    OpenCopyMenu(m_copyWindow, m_copy);
}

void DeviceMonitorSpotImgDisplayDlg::slot_getAlarmOut()
{
    ApplyCopy(m_copyWindow, [this](int channel) { GetDisplayParamer(channel); });
}

// Recorders: the name stamp, positions and the copy; cameras: the corner. The controls of the
// stamps follow the reply's mode, so that nothing unfilled is shown.
void DeviceMonitorSpotImgDisplayDlg::ShowDVRorIPCCtrl(int deviceType)
{
    const bool recorder = deviceType == CXmlParse::DEVICE_TYPE_DVR;
    const bool camera = deviceType == CXmlParse::DEVICE_TYPE_IPC;
    // A device that is neither recorder nor camera gets the name stamp by mode alone, and no copy
    // button.
    const bool nameStamp = m_positionMode && !camera;
    for (QWidget* w : {static_cast<QWidget*>(m_nameStamp), static_cast<QWidget*>(m_nameXLabel),
                       static_cast<QWidget*>(m_nameX), static_cast<QWidget*>(m_nameYLabel),
                       static_cast<QWidget*>(m_nameY)})
        w->setVisible(nameStamp);
    for (QWidget* w : {static_cast<QWidget*>(m_timeXLabel), static_cast<QWidget*>(m_timeX),
                       static_cast<QWidget*>(m_timeYLabel), static_cast<QWidget*>(m_timeY)})
        w->setVisible(m_positionMode);
    m_positionLabel->setVisible(!m_positionMode);
    m_position->setVisible(!m_positionMode);
    m_copy->setVisible(recorder);

    const int x = 420;
    const int labelWidth = 130;
    // The running height of the next row. A recorder in position mode has the name at 20, its
    // stamp at 60 and 96, the time stamp at 136 and 172, the copy button at 222 and the bottom
    // buttons at 292. A camera in corner mode skips the name stamp and has its bottom buttons at
    // 166.
    int top = 20;
    m_nameLabel->setGeometry(x, top, labelWidth, 26);
    m_nameEdit->setGeometry(x + labelWidth + 10, top, camera ? 200 : 120, 26);
    top += 40;
    // Captures top by reference, so a call also moves the following row down by 40.
    auto positions = [&](BEXLabel* xLabel, PortLineEdit* xEdit, BEXLabel* yLabel, PortLineEdit* yEdit) {
        xLabel->setGeometry(x, top, labelWidth, 26);
        xEdit->setGeometry(x + labelWidth + 10, top, 60, 26);
        yLabel->setGeometry(x + labelWidth + 80, top, labelWidth, 26);
        yEdit->setGeometry(x + 2 * labelWidth + 90, top, 60, 26);
        top += 40;
    };
    if (nameStamp) {
        m_nameStamp->setGeometry(x + 20, top, 300, 26);
        top += 36;
        positions(m_nameXLabel, m_nameX, m_nameYLabel, m_nameY);
    }
    m_timeStamp->setGeometry(x + 20, top, 300, 26);
    top += 36;
    if (m_positionMode) {
        positions(m_timeXLabel, m_timeX, m_timeYLabel, m_timeY);
    } else {
        m_positionLabel->setGeometry(x, top, labelWidth, 26);
        m_position->setGeometry(x + labelWidth + 10, top, 200, 26);
        top += 40;
    }
    if (recorder) {
        // Leaves room for a long translation: the text's width plus 24, but at least 105.
        m_copy->setGeometry(x + 20, top + 10, std::max(105, QFontMetrics(m_copy->font()).horizontalAdvance(m_copy->text()) + 24), 32);
        top += 50;
    }
    top += 30;
    m_apply->setGeometry(800, top, 90, 32);
    cancelButton()->setGeometry(900, top, 90, 32);
    okButton()->setGeometry(1000, top, 90, 32);
    // The minimum height can only grow here; a shorter layout later keeps the greater one.
    m_body->setMinimumHeight(std::max(m_body->minimumHeight(), top + 50));
}

void DeviceMonitorSpotImgDisplayDlg::resizeEvent(QResizeEvent* event)
{
    DeviceMonitorSpotConfigBaseDlg::resizeEvent(event);
    // A resize may come before the first reply. The layout then works with the members' starting
    // values, unseen because m_body is still hidden.
    ShowDVRorIPCCtrl(m_deviceType);
}
