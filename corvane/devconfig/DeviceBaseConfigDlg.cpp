/*
 * Edits the basic settings of one device, with a layout that depends on the device type.
 * GetConfigInfo resets the controls, lays them out, lets updateConfig fill them from the XML
 * document, and for a camera then places the extra rows its reply turned out to carry. A row's
 * hidden state doubles as data: updateConfig hides what the reply lacks, and both
 * placeCameraExtras and slot_Enter go by it. slot_Enter writes the name for any type and the other
 * settings only for a recorder. A video format that did not change is taken out of the document
 * for the length of the save.
 */
#include "corvane/devconfig/DeviceBaseConfigDlg.h"

#include "corvane/devconfig/DevicePageHelpers.h"
#include "corvane/widgets/BEXWidgets.h"
#include "corvane/widgets/Zanth_MessageBox.h"

using XML_DEVICE_INFO::CXmlParse;

using namespace DevicePage::Layout;

namespace {

// The ID edit's range is 0 to 65535.
constexpr int kIdDigits = 5;

} // namespace

DeviceBaseConfigDlg::DeviceBaseConfigDlg(QWidget* parent)
    : DeviceBaseDlg(parent),
      m_nameLabel(new BEXLabel(Text("IDCS_DEVICE_NAME"), m_body)),
      m_name(new BEXLineEdit(m_body)),
      m_idLabel(new BEXLabel(Text("IDCS_DEVICE_ID"), m_body)),
      m_id(new PortLineEdit(m_body)),
      m_videoFormatLabel(new BEXLabel(Text("IDCS_VIDEO_FORMAT"), m_body)),
      m_videoFormat(new BEXComboBox(m_body)),
      m_userNumberLabel(new BEXLabel(Text("IDCS_MAX_NETWORK_USER"), m_body)),
      m_userNumber(new BEXComboBox(m_body)),
      m_outputLabel(new BEXLabel(Text("IDCS_OUTPUT"), m_body)),
      m_output(new BEXComboBox(m_body)),
      m_authorization(new BEXCheckBox(Text("IDCS_PERMISSION_CHECK"), m_body)),
      m_recycle(new BEXCheckBox(Text("IDCS_RECORD_COVERAGE"), m_body))
{
    setObjectName(QStringLiteral("DeviceBaseConfigDlg"));
    setMainTitle(Text("IDCS_CHANGE_DEVICE_BASIC_CONFIG_S"));
    setChildTitle(Text("IDCS_CHANGE_DEVICE_BASIC_CONFIG_ILLUSTRATE"));
    m_id->setRange(0, 65535);
    m_id->setMaxLength(kIdDigits);
    for (BEXLabel* label : {m_nameLabel, m_idLabel, m_videoFormatLabel, m_userNumberLabel, m_outputLabel}) {
        // QLabel guesses between plain and rich text by default; fixing the format shows any
        // markup characters literally.
        label->setTextFormat(Qt::PlainText);
        label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    }
    m_ok->setText(Text("IDCS_SAVE"));
    initStyleSheet();
    initDVRGeometry();
    m_body->hide();
}

DeviceBaseConfigDlg::~DeviceBaseConfigDlg() = default;

void DeviceBaseConfigDlg::initStyleSheet()
{
    // Set on the page itself, so Qt hands the colour and font down to the child widgets.
    setStyleSheet(QStringLiteral("color: #BBBBBB; font: 13px;"));
}

// row is a zero-based position, not a pixel value; label and control share one y so that they stay
// level.
void DeviceBaseConfigDlg::placeRow(int row, BEXLabel* label, QWidget* control)
{
    const int y = kTop + row * kRowHeight;
    label->setGeometry(kLabelX, y, kLabelWidth, 28);
    control->setGeometry(kControlX, y, kControlWidth, 28);
}

bool DeviceBaseConfigDlg::SetExeParam(unsigned int nodeId, _tagFunc_Page_Jump_Param param)
{
    OpenAndGetConfig(nodeId, param, "IDCS_CHANGE_DEVICE_BASIC_CONFIG_S", SetRequestParamer());
    return true;
}

QString DeviceBaseConfigDlg::SetRequestParamer() const
{
    return DevicePage::RequestText({QStringLiteral("id"), QStringLiteral("name"), QStringLiteral("video_format"),
                                    QStringLiteral("max_client_num"), QStringLiteral("vga_resolution"),
                                    QStringLiteral("authorization"), QStringLiteral("rec_recycle")});
}

void DeviceBaseConfigDlg::GetConfigInfo()
{
    // The page can be filled more than once, and updateConfig sets some texts only when the reply
    // has them. Without this reset a value of the previous device could remain in its control.
    m_name->clear();
    m_id->clear();
    m_videoFormat->clear();
    m_output->clear();
    m_userNumber->clear();
    m_authorization->setChecked(false);
    m_recycle->setChecked(false);
    m_nDevType = m_xmlParse.GetDeviceType();
    // The order of the three steps is fixed. The camera layout hides the optional rows,
    // updateConfig shows those the reply has, and placeCameraExtras then reads that visibility;
    // run any earlier, it would find its rows hidden and place none.
    initGeometry();
    updateConfig();
    // Only a recorder's save writes these rows: elsewhere they are shown, never edited.
    const bool saved = m_nDevType == CXmlParse::DEVICE_TYPE_DVR;
    // The name is left out of this list because slot_Enter writes it for any device type.
    for (QWidget* w : std::initializer_list<QWidget*>{m_id, m_videoFormat, m_userNumber, m_output, m_authorization,
                                                      m_recycle})
        w->setEnabled(saved);
    if (m_nDevType == CXmlParse::DEVICE_TYPE_IPC)
        placeCameraExtras();
    m_body->show();
}

void DeviceBaseConfigDlg::initGeometry()
{
    if (m_nDevType == CXmlParse::DEVICE_TYPE_IPC)
        initIPCGeomotry();
    else if (m_nDevType == CXmlParse::DEVICE_TYPE_DVR)
        initDVRGeometry();
    else
        placeRecorderRows();  // any other type: the recorder's places, visibility as it stands
}

// Changes positions and leaves visibility alone. Rows 0 to 4 hold label and control pairs, row 5
// the two check boxes side by side, and the buttons sit 10 pixels below the top of row 6.
void DeviceBaseConfigDlg::placeRecorderRows()
{
    placeRow(0, m_nameLabel, m_name);
    placeRow(1, m_idLabel, m_id);
    placeRow(2, m_videoFormatLabel, m_videoFormat);
    placeRow(3, m_userNumberLabel, m_userNumber);
    placeRow(4, m_outputLabel, m_output);
    const int y = kTop + 5 * kRowHeight;
    m_authorization->setGeometry(kControlX, y, 200, 28);
    m_recycle->setGeometry(kControlX + 210, y, 200, 28);
    DevicePage::PlaceButtons(m_cancel, m_ok, kControlX, y + kRowHeight + 10);
}

void DeviceBaseConfigDlg::initDVRGeometry()
{
    placeRecorderRows();
    for (QWidget* w : std::initializer_list<QWidget*>{m_nameLabel, m_name, m_idLabel, m_id, m_videoFormatLabel,
                                                      m_videoFormat, m_userNumberLabel, m_userNumber, m_outputLabel,
                                                      m_output, m_authorization, m_recycle})
        w->show();
}

void DeviceBaseConfigDlg::placeCameraExtras()
{
    // The camera layout has places for the name and the user number only; rows that a camera's
    // reply also carries follow them, and the buttons go under the last.
    int row = 2;
    // The array order is the order on screen, and a missing row leaves no gap: with an ID and an
    // output but no video format, the ID takes row 2, the output row 3 and the buttons row 4.
    const std::pair<BEXLabel*, QWidget*> extras[] = {
        {m_idLabel, m_id}, {m_videoFormatLabel, m_videoFormat}, {m_outputLabel, m_output}};
    for (const auto& extra : extras)
        if (!extra.second->isHidden())
            placeRow(row++, extra.first, extra.second);
    if (!m_authorization->isHidden() || !m_recycle->isHidden()) {
        // The two boxes share a row, so row advances once even when both are present, and the
        // buttons land below them.
        const int y = kTop + row++ * kRowHeight;
        m_authorization->setGeometry(kControlX, y, 200, 28);
        // Without the authorization box the other one moves left into its place instead of
        // starting 210 pixels further on.
        m_recycle->setGeometry(m_authorization->isHidden() ? kControlX : kControlX + 210, y, 200, 28);
    }
    DevicePage::PlaceButtons(m_cancel, m_ok, kControlX, kTop + row * kRowHeight + 10);
}

// Hides the rows without a fixed place in this layout. Whether the name and user number show is
// decided by updateConfig.
void DeviceBaseConfigDlg::initIPCGeomotry()
{
    placeRow(0, m_nameLabel, m_name);
    placeRow(1, m_userNumberLabel, m_userNumber);
    for (QWidget* w : std::initializer_list<QWidget*>{m_idLabel, m_id, m_videoFormatLabel, m_videoFormat,
                                                      m_outputLabel, m_output, m_authorization, m_recycle})
        w->hide();
    DevicePage::PlaceButtons(m_cancel, m_ok, kControlX, kTop + 2 * kRowHeight + 10);
}

void DeviceBaseConfigDlg::updateConfig()
{
    // The marker for an element that is not in the reply. It is compared with the text itself, so
    // an element that is present but empty still gets its row.
    const QString& missing = CXmlParse::NODE_NOT_EXIST;
    QString name;
    // The name comes back through the argument, while the return value is its maximum length, kept
    // in m_nameMaxLen for the cut in slot_Enter.
    const int nameMax = m_xmlParse.GetDeviceName(name);
    const bool hasName = name != missing;
    m_nameLabel->setVisible(hasName);
    m_name->setVisible(hasName);
    m_nameMaxLen = hasName ? nameMax : 0;
    // The limit goes in before the text because QLineEdit shortens text to the maximum in force
    // when it is set; a shorter limit from another device would cut this name.
    DevicePage::SetDeviceMaxLength(m_name, m_nameMaxLen);
    if (hasName) {
        m_name->setText(name);
        m_name->selectAll();
        m_name->setFocus();
    }

    int idMin = 0, idMax = 0;
    const QString id = m_xmlParse.GetDeviceID(idMin, idMax);
    const bool hasId = id != missing;
    m_idLabel->setVisible(hasId);
    m_id->setVisible(hasId);
    // The device's length, else the five digits of the edit's range.
    m_id->setMaxLength(hasId && idMax > 0 ? idMax : kIdDigits);
    if (hasId)
        m_id->setText(id);

    XML_DEVICE_INFO::IdValueList formats;
    const QString format = m_xmlParse.GetVideoFormat(formats);
    const bool hasFormat = format != missing;
    m_videoFormatLabel->setVisible(hasFormat);
    m_videoFormat->setVisible(hasFormat);
    // Remembered so that slot_Enter can tell a changed format from an unchanged one; 0 stands in
    // when the reply has none.
    m_replyVideoFormat = hasFormat ? format.toInt() : 0;
    DevicePage::FillChoices(m_videoFormat, formats, m_replyVideoFormat);

    for (auto pair : {std::make_pair(m_authorization, m_xmlParse.GetAuthorization()),
                      std::make_pair(m_recycle, m_xmlParse.GetRecRecycle())}) {
        // Shown first, since the box may still be hidden from an earlier fill, and hidden again if
        // the reply lacks the setting. Any text other than "on" leaves it unticked.
        pair.first->show();
        pair.first->setChecked(pair.second == QLatin1String("on"));
        if (pair.second == missing)
            pair.first->hide();
    }

    XML_DEVICE_INFO::IdValueList resolutions;
    const QString resolution = m_xmlParse.GetResolution(resolutions);
    const bool hasOutput = resolution != missing;
    m_outputLabel->setVisible(hasOutput);
    m_output->setVisible(hasOutput);
    m_output->clear();
    DevicePage::FillChoices(m_output, resolutions, hasOutput ? resolution.toInt() : -1);

    int userMin = 0, userMax = 0;
    const QString users = m_xmlParse.GetUserNumber(userMin, userMax);
    const bool hasUsers = users != missing;
    m_userNumberLabel->setVisible(hasUsers);
    m_userNumber->setVisible(hasUsers);
    m_userNumber->clear();
    const int current = hasUsers ? users.toInt() : -1;
    // Both ends are included: a range of 1 to 10 with a current value of 4 gives ten entries and
    // selects index 3. The number is stored as item data too, which is what slot_Enter reads. A
    // value outside the range leaves the first entry current, as Qt selects the first item added
    // to an empty box.
    for (int v = userMin; hasUsers && v <= userMax; ++v) {
        m_userNumber->addItem(QString::number(v), v);
        if (v == current)
            m_userNumber->setCurrentIndex(m_userNumber->count() - 1);
    }
}

void DeviceBaseConfigDlg::slot_Enter()
{
    QString name;
    if (!m_name->isHidden()) {
        name = m_name->text();
        // The cut comes before the empty test, so the test judges the text that would be sent. A
        // refusal returns before the document is touched.
        DevicePage::CutToDeviceLimit(name, m_nameMaxLen);
        if (name.isEmpty()) {
            Zanth_MessageBox::Error(Text("IDCS_PROMPT_NAME_EMPTY"), this);
            return;
        }
    }
    m_xmlParse.SetDeviceName(name);
    bool keepFormat = false;
    if (m_nDevType == CXmlParse::DEVICE_TYPE_DVR) {
        m_xmlParse.SetDeviceID(m_id->text().trimmed().toInt());
        if (!m_videoFormat->isHidden()) {
            const int v = m_videoFormat->currentData().toInt();
            // The index test is needed because currentData of a box without a selection converts
            // to 0, which could equal a remembered format of 0 and pass for unchanged.
            if (m_videoFormat->currentIndex() >= 0 && v == m_replyVideoFormat) {
                keepFormat = true;
            } else {
                // Asked only for a real change: with 1 in the reply, choosing 1 again skips the
                // question and choosing 2 raises it. Any answer but 1 ends the save with nothing
                // sent; the name and ID already in the document are written afresh by the next
                // attempt.
                if (Zanth_MessageBox::Choice(Text("IDCS_DEVC_PROMPT_CHANG_VIDEO_FORMAT"), this) != 1)
                    return;
                m_xmlParse.SetVideoFormat(v);
            }
        }
        m_xmlParse.SetAuthorization(m_authorization->isChecked() ? QStringLiteral("on") : QStringLiteral("off"));
        m_xmlParse.SetRecRecycle(m_recycle->isChecked() ? QStringLiteral("on") : QStringLiteral("off"));
        m_xmlParse.SetResolution(m_output->currentData().toInt());
        m_xmlParse.SetUserNum(m_userNumber->currentData().toInt());
    }
    // Reached with false for devices other than recorders, for a hidden format row and for a
    // confirmed change; in these cases the document is sent as it stands.
    if (!keepFormat) {
        SaveDocument();
        return;
    }
    // The unchanged format leaves the sent text only: a refused save keeps it for the retry.
    QDomElement root = m_xmlParse.GetRootEment();
    // The element and its follower are fetched before the removal. The handle keeps the detached
    // element alive, and once detached it no longer knows its neighbours.
    const QDomElement format = m_xmlParse.GetDOMElementPtr(QStringLiteral("video_format"));
    const QDomNode next = format.nextSibling();
    m_xmlParse.RemoveVideoFormat();
    SaveDocument();
    // A null parent proves that the element was really detached; one still in the tree, or never
    // there, is left alone.
    if (!format.isNull() && format.parentNode().isNull())
        root.insertBefore(format, next);
}
