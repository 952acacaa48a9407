/*
 * Edits one sensor's name in a single text field and sends the change as one config write.
 * SetExeParam stores the node ID and loads the current name; slot_Enter later reads the ID and the
 * field back, so a page has to be filled before it can save. Both steps look the node up afresh
 * instead of relying on an earlier answer.
 */
#include "corvane/Alarm/AMMRenameSensorDlg.h"

#include "corvane/Alarm/SensorPageSupport.h"
#include "corvane/widgets/BEXWidgets.h"
#include "corvane/widgets/Zanth_MessageBox.h"
#include "layer3_abstract/qt/AppHelper.h"
#include "lexora/Lexora.h"
#include "platform/carrow/Carrow.h"
#include "tandrel/LocalNode.h"
#include "tandrel/NodeIterator.h"

namespace {
QString T(const char* id) { return LANGUAGE_SRC_GetResourceString(id); }

// False both for an ID that yields no node and for a node that is not an alarm input.
bool IsSensor(unsigned int nodeID)
{
    COneNodeIterator one(nodeID);
    const CLocalNode* node = one.GetNode();
    return node && node->IsAlarmIn();
}
} // namespace

AMMRenameSensorDlg::AMMRenameSensorDlg(QWidget* parent)
    : TitleLineViewBase(parent)
{
    setObjectName(QStringLiteral("AMMRenameSensorDlg"));
    setMainTitle(T("IDCS_CHANGE_SENSOR_NAME_S"));
    setChildTitle(T("IDCS_CHANGE_SENSOR_NAME_ILLUSTRATE"));
    m_label = new BEXLabel(T("IDCS_NEW_NAME"), body());
    m_label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_name = new BEXLineEdit(body());
    m_name->setMaxLength(60);
    m_info = new BEXLabel(T("IDCS_NAME_INFO"), body());
    body()->setMinimumSize(800, 167);
}

bool AMMRenameSensorDlg::SetExeParam(unsigned int sensorID, _tagFunc_Page_Jump_Param param)
{
    TitleLineViewBase::SetExeParam(sensorID, param);
    m_sensorID = sensorID;
    const bool sensor = IsSensor(sensorID);
    const QString name = sensor ? SensorPage::NodeName(sensorID, false) : QString();
    m_name->setText(name);
    m_name->selectAll();
    m_name->setFocus();
    QString title = T("IDCS_CHANGE_DEVICE_NAME_S");
    setMainTitle(title.replace(QLatin1String("%1"), name));
    if (!sensor) {
        // Nothing to rename: no save of a name for a node that is none.
        Zanth_MessageBox::Error(T("IDCS_PROMPT_SENSOR_NOT_EXIST"), this);
        slot_Cancel();
    }
    return true;
}

void AMMRenameSensorDlg::slot_Enter()
{
    if (!IsSensor(m_sensorID)) {
        Zanth_MessageBox::Error(T("IDCS_PROMPT_SENSOR_NOT_EXIST"), this);
        return;
    }
    // Trimming comes before the empty check, so a name of blanks only is refused too.
    QString name = m_name->text().trimmed();
    if (name.isEmpty()) {
        Zanth_MessageBox::Error(T("IDCS_PROMPT_NAME_EMPTY"));
        return;
    }
    // The field's limit counts UTF-16 units, not bytes: 60 characters of three UTF-8 bytes each
    // would make 180 bytes.
    CAppHelper::StringCutBytesByUTF8(name, 60);
    const QByteArray utf8 = name.toUtf8();
    // The lambda captures by reference and hands over utf8's buffer, so it may run only while this
    // method is still on the stack.
    SensorPage::Commit(this, [&](CConfigPack& pack) { return CARROW_ModifySensorName(pack, m_sensorID, utf8.constData()); },
                       "IDCS_UPDATA_DATA");
}

void AMMRenameSensorDlg::resizeEvent(QResizeEvent* event)
{
    TitleLineViewBase::resizeEvent(event);
    m_label->setGeometry(0, 51, 280, 30);
    m_name->setGeometry(290, 51, 200, 30);
    m_info->setGeometry(505, 51, 290, 30);
    m_cancel->setGeometry(495, 135, 90, 32);
    m_ok->setGeometry(625, 135, 90, 32);
}
