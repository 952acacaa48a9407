#include "tests/corvane/devicexml/DocTestSupport.h"

#include <gtest/gtest.h>

using namespace XML_DEVICE_INFO;

namespace {

const QString kMissing = QStringLiteral("node is not exist !");

TEST(DeviceXmlMobile, MobileNetworkAndWifi)
{
    CXmlParse xml;
    doctest::Load(xml, doctest::Reply("<_3Gnet_info><switch>on</switch><type sel=\"2\"><item id=\"2\">WCDMA</item></type>"
                                      "<apn max_len=\"32\">internet</apn><password>" +
                                      CXmlParse::QStringToSBase64Coder("dummy") + "</password></_3Gnet_info>"
                                      "<wifi_info><switch>off</switch><channel><item id=\"1\">1</item></channel>"
                                      "<dhcp ipaddr=\"10.0.0.9\" gateway=\"10.0.0.1\" dns=\"10.0.0.1\">yes</dhcp>"
                                      "<ssid max_len=\"32\">net</ssid><password>dummy</password><mac>aa</mac></wifi_info>"));
    _3GNET_INFO_ net;
    ASSERT_TRUE(xml.Get3GNetInfo(net));
    EXPECT_TRUE(net.switch_on);
    EXPECT_EQ(net.type_sel, 2);
    EXPECT_EQ(net.apn, "internet");
    EXPECT_EQ(net.username, kMissing);
    EXPECT_EQ(net.username_max_len, 0);
    EXPECT_EQ(net.password, "dummy");
    net.type_sel = 0;
    net.password = "other";
    net.username = "x"; // no element
    xml.Set3GNetInfo(net);
    const QDomElement netElement = xml.GetDOMElementPtr("_3Gnet_info");
    EXPECT_EQ(netElement.firstChildElement("type").attribute("sel"), "2");
    EXPECT_EQ(netElement.firstChildElement("password").text(), CXmlParse::QStringToSBase64Coder("other"));
    EXPECT_TRUE(netElement.firstChildElement("username").isNull());

    _WIFI_INFO_ wifi;
    ASSERT_TRUE(xml.GetWifiInfo(wifi));
    EXPECT_TRUE(wifi.dhcp);
    EXPECT_EQ(wifi.submask, kMissing);
    EXPECT_EQ(wifi.channel_sel, 0);
    EXPECT_EQ(wifi.password, "dummy");
    wifi.dhcp = false;
    wifi.submask = "255.0.0.0";
    wifi.channel_sel = 3;
    wifi.password = "other";
    xml.SetWifiInfo(wifi);
    const QDomElement wifiElement = xml.GetDOMElementPtr("wifi_info");
    EXPECT_EQ(wifiElement.firstChildElement("dhcp").text(), "yes");
    EXPECT_FALSE(wifiElement.firstChildElement("dhcp").hasAttribute("submask"));
    EXPECT_FALSE(wifiElement.firstChildElement("channel").hasAttribute("sel"));
    EXPECT_EQ(wifiElement.firstChildElement("password").text(), "other");

    CXmlParse none;
    doctest::Load(none, doctest::Reply(""));
    EXPECT_FALSE(none.Get3GNetInfo(net));
    EXPECT_FALSE(none.GetWifiInfo(wifi));

    CXmlParse list;
    doctest::Load(list, "<wifi_list><ap><ssid>a</ssid><authmode id=\"2\">wpa</authmode></ap><!-- c --><ap/></wifi_list>");
    std::list<_WIFI_ITEM_INFO_> items;
    ASSERT_TRUE(list.GetWifiItemInfo(items));
    ASSERT_EQ(items.size(), 2u);
    EXPECT_EQ(items.front().authmode_id, 2);
    EXPECT_EQ(items.front().signal, kMissing);
    EXPECT_EQ(items.back().ssid, kMissing);
}

TEST(DeviceXmlMobile, ServerAndPowerOnOff)
{
    CXmlParse xml;
    doctest::Load(xml, doctest::Reply(
                           "<server_info><switch>on</switch><addr>srv.example</addr><port>x</port>"
                           "<sn readonly=\"yes\">4294967295</sn></server_info>"
                           "<on_off_info><off_time>23:00</off_time><on_time switch=\"on\">07:00</on_time>"
                           "<acc_off_delay_min sel=\"5\"><item id=\"5\">5</item></acc_off_delay_min>"
                           "<advance_on_time switch=\"on\"><item>1</item><!-- a --><item>2</item><item>3</item>"
                           "</advance_on_time><advance_off_time max_num=\"4\"/></on_off_info>"));
    _SERVER_INFO_ server;
    ASSERT_TRUE(xml.GetServerInfo(server));
    EXPECT_EQ(server.switch_text, "on");
    EXPECT_EQ(server.port, 0u);
    EXPECT_EQ(server.sn, 4294967295u);
    EXPECT_TRUE(server.sn_readonly);
    server.sn = 7;
    xml.SetServerInfo(server);
    _SERVER_INFO_ again;
    xml.GetServerInfo(again);
    EXPECT_EQ(again.port, 0u);
    EXPECT_EQ(xml.GetDOMElementPtr("server_info").firstChildElement("port").text(), "0");
    EXPECT_EQ(again.sn, 7u);

    _OFF_ON_INFO_ power;
    ASSERT_TRUE(xml.GetOffOnInfo(power));
    EXPECT_FALSE(power.off_time_switch_on);
    EXPECT_TRUE(power.on_time_switch_on);
    EXPECT_EQ(power.acc_off_delay_sel, 5);
    EXPECT_EQ(power.advance_on_time.times, (std::list<QString>{"1", "2", "3"}));
    EXPECT_TRUE(power.advance_on_time.switch_on);
    EXPECT_EQ(power.advance_off_time.max_num, 4);
    power.advance_on_time.times = {"8", "9"};
    power.off_time_switch_on = true;
    xml.SetOffOnInfo(power);
    const QDomElement on = xml.GetDOMElementPtr("on_off_info").firstChildElement("advance_on_time");
    EXPECT_EQ(on.childNodes().count(), 2);
    EXPECT_EQ(on.firstChildElement("item").text(), "8");
    EXPECT_EQ(on.attribute("switch"), "on");
    EXPECT_FALSE(xml.GetDOMElementPtr("on_off_info").firstChildElement("off_time").hasAttribute("switch"));
    EXPECT_FALSE(xml.GetDOMElementPtr("on_off_info").firstChildElement("advance_off_time").hasAttribute("switch"));
}

TEST(DeviceXmlVehicle, InformationAndSensors)
{
    CXmlParse xml;
    doctest::Load(xml, doctest::Reply(
                           "<car_info><driver max_len=\"16\">" + CXmlParse::QStringToSBase64Coder("Li") +
                           "</driver><car_number/></car_info>"
                           "<car_sensors count=\"4\" name_max_len=\"20\"><other index=\"2\"><name readonly=\"yes\">" +
                           CXmlParse::QStringToSBase64Coder("door") + "</name><sms>yes</sms><switch>on</switch>"
                           "<hold_time_list_sec min=\"5\" max=\"10\"><item id=\"30\">30</item></hold_time_list_sec>"
                           "<record_mask>4294967296</record_mask></other></car_sensors>"));
    _CAR_INFO_ car;
    ASSERT_TRUE(xml.GetCarInfo(car));
    EXPECT_EQ(car.driver, "Li");
    EXPECT_EQ(car.driver_max_len, 16);
    EXPECT_EQ(car.car_number, "");
    EXPECT_EQ(car.property2, kMissing);
    car.driver = "";
    car.car_number = "A1";
    xml.SetCarInfo(car);
    _CAR_INFO_ again;
    xml.GetCarInfo(again);
    EXPECT_EQ(again.driver, "");
    EXPECT_EQ(again.car_number, "A1");
    EXPECT_TRUE(xml.GetDOMElementPtr("car_info").firstChildElement("property2").isNull());

    EXPECT_EQ(xml.GetCarSensorNum(), 4);
    _SENSOR_INFO_ sensor;
    EXPECT_FALSE(xml.GetCarSensorInfoBySensorNum(0, sensor));
    ASSERT_TRUE(xml.GetCarSensorInfoBySensorNum(2, sensor));
    EXPECT_EQ(sensor.name, "door");
    EXPECT_TRUE(sensor.name_readonly);
    EXPECT_EQ(sensor.name_max_len, 20);
    EXPECT_TRUE(sensor.sms_on);
    EXPECT_EQ(sensor.hold_time_list.size(), 7u);
    EXPECT_EQ(sensor.record_mask, 4294967296ull);
    sensor.name = "gate";
    sensor.sms_on = false;
    xml.SetCarSensorInfoBySensorNum(2, sensor);
    _SENSOR_INFO_ written;
    xml.GetCarSensorInfoBySensorNum(2, written);
    EXPECT_EQ(written.name, "gate");
    EXPECT_FALSE(written.sms_on);
    EXPECT_EQ(written.record_mask, 4294967296ull);
    ScheduleMap week;
    EXPECT_FALSE(xml.GetCarSensorSchduleInfo(2, week));
}

TEST(DeviceXmlVehicle, MessageItem)
{
    CXmlParse xml;
    doctest::Load(xml, doctest::Reply(
                           "<message_info><country_code max_len=\"4\">-1</country_code><show_msg>yes</show_msg>"
                           "<type sel=\"1\"><item id=\"1\">sms</item></type><receiver_list max_num=\"3\">"
                           "<item id=\"0\" enable=\"yes\" tel_num=\"100\"/><item id=\"1\" enable=\"no\"/>"
                           "<item id=\"2\" enable=\"yes\" tel_num=\"300\"/></receiver_list>"
                           "<name_list><!-- c --><item id=\"0\" enable=\"yes\" begin=\"a\" end=\"b\"/></name_list>"
                           "</message_info>"));
    _CAR_MSG_INFO_ msg;
    ASSERT_TRUE(xml.GetCarMessageInfo(msg));
    EXPECT_EQ(msg.country_code, 4294967295u);
    EXPECT_TRUE(msg.show_msg);
    EXPECT_EQ(msg.receiver_max_num, 3);
    ASSERT_EQ(msg.receiver_list.size(), 3u);
    EXPECT_EQ(std::next(msg.receiver_list.begin())->value, kMissing);
    EXPECT_EQ(msg.name_list.size(), 1u);
    EXPECT_EQ(msg.name_list.front().value_end, "b");

    msg.receiver_list = {{5, true, "555", ""}};
    xml.SetCarMessageInfo(msg);
    const QDomElement msgElement = xml.GetDOMElementPtr("message_info");
    EXPECT_EQ(msgElement.firstChildElement("country_code").text(), "4294967295");
    const QDomElement receivers = msgElement.firstChildElement("receiver_list");
    ASSERT_EQ(receivers.childNodes().count(), 1);
    const QDomElement item = receivers.firstChildElement();
    EXPECT_EQ(item.tagName(), "item");
    EXPECT_EQ(item.attributes().count(), 2);
    EXPECT_EQ(item.attribute("enable"), "yes");
    EXPECT_EQ(item.attribute("tel_num"), "555");
    EXPECT_EQ(receivers.attribute("max_num"), "3");
    EXPECT_EQ(msgElement.firstChildElement("name_list").childNodes().count(), 1); // comment gone

    CXmlParse partial;
    doctest::Load(partial, doctest::Reply("<message_info><show_msg>yes</show_msg><name_list/></message_info>"));
    _CAR_MSG_INFO_ part;
    EXPECT_FALSE(partial.GetCarMessageInfo(part));
    EXPECT_TRUE(part.show_msg);
}

TEST(DeviceXmlVehicle, SpeedAccelerationAndTemperature)
{
    CXmlParse xml;
    doctest::Load(xml, doctest::Reply(
                           "<speed_alarm><source sel=\"1\"><item id=\"1\">gps</item></source>"
                           "<highspeed_alarm min=\"10\" max=\"12\"><switch>ON</switch><speed min=\"0\" max=\"200\">-1"
                           "</speed><hold_time_sec><item id=\"20\">20</item><item id=\"30\">30</item></hold_time_sec>"
                           "<record_mask>18446744073709551615</record_mask></highspeed_alarm>"
                           "<lowspeed_alarm><overtime_minute>5</overtime_minute><hold_time_sec min=\"1\" max=\"3\" "
                           "sel=\"1\"><item id=\"9\">9</item></hold_time_sec></lowspeed_alarm></speed_alarm>"
                           "<acce_alarm><x><switch>on</switch><detect_level sel=\"2\"><item id=\"2\">2</item>"
                           "</detect_level></x><z/></acce_alarm>"
                           "<temperature_alarm><unit sel=\"0\"><item id=\"0\" l_min=\"-40\" h_max=\"85\">C</item></unit>"
                           "<hightemp_alarm min=\"1\" max=\"2\"><temperature>70</temperature></hightemp_alarm>"
                           "</temperature_alarm>"));
    _CAR_SPEED_INFO_ speed;
    ASSERT_TRUE(xml.GetCarSpeedAlarmInfo(speed));
    ASSERT_EQ(speed.alarm_items.size(), 2u);
    const _CAR_SPEED_TYPE_ITEM_& high = speed.alarm_items[0];
    EXPECT_FALSE(high.switch_on);
    EXPECT_EQ(high.value, 4294967295u);
    EXPECT_EQ(high.value_max, 200);
    EXPECT_EQ(high.record_mask, 18446744073709551615ull);
    EXPECT_EQ(high.hold_time_list, (IdValueList{{10, "10"}, {11, "11"}, {12, "12"}, {20, "20"}, {30, "30"}}));
    EXPECT_EQ(speed.alarm_items[1].hold_time_list, (IdValueList{{9, "9"}})); // range on the wrong element
    EXPECT_EQ(speed.alarm_items[1].value, 5u);
    speed.alarm_items[1].value = 8;
    speed.alarm_items[1].hold_time_sel = 9;
    xml.SetCarSpeedAlarmInfo(speed);
    _CAR_SPEED_INFO_ again;
    xml.GetCarSpeedAlarmInfo(again);
    EXPECT_EQ(again.alarm_items[1].value, 8u);
    EXPECT_EQ(again.alarm_items[1].hold_time_sel, 9);
    EXPECT_EQ(again.alarm_items[0].value, 4294967295u);
    EXPECT_EQ(again.alarm_items[0].record_mask, 18446744073709551615ull);
    EXPECT_FALSE(xml.GetDOMElementPtr("speed_alarm").firstChildElement("highspeed_alarm").firstChildElement(
                     "hold_time_sec").hasAttribute("sel"));

    _CAR_ACCE_INFO_ acce;
    acce.axes[1].axis_name = "kept";
    ASSERT_TRUE(xml.GetCarAcceAlarmInfo(acce));
    EXPECT_TRUE(acce.axes[0].switch_on);
    EXPECT_EQ(acce.axes[0].detect_level_sel, 2);
    EXPECT_EQ(acce.axes[1].axis_name, "kept");
    EXPECT_EQ(acce.axes[2].axis_index, 2);
    acce.axes[0].detect_level_sel = 1;
    xml.SetCarAcceAlarmInfo(acce);
    _CAR_ACCE_INFO_ acceAgain;
    xml.GetCarAcceAlarmInfo(acceAgain);
    EXPECT_EQ(acceAgain.axes[0].detect_level_sel, 1);

    _CAR_TEMP_INFO_ temp;
    ASSERT_TRUE(xml.GetCarTempAlarmInfo(temp));
    ASSERT_TRUE(xml.GetCarTempAlarmInfo(temp));
    ASSERT_EQ(temp.unit_list.size(), 1u); // emptied before each read
    EXPECT_EQ(temp.unit_list.front().l_min, -40);
    EXPECT_EQ(temp.unit_list.front().h_max, 85);
    EXPECT_EQ(temp.alarm_items[0].temperature, "70");
    EXPECT_EQ(temp.alarm_items[0].hold_time_list.size(), 2u);
    temp.alarm_items[0].temperature = "75";
    xml.SetCarTempAlarmInfo(temp);
    _CAR_TEMP_INFO_ tempAgain;
    xml.GetCarTempAlarmInfo(tempAgain);
    EXPECT_EQ(tempAgain.alarm_items[0].temperature, "75");

    CXmlParse none;
    doctest::Load(none, doctest::Reply(""));
    EXPECT_FALSE(none.GetCarSpeedAlarmInfo(speed));
    EXPECT_FALSE(none.GetCarAcceAlarmInfo(acce));
    EXPECT_FALSE(none.GetCarTempAlarmInfo(temp));
    none.SetCarAcceAlarmInfo(acce);
    EXPECT_SAME_DOC(none.GetXml(), doctest::Reply(""));
}

} // namespace
