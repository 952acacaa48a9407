/*
 * Sets up what every page test runs in: users with their node rights, a simulated recorder and
 * camera that are logged in, and two controller singletons that record saves. A page's save passes
 * through RecordingCtrl, which keeps the bytes before handing them on, and its outcome is noted in
 * SaveRecords; FirstSaveAsSent then compares the kept bytes with those the device received.
 * Replies need the event loop, so tests wait through Until instead of blocking. SetUp installs the
 * singletons before the base set-up, and TearDown keeps the log alive until the base has shut
 * down.
 */
#include "tests/corvane/devconfig/PageFixture.h"

#include <QCoreApplication>
#include <QDomElement>
#include <QElapsedTimer>
#include <QEvent>
#include <QMap>
#include <QThread>

#include <cstring>

#include "corvane/config/AppBasicConfig.h"
#include "layer3_abstract/ConfigPack.h"
#include "layer3_abstract/ConfigPackStruct.h"
#include "platform/ospry/Ospry.h"

namespace devconfig_test {

namespace {

// Passes the record on as raw bytes, so T has to be a plain struct without pointers or owning
// members. With a single record the record size and the data length are the same.
template <class T>
void AddRecord(CConfigPack& pack, unsigned int item, const T& record)
{
    CONFIGPACK_STRUCT::_ncfg_item_head head{};
    head.itemID = item;
    head.recordCount = 1;
    head.operatorType = CONFIGPACK_STRUCT::OPERATOR_ADD;
    head.recordSize = sizeof record;
    head.dataLength = sizeof record;
    pack.SetConfigBlockByItem(head, reinterpret_cast<const char*>(&record), static_cast<int>(sizeof record));
}

void AddUser(CConfigPack& pack, unsigned int id, const char* name, uint8_t level,
             std::vector<std::pair<unsigned, unsigned long long>> rights)
{
    CONFIGPACK_STRUCT::_user_info info;
    std::memset(&info, 0, sizeof info);
    // Copies at most one byte less than the field; the memset above has left the last byte 0, so a
    // long name is cut but still terminated.
    std::strncpy(info.name, name, sizeof info.name - 1);
    info.userID = id;
    info.userLevel = level;
    AddRecord(pack, CONFIGPACK_DATA_ITEM_ID::ITEM_USER_INFO, info);
    // Adds one record per node. A user with an empty list gets no rights record at all.
    for (const auto& r : rights) {
        CONFIGPACK_STRUCT::_node_access_rights right{};
        right.userID = id;
        right.nodeID = r.first;
        right.rightMask = r.second;
        AddRecord(pack, CONFIGPACK_DATA_ITEM_ID::ITEM_NODE_ACCESS_RIGHTS, right);
    }
}

// Puts attributes back in name order, so that two documents with equal content print alike.
// QDomElement is a handle to shared data, so the by-value parameter still changes the caller's
// document. The order of child elements is kept and therefore still counts in a comparison.
void SortAttributes(QDomElement e)
{
    QMap<QString, QString> attributes;
    const QDomNamedNodeMap map = e.attributes();
    for (int i = 0; i < map.count(); ++i)
        attributes.insert(map.item(i).nodeName(), map.item(i).nodeValue());
    // The map shrinks with each removal, so the first item is taken until none is left; counting
    // an index upwards would skip some.
    while (e.attributes().count())
        e.removeAttribute(e.attributes().item(0).nodeName());
    for (auto it = attributes.begin(); it != attributes.end(); ++it)
        e.setAttribute(it.key(), it.value());
    for (QDomElement c = e.firstChildElement(); !c.isNull(); c = c.nextSiblingElement())
        SortAttributes(c);
}

} // namespace

unsigned int RecordingCtrl::SaveConfig(unsigned int deviceID, const char* text, int length)
{
    // Kept before the refusal check, so refused saves are listed too. The explicit length
    // preserves the NUL at the end.
    saved.emplace_back(text, size_t(length));
    if (refuseSaves)
        return 0;
    return CAppConfigCtrl::SaveConfig(deviceID, text, length);
}

void SaveRecords::AddLogDeviceCfgSave(unsigned int device, signed char ok)
{
    std::lock_guard<std::mutex> guard(m_lock);
    m_records.emplace_back(device, ok);
}

// Returns a copy made under the lock, so the caller can read it while further results are added.
std::vector<std::pair<unsigned, int>> SaveRecords::Records()
{
    std::lock_guard<std::mutex> guard(m_lock);
    return m_records;
}

void PageTest::SetUp()
{
    m_ctrl = new RecordingCtrl;
    CAppConfigCtrl::m_instance = m_ctrl;
    // A save answered in an earlier test without this fixture made the real log; it goes first.
    CAppLogCtrl::Release();
    m_log = new SaveRecords;
    CAppLogCtrl::m_instance = m_log;
    DevConfigTest::SetUp();
    OSPRY_Initial(0x1201);
    CConfigPack users;
    AddUser(users, USER_SUPER, "super", 5, {});
    AddUser(users, USER_ADMIN, "admin", 4, {{kRecorder, 0x1FF}, {kCamera, 0x1FF}});
    AddUser(users, USER_OPERATOR, "operator", 2, {{kRecorder, 0xFF}, {kCamera, 0x1FF}});
    OSPRY_UpdateNodeInfo(&users);
    LoginAs(USER_ADMIN);
    m_recorder = &AddSim(devsim::Kind::kRecorder, 4);
    m_camera = &AddSim(devsim::Kind::kIPCamera, 1);
    // The ports are known only once the simulated devices exist, so the login comes last.
    Login({{kRecorder, 0x102, m_recorder->Port(), 4, "Recorder"}, {kCamera, 0x103, m_camera->Port(), 1, "Camera"}});
}

void PageTest::TearDown()
{
    // Widgets released with deleteLater are destroyed here, while the controllers and devices they
    // may use still exist; processEvents in Until does not do this outside a running event loop.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    DevConfigTest::TearDown();
    OSPRY_Quit();
    // Cleared before the delete, so the singleton never points at a freed log.
    CAppLogCtrl::m_instance = nullptr;
    delete m_log;
}

void PageTest::LoginAs(unsigned int user)
{
    CAppBasicConfig::Instance()->SetCurrLoginUserID(user);
}

bool PageTest::Until(const std::function<bool()>& pred, unsigned ms)
{
    QElapsedTimer timer;
    timer.start();
    // The condition is tested before the clock, so one that already holds returns at once without
    // running events, and one met in the last round still counts.
    while (!pred()) {
        if (timer.elapsed() > ms)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        QThread::msleep(5);
    }
    return true;
}

bool PageTest::Open(DeviceBaseDlg& page, unsigned int device)
{
    page.SetExeParam(device, _tagFunc_Page_Jump_Param());
    // The page itself is never shown here, so isVisible would stay false; isVisibleTo tells
    // whether the body would be visible if the page were.
    return Until([&] { return page.body()->isVisibleTo(&page); });
}

::testing::AssertionResult PageTest::FirstSaveAsSent(const devsim::Device& device)
{
    // Asks for exactly one save, so this suits only the first save of a test.
    if (!Until([&] { return Received(device, 0x904).size() == 1 && !m_log->Records().empty(); }))
        return ::testing::AssertionFailure() << "no save reached the device";
    const auto payload = Received(device, 0x904)[0];
    if (m_ctrl->saved.empty() || std::string(payload.begin(), payload.end()) != m_ctrl->saved.front())
        return ::testing::AssertionFailure() << "the device got other bytes than the page sent";
    if (payload.empty() || payload.back() != 0)
        return ::testing::AssertionFailure() << "the text is sent without its NUL";
    return ::testing::AssertionSuccess();
}

// Removes all children, whatever their kind. An empty text leaves the element without a text node.
void SetText(QDomElement e, const QString& text)
{
    while (e.hasChildNodes())
        e.removeChild(e.firstChild());
    if (!text.isEmpty())
        e.appendChild(e.ownerDocument().createTextNode(text));
}

QString PageTest::Canonical(const std::string& xml)
{
    QDomDocument doc;
    // c_str() ends the text at the first NUL, so the one sent along with a saved document does not
    // reach the XML parser.
    doc.setContent(QString::fromUtf8(xml.c_str()));
    SortAttributes(doc.documentElement());
    return doc.toString(1);
}

} // namespace devconfig_test
