// The document against devsim: requests and saves through libquillet's waiting forms with a
// logged-in simulated device; devsim keeps its own document (pugixml), so each side checks the
// other.
#include "tests/corvane/devicexml/DocTestSupport.h"
#include "tests/quillet/DevsimFixture.h"

#include "layer3_abstract/FrameData.h"
#include "quillet/QuilletRequest.h"
#include "tools/devsim/DevSimCommands.h"

#include <QDomDocument>

#include <QTextStream>

#include <functional>
#include <set>
#include <map>
#include <memory>

using namespace XML_DEVICE_INFO;

namespace {

constexpr unsigned kDev = 700;

// The reply text as the configuration controller hands it on: cut after the root's end tag.
QString Cut(const QString& text)
{
    const QString end = QStringLiteral("</device_config_info>");
    const int at = text.indexOf(end);
    return at < 0 ? text : text.left(at + end.size());
}

// Canonical text of every root child (blocks of the three lists by their index).
std::map<std::string, std::string> Items(const std::string& text)
{
    QDomDocument doc;
    doc.setContent(QString::fromStdString(text));
    std::map<std::string, std::string> items;
    for (QDomElement e = doc.documentElement().firstChildElement(); !e.isNull(); e = e.nextSiblingElement()) {
        const QString name = e.tagName();
        if (name == "channels" || name == "sensors" || name == "alarmouts") {
            for (QDomElement b = e.firstChildElement(); !b.isNull(); b = b.nextSiblingElement()) {
                for (QDomElement c = b.firstChildElement(); !c.isNull(); c = c.nextSiblingElement()) {
                    QString t;
                    QTextStream s(&t);
                    c.save(s, 0);
                    items[(name + "/" + b.attribute("index") + "/" + c.tagName()).toStdString()] = doctest::Canonical(t);
                }
            }
            continue;
        }
        QString t;
        QTextStream s(&t);
        e.save(s, 0);
        items[name.toStdString()] = doctest::Canonical(t);
    }
    return items;
}

class DeviceXmlDevsim : public DevsimTest
{
protected:
    void SetUp() override
    {
        DevsimTest::SetUp();
        AddRecorder(kDev, 4, [](devsim::DeviceConfig& c) {
            c.sensors = 4;
            c.alarmOuts = 2;
        });
        ASSERT_TRUE(Connect(kDev, 4));
    }

    QString Get(const QString& request)
    {
        const QByteArray bytes = request.toUtf8();
        CBufferData* reply = nullptr;
        EXPECT_TRUE(QUILLET_RequestDeviceCfg(kDev, bytes.constData(), bytes.size(), reply));
        if (!reply)
            return QString();
        const QString text = QString::fromUtf8(reinterpret_cast<const char*>(reply->GetBufferData()),
                                               reply->GetBufferDataLen());
        reply->Dec();
        return text;
    }
    bool Save(const CXmlParse& xml)
    {
        const QByteArray bytes = xml.GetXml().toUtf8();
        return QUILLET_RequestSaveDeviceCfg(kDev, bytes.constData(), bytes.size());
    }
    // A request skeleton with the given items under the root.
    static QString Request(const std::function<void(CXmlParse&, QDomElement)>& items)
    {
        CXmlParse req;
        req.CreateDocument("device_config_info");
        req.SetCommonParamer();
        items(req, req.GetRootEment());
        return req.GetXml();
    }
    // Every item but the edited ones is as it was.
    void ExpectOnlyChanged(const std::map<std::string, std::string>& before, const std::set<std::string>& edited)
    {
        const auto after = Items(dev->Requests().ConfigDocument());
        ASSERT_EQ(after.size(), before.size());
        for (const auto& item : before) {
            const auto it = after.find(item.first);
            ASSERT_NE(it, after.end()) << item.first;
            if (edited.count(item.first))
                EXPECT_NE(it->second, item.second) << item.first;
            else
                EXPECT_EQ(it->second, item.second) << item.first;
        }
    }
};

TEST_F(DeviceXmlDevsim, DeviceItemsRoundTrip)
{
    const auto before = Items(dev->Requests().ConfigDocument());
    CXmlParse xml;
    ASSERT_TRUE(xml.LoadXml(Cut(Get(Request([](CXmlParse& r, QDomElement root) {
        for (const char* item : {"name", "id", "time_zone", "network", "disk_full"})
            r.AddElement(root, item, "");
    })))));
    EXPECT_EQ(xml.GetDeviceType(), CXmlParse::DEVICE_TYPE_DVR);
    EXPECT_EQ(xml.GetChannelNum(), 4);
    EXPECT_EQ(xml.GetSensorNum(), 4);
    EXPECT_EQ(xml.GetAlarmOutNum(), 2);
    QString name;
    EXPECT_EQ(xml.GetDeviceName(name), 32);
    EXPECT_TRUE(name.startsWith("devsim"));
    _NETWORK_INFO_ net;
    ASSERT_TRUE(xml.GetNetWorkInfo(net));
    EXPECT_EQ(net.http_port, 80);
    xml.SetDeviceName(QString::fromUtf8("\xE5\xA4\xA7\xE9\x97\xA8"));
    net.http_port = 8080;
    xml.SetNetWorkInfo(net);
    ASSERT_TRUE(Save(xml));
    ExpectOnlyChanged(before, {"name", "network"});

    CXmlParse check;
    ASSERT_TRUE(check.LoadXml(QString::fromStdString(dev->Requests().ConfigDocument())));
    check.GetDeviceName(name);
    EXPECT_EQ(name, QString::fromUtf8("\xE5\xA4\xA7\xE9\x97\xA8"));
}

TEST_F(DeviceXmlDevsim, ChannelAndSensorItemsRoundTrip)
{
    const auto before = Items(dev->Requests().ConfigDocument());
    CXmlParse xml;
    ASSERT_TRUE(xml.LoadXml(Cut(Get(Request([](CXmlParse& r, QDomElement root) {
        QDomElement ch = r.AddElement(r.AddElement(root, "channels", ""), "channel", "");
        r.AddAttribute(ch, "index", "1");
        r.AddElement(r.AddElement(ch, "streams", ""), "stream", "");
        r.AddElement(ch, "record", "");
        QDomElement sensor = r.AddElement(r.AddElement(root, "sensors", ""), "sensor", "");
        r.AddAttribute(sensor, "index", "2");
        r.AddElement(sensor, "switch", "");
        r.AddElement(sensor, "name", "");
    })))));
    xml.m_nTemplateChNum = 1;
    // Only the named child items come back.
    EXPECT_TRUE(xml.GetChannelNode(1, "channels", "channel").firstChildElement("ptz").isNull());
    EXPECT_TRUE(xml.GetChannelNode(0, "channels", "channel").isNull());
    std::map<int, _STREAM_INFO_> streams;
    ASSERT_TRUE(xml.GetStreamInfoByChNum(1, streams));
    ASSERT_EQ(streams.size(), 2u);
    EXPECT_EQ(streams[0].rate, 25);
    _STREAM_SAVE_INFO_ save{streams[0].resolution, 12, streams[0].encodeMode, 512, streams[0].quality, 0};
    xml.SetStreamInfoByChNum(1, 0, save);
    _RECORD_INFO_ record;
    ASSERT_TRUE(xml.GetRecordInfoByChNum(1, record));
    EXPECT_EQ(record.strSwitch, "on");
    _SENSOR_INFO_ sensor;
    ASSERT_TRUE(xml.GetSensorInfoBySensorNum(2, sensor));
    EXPECT_EQ(sensor.name, "input 3");
    EXPECT_FALSE(sensor.switch_on);
    sensor.switch_on = true;
    xml.SetSensorInfoBySensorNum(2, sensor);
    ASSERT_TRUE(Save(xml));
    ExpectOnlyChanged(before, {"channels/1/streams", "sensors/2/switch"});
}

TEST_F(DeviceXmlDevsim, UserChangesAreMergedByTheDevice)
{
    CXmlParse xml;
    ASSERT_TRUE(xml.LoadXml(Cut(Get(Request([](CXmlParse& r, QDomElement root) {
        r.AddElement(r.AddElement(root, "users", ""), "user", "");
    })))));
    _USER_INFO_ users;
    ASSERT_TRUE(xml.GetUserInfo(users));
    ASSERT_EQ(users.userlist.size(), 1u);
    EXPECT_EQ(users.userlist[0].name, "admin");
    users.userlist[0].password = "dummy2";
    _USER_ITEM_INFO_ added;
    added.name = "guest";
    added.password = "dummy3";
    added.mac = "00:00:00:00:00:00";
    users.userlist[1] = added;
    xml.SetUserInfo(users);
    xml.SetUserInfo(users); // a retry sends each change once
    ASSERT_TRUE(Save(xml));

    CXmlParse check;
    ASSERT_TRUE(check.LoadXml(QString::fromStdString(dev->Requests().ConfigDocument())));
    _USER_INFO_ merged;
    ASSERT_TRUE(check.GetUserInfo(merged));
    ASSERT_EQ(merged.userlist.size(), 2u);
    EXPECT_EQ(merged.userlist[0].password, "dummy2");
    EXPECT_EQ(merged.userlist[1].name, "guest");
    EXPECT_TRUE(check.GetDOMElementPtr("users").firstChildElement("addusers").isNull());
}

TEST_F(DeviceXmlDevsim, FaultyRepliesAreCutOrRefused)
{
    const QString request = Request([](CXmlParse& r, QDomElement root) { r.AddElement(root, "time_zone", ""); });
    dev->Requests().SetConfigReplyFault(devsim::ConfigReplyFault::kTrailingBytes, 1);
    const QString trailing = Get(request);
    CXmlParse xml;
    EXPECT_FALSE(xml.LoadXml(trailing));
    ASSERT_TRUE(xml.LoadXml(Cut(trailing)));
    EXPECT_EQ(xml.GetTimeZone(), 27);

    for (auto fault : {devsim::ConfigReplyFault::kComments, devsim::ConfigReplyFault::kOutOfOrder}) {
        dev->Requests().SetConfigReplyFault(fault, 1);
        CXmlParse reply;
        ASSERT_TRUE(reply.LoadXml(Cut(Get(request))));
        EXPECT_EQ(reply.GetTimeZone(), 27);
        EXPECT_EQ(reply.GetChannelNum(), 4);
    }
    dev->Requests().SetConfigReplyFault(devsim::ConfigReplyFault::kNotXml, 1);
    CXmlParse broken;
    EXPECT_FALSE(broken.LoadXml(Cut(Get(request))));
    EXPECT_TRUE(broken.GetRootEment().isNull());
}

} // namespace
