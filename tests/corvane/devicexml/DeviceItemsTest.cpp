/*
 * Checks how CXmlParse turns XML device replies into structs and writes edited structs back into
 * the same tree. A test loads a small reply, lets a getter fill a struct, changes fields, hands it
 * to the matching setter, then inspects the result by a second getter, a DOM lookup or a
 * whole-document comparison. The setters work on the loaded document, so a load has to come first.
 * Many cases pin what happens to absent nodes: strings read as a fixed marker text, and several
 * setters update just what the reply already had.
 */
#include "tests/corvane/devicexml/DocTestSupport.h"

#include <gtest/gtest.h>

#include <QTextStream>

#include <functional>

using namespace XML_DEVICE_INFO;

namespace {

// Text that string fields take when their element or attribute is absent. It differs from an empty
// string, which means the node was there without content, so the tests below can tell the two
// apart.
const QString kMissing = QStringLiteral("node is not exist !");

// Encodes with the parser's own encoder, so a round trip through it would not notice a change of
// encoding. The literal "YQ==" for "a", used in the user and cruise tests, pins the encoded form
// independently.
QString B64(const QString& text)
{
    return CXmlParse::QStringToSBase64Coder(text);
}

// Channel 0 carries the given PTZ content, while channel 1 exists without a ptz node. One fixture
// therefore covers a full channel, a bare channel and, with index 2, a channel that is not there.
QString PtzChannel(const QString& ptz)
{
    return doctest::Reply("<channels><channel index=\"0\"><ptz>" + ptz + "</ptz></channel>"
                          "<channel index=\"1\"/></channels>");
}

TEST(DeviceXmlPtz, Protocol)
{
    CXmlParse xml;
    doctest::Load(xml, PtzChannel("<switch>on</switch><address>3</address><protocol><item id=\"1\">PELCO-D</item>"
                                  "</protocol><baudrate sel=\"2\"><item id=\"2\">9600</item></baudrate>"));
    _PTZ_PRO_CONFIG_ ptz;
    ASSERT_TRUE(xml.GetPTZProtocolInfoByChNum(0, ptz));
    EXPECT_EQ(ptz.strSwitch, "on");
    EXPECT_EQ(ptz.nAddress, 3);
    // The address element has no min or max attribute, so both limits read as 0. The protocol
    // element has no sel attribute either, and its selection reads as 0 too.
    EXPECT_EQ(ptz.nAddressMin, 0);
    EXPECT_EQ(ptz.nAddressMax, 0);
    EXPECT_EQ(ptz.nProtocolSel, 0);
    EXPECT_EQ(ptz.listProtocol.size(), 1u);
    EXPECT_EQ(ptz.nBaudrateSel, 2);
    // -1 is written as an unsigned 32-bit number: 4294967296 - 1 = 4294967295. The new protocol
    // selection 4 leaves no trace in the expected document because protocol has no sel attribute
    // to update, whereas baudrate has one and goes from 2 to 5.
    ptz.nAddress = -1;
    ptz.nProtocolSel = 4;
    ptz.nBaudrateSel = 5;
    ptz.strSwitch = "off";
    xml.SetPTZProtocolInfoByChNum(0, ptz);
    EXPECT_SAME_DOC(xml.GetXml(),
                    PtzChannel("<switch>off</switch><address>4294967295</address><protocol><item id=\"1\">PELCO-D</item>"
                               "</protocol><baudrate sel=\"5\"><item id=\"2\">9600</item></baudrate>"));

    _PTZ_PRO_CONFIG_ none;
    // A channel without a ptz node still counts as found: the call succeeds with marker text and
    // empty lists. Only the unknown channel 2 makes it fail.
    ASSERT_TRUE(xml.GetPTZProtocolInfoByChNum(1, none));
    EXPECT_EQ(none.strSwitch, kMissing);
    EXPECT_TRUE(none.listBaudrate.empty());
    EXPECT_FALSE(xml.GetPTZProtocolInfoByChNum(2, none));
    _PRESET_INFO_ presets;
    // Unlike the protocol getter, the preset and cruise getters fail on a channel that exists but
    // has no ptz node.
    EXPECT_FALSE(xml.GetPTZPresetInfoByChNum(1, presets));
    _CRUISE_CONFIG_ cruises;
    EXPECT_FALSE(xml.GetPTZCruiseInfoByChNum(1, cruises));
    EXPECT_TRUE(cruises.listDwellTime.empty());
}

TEST(DeviceXmlPtz, PresetsAndCruises)
{
    CXmlParse xml;
    // Mixes spellings on purpose: fixed_count="yes" against namereadonly="Yes", and switch="ON"
    // against "on". The XML comments between the elements must not be counted as presets or
    // cruises.
    doctest::Load(xml, PtzChannel("<presets max_count=\"4\" name_max_len=\"16\" fixed_count=\"yes\" namereadonly=\"Yes\">"
                                  "<preset index=\"1\" switch=\"ON\">" + B64("door") + "</preset><!-- c -->"
                                  "<preset index=\"2\" switch=\"on\"></preset></presets>"
                                  "<cruise_dwell_time_list min=\"1\" max=\"2\"><item id=\"5\">5</item></cruise_dwell_time_list>"
                                  "<cruise_dwell_speed_range min=\"1\" max=\"8\"/>"
                                  "<cruises cruise_max_count=\"8\"><cruise index=\"0\" name=\"" + B64("round") + "\">"
                                  "<cruise_point preset_index=\"1\" dwell_speed=\"3\" dwell_time_list_sec=\"5\"/></cruise>"
                                  "<cruise index=\"1\"/><!-- c --></cruises>"));
    _PRESET_INFO_ presets;
    ASSERT_TRUE(xml.GetPTZPresetInfoByChNum(0, presets));
    EXPECT_EQ(presets.nMaxCount, 4);
    EXPECT_TRUE(presets.bFixedCount);
    // Flags match the lower-case word exactly, so "Yes" reads as false, and "ON" below gives
    // bSwitch false while strSwitch keeps the original text.
    EXPECT_FALSE(presets.bNameReadOnly);
    ASSERT_EQ(presets.listPreset.size(), 2u);
    EXPECT_FALSE(presets.listPreset.front().bSwitch);
    EXPECT_EQ(presets.listPreset.front().strSwitch, "ON");
    EXPECT_EQ(presets.listPreset.front().strName, "door");
    EXPECT_EQ(presets.listPreset.back().strName, "");

    _CRUISE_CONFIG_ cruises;
    ASSERT_TRUE(xml.GetPTZCruiseInfoByChNum(0, cruises));
    // The range comes first and is expanded: min 1 and max 2 give 1 and 2, each with its number as
    // text. The explicit item 5 follows.
    EXPECT_EQ(cruises.listDwellTime, (IdValueList{{1, "1"}, {2, "2"}, {5, "5"}}));
    EXPECT_EQ(cruises.nDwellSpeedMax, 8);
    EXPECT_EQ(cruises.nCruiseMaxCount, 8);
    ASSERT_EQ(cruises.listCruise.size(), 2u);
    EXPECT_EQ(cruises.listCruise.front().strName, "round");
    EXPECT_EQ(cruises.listCruise.front().listPoint.front().nDwellTime, 5);
    EXPECT_EQ(cruises.listCruise.back().strName, kMissing);

    // Five presets against a maximum of four are all written; "ON" goes back as "off".
    for (int i = 3; i <= 5; ++i)
        presets.listPreset.push_back({i, true, "", QString::fromUtf8("\xE9\x97\xA8 %1").arg(i)});
    // The setter writes the switch from bSwitch, not from strSwitch, which is why the first preset
    // changes its text. The max_count attribute is neither enforced nor adjusted and still reads 4
    // afterwards.
    xml.SetPTZPresetInfoByChNum(0, presets);
    _PRESET_INFO_ again;
    xml.GetPTZPresetInfoByChNum(0, again);
    ASSERT_EQ(again.listPreset.size(), 5u);
    EXPECT_EQ(again.listPreset.front().strSwitch, "off");
    EXPECT_EQ(again.listPreset.back().strName, QString::fromUtf8("\xE9\x97\xA8 5"));
    EXPECT_EQ(again.nMaxCount, 4);

    // The inner triples are preset index, dwell speed and dwell time, in that order: {1, 2, 3}
    // becomes preset_index 1, dwell_speed 2 and dwell_time_list_sec 3.
    std::list<_CRUISE_ITEM_> edited;
    edited.push_back({0, "a", {{1, 2, 3}, {2, 2, 3}}});
    edited.push_back({1, "b", {}});
    xml.SetPTZCruiseInfoByChNum(0, edited);
    // The expected channel has no presets element although five presets were written above, so a
    // cruise save is expected to take them out of the ptz node. The dwell time list, the speed
    // range and cruise_max_count stay. Each cruise gains cruisepointcount from the size of its
    // point list, 2 and 0 here.
    EXPECT_SAME_DOC(xml.GetXml(),
                    PtzChannel("<cruise_dwell_time_list min=\"1\" max=\"2\"><item id=\"5\">5</item></cruise_dwell_time_list>"
                               "<cruise_dwell_speed_range min=\"1\" max=\"8\"/><cruises cruise_max_count=\"8\">"
                               "<cruise index=\"0\" name=\"YQ==\" cruisepointcount=\"2\">"
                               "<cruise_point preset_index=\"1\" dwell_speed=\"2\" dwell_time_list_sec=\"3\"/>"
                               "<cruise_point preset_index=\"2\" dwell_speed=\"2\" dwell_time_list_sec=\"3\"/></cruise>"
                               "<cruise index=\"1\" name=\"Yg==\" cruisepointcount=\"0\"/></cruises>"));
    // Read back from the edited tree itself, before any save.
    _CRUISE_CONFIG_ written;
    ASSERT_TRUE(xml.GetPTZCruiseInfoByChNum(0, written));
    ASSERT_EQ(written.listCruise.size(), 2u);
    EXPECT_EQ(written.listCruise.front().listPoint.size(), 2u);
    EXPECT_TRUE(written.listCruise.back().listPoint.empty());
    // An empty list removes the cruises that were there, yet the getter still succeeds afterwards:
    // having no cruises is a valid state, unlike a missing ptz node.
    xml.SetPTZCruiseInfoByChNum(0, {});
    _CRUISE_CONFIG_ empty;
    ASSERT_TRUE(xml.GetPTZCruiseInfoByChNum(0, empty));
    EXPECT_TRUE(empty.listCruise.empty());
}

// Holds the awkward cases for the user tests: level 0 listed twice under right 1, user 5 listed
// twice, a first user 5 without password or mac, and right 2 marked as not per channel. Changing
// any of these affects the expected change lists further down.
const char* const kUsers =
    "<users user_max_num=\"8\" name_max_len=\"16\" pwd_max_len=\"8\" char_encode=\"utf-8\">"
    "<level_list><item id=\"0\">normal</item><item id=\"2\">admin</item></level_list>"
    "<user_right><right id=\"1\" name=\"live\" ch_right=\"yes\"><l id=\"0\">yes</l><l id=\"2\">no</l><l id=\"0\">no</l>"
    "</right><right id=\"2\" name=\"log\" ch_right=\"no\"/></user_right>"
    "<userlist><user id=\"1\"><name>YQ==</name><password>MQ==</password><mac bind=\"no\">00:11:22:33:44:55</mac>"
    "<level>0</level><right><item id=\"1\" chmask=\"18446744073709551615\">yes</item><item id=\"2\">no</item></right>"
    "</user><!-- c --><user id=\"5\"><name>Yg==</name><level>2</level><right><item id=\"1\" chmask=\"5\">yes</item>"
    "</right></user><user id=\"5\"><name>ZHVw</name></user></userlist></users>";

TEST(DeviceXmlUsers, ReadTheUsers)
{
    CXmlParse xml;
    doctest::Load(xml, doctest::Reply(kUsers));
    _USER_INFO_ info;
    ASSERT_TRUE(xml.GetUserInfo(info));
    EXPECT_EQ(info.user_max_num, 8);
    EXPECT_EQ(info.char_encode, "utf-8");
    EXPECT_EQ(info.level_list.size(), 2u);
    ASSERT_EQ(info.user_right.size(), 2u);
    EXPECT_TRUE(info.user_right.front().ch_right);
    // Level 0 appears first with "yes" and again with "no"; the first entry wins, so its default
    // stays 1.
    EXPECT_EQ(info.user_right.front().level_defaults, (std::map<int64_t, signed char>{{0, 1}, {2, 0}}));
    ASSERT_EQ(info.userlist.size(), 2u);
    const _USER_ITEM_INFO_& first = info.userlist[1];
    EXPECT_EQ(first.name, "a");
    EXPECT_EQ(first.password, "1");
    EXPECT_EQ(first.mac, "00:11:22:33:44:55");
    EXPECT_FALSE(first.bind);
    // This is 2^64 - 1, a mask with all 64 bits set. It fits only an unsigned 64-bit type, and a
    // signed conversion would lose it.
    EXPECT_EQ(first.right.at(1).chmask, 18446744073709551615ull);
    EXPECT_TRUE(first.right.at(1).granted);
    EXPECT_FALSE(first.right.at(2).granted);
    const _USER_ITEM_INFO_& second = info.userlist[5];
    EXPECT_EQ(second.name, "b"); // the first of a repeated ID
    // The marker text in the password means the reply had none. A save must not send it as a real
    // password; the change list case for a user without a password checks that.
    EXPECT_EQ(second.password, kMissing);
    EXPECT_EQ(second.level, 2);
    EXPECT_TRUE(CXmlParse::CheckChRight(info.user_right, 1));
    EXPECT_FALSE(CXmlParse::CheckChRight(info.user_right, 2));
    // A right that is not in the table counts as not per channel, the same answer as for a listed
    // right with ch_right="no".
    EXPECT_FALSE(CXmlParse::CheckChRight(info.user_right, 3));

    CXmlParse noList;
    doctest::Load(noList, doctest::Reply("<users user_max_num=\"3\"/>"));
    _USER_INFO_ partial;
    // A false result does not mean an untouched struct: the attributes of users are read before
    // the missing list makes the call fail, so user_max_num is already 3.
    EXPECT_FALSE(noList.GetUserInfo(partial));
    EXPECT_EQ(partial.user_max_num, 3);
    CXmlParse none;
    doctest::Load(none, doctest::Reply(""));
    EXPECT_FALSE(none.GetUserInfo(partial));
}

// The change lists a save appends: structure of "addusers", "deleteusers", "modifyusers".
QString ChangeLists(const CXmlParse& xml)
{
    const QDomElement users = xml.GetDOMElementPtr("users");
    QString text;
    for (const char* name : {"addusers", "deleteusers", "modifyusers"}) {
        // The number of lists of each name goes into the text, so a save that appended a second
        // list instead of replacing the first would show as "x2".
        int count = 0;
        for (QDomElement e = users.firstChildElement(name); !e.isNull(); e = e.nextSiblingElement(name))
            ++count;
        text += QString("%1x%2:").arg(name).arg(count);
        // Walks the users of the first list of that name. Their ids and child tag names are
        // recorded, not the values, so the text shows which fields a change sends and in what
        // order.
        for (QDomElement u = users.firstChildElement(name).firstChildElement("user"); !u.isNull();
             u = u.nextSiblingElement("user")) {
            text += u.attribute("id");
            for (QDomElement c = u.firstChildElement(); !c.isNull(); c = c.nextSiblingElement())
                text += "," + c.tagName();
            text += ";";
        }
        text += " ";
    }
    return text.trimmed();
}

TEST(DeviceXmlUsers, ChangeLists)
{
    CXmlParse xml;
    doctest::Load(xml, doctest::Reply(kUsers));
    // This snapshot is taken once and copied for each case. The saves run on separately loaded
    // documents, so no case sees the edits of another.
    _USER_INFO_ read;
    xml.GetUserInfo(read);

    const struct {
        const char* what;
        std::function<void(_USER_INFO_&)> edit;
        const char* lists;
    } cases[] = {
        {"unchanged", [](_USER_INFO_&) {}, "addusersx1: deleteusersx1: modifyusersx1:"},
        {"add two, change one, delete one",
         [](_USER_INFO_& e) {
             // Both steps are needed for a deletion: the user leaves the map and its id goes into
             // removed. Erasing alone, as in the partial map case, sends nothing.
             e.userlist.erase(1);
             e.removed.insert(1);
             e.userlist[5].password = "new";
             _USER_ITEM_INFO_ added;
             added.name = "c";
             added.password = "p";
             // An empty mac is still sent for an added user, while the change entry for user 5,
             // whose reply has no mac, leaves the element out.
             added.mac = "";
             // Keys 6 and 7 happen to equal the ids that are written, following the highest id 5
             // in the reply. The next test uses keys 30 and 40 to show that new ids are not taken
             // from the keys.
             e.userlist[6] = added;
             e.userlist[7] = added;
         },
         "addusersx1:6,name,password,level,mac,right;7,name,password,level,mac,right; deleteusersx1:1; "
         "modifyusersx1:5,name,password,level,right;"},
        // A reply user without a password whose level changed: the password stays out.
        {"level of a user without password",
         [](_USER_INFO_& e) { e.userlist[5].level = 0; },
         "addusersx1: deleteusersx1: modifyusersx1:5,name,level,right;"},
        {"a right the reply lacked, not granted",
         [](_USER_INFO_& e) { e.userlist[5].right[2] = _USER_ITEM_RIGHT_{2, 0, false}; },
         "addusersx1: deleteusersx1: modifyusersx1:"},
        {"a right the reply lacked, with a mask",
         [](_USER_INFO_& e) { e.userlist[5].right[2] = _USER_ITEM_RIGHT_{2, 1, false}; },
         "addusersx1: deleteusersx1: modifyusersx1:5,name,level,right;"},
        {"mask with bit 63", [](_USER_INFO_& e) { e.userlist[5].right[1].chmask |= 1ull << 63; },
         "addusersx1: deleteusersx1: modifyusersx1:5,name,level,right;"},
        {"all deleted", [](_USER_INFO_& e) { e.userlist.clear(); e.removed = {1, 5}; },
         "addusersx1: deleteusersx1:1;5; modifyusersx1:"},
        // Users the caller did not remove are no deletions, the administrator included.
        {"an empty map", [](_USER_INFO_& e) { e.userlist.clear(); }, "addusersx1: deleteusersx1: modifyusersx1:"},
        {"a partial map", [](_USER_INFO_& e) { e.userlist.erase(1); }, "addusersx1: deleteusersx1: modifyusersx1:"},
        {"removed but still edited, or never in the reply",
         [](_USER_INFO_& e) { e.removed = {5, 9}; }, "addusersx1: deleteusersx1: modifyusersx1:"},
    };
    for (const auto& c : cases) {
        // A fresh document gives SetUserInfo the unedited reply to compare with. Reusing one would
        // mix in the lists appended by the previous case.
        CXmlParse doc;
        doctest::Load(doc, doctest::Reply(kUsers));
        _USER_INFO_ edited = read;
        c.edit(edited);
        const _USER_INFO_ before = edited;
        doc.SetUserInfo(edited);
        EXPECT_EQ(ChangeLists(doc).toStdString(), c.lists) << c.what;
        // The argument is left as it was, and a retry sends each change once.
        EXPECT_EQ(edited.userlist.size(), before.userlist.size()) << c.what;
        // Saving again into the same document must replace the earlier lists, not add to them. The
        // same expected text, with each list at "x1" and each user once, proves it.
        doc.SetUserInfo(edited);
        EXPECT_EQ(ChangeLists(doc).toStdString(), c.lists) << c.what;
    }
}

TEST(DeviceXmlUsers, WrittenUserAndMasks)
{
    CXmlParse xml;
    doctest::Load(xml, doctest::Reply(kUsers));
    _USER_INFO_ edited;
    xml.GetUserInfo(edited);
    edited.userlist[1].right[1].chmask = 5;
    edited.userlist[1].right[2].chmask = 7; // not a per-channel right: no mask written
    edited.userlist[1].right[2].granted = true;
    edited.userlist[1].bind = true;
    xml.SetUserInfo(edited);
    // Goes straight to the first changed user in the DOM, since the change list text does not hold
    // values. User 5 was not edited, so user 1 is the one expected here.
    const QDomElement user =
        xml.GetDOMElementPtr("users").firstChildElement("modifyusers").firstChildElement("user");
    ASSERT_FALSE(user.isNull());
    EXPECT_EQ(user.attribute("id"), "1");
    EXPECT_EQ(user.firstChildElement("name").text(), "YQ==");
    EXPECT_EQ(user.firstChildElement("mac").attribute("bind"), "yes");
    const QDomElement first = user.firstChildElement("right").firstChildElement("item");
    EXPECT_EQ(first.attribute("id"), "1");
    EXPECT_EQ(first.attribute("chmask"), "5");
    EXPECT_EQ(first.text(), "yes");
    // Right 2 has ch_right="no", so the mask 7 set above is dropped, but the changed grant is
    // still written as "yes".
    EXPECT_FALSE(first.nextSiblingElement("item").hasAttribute("chmask"));
    EXPECT_EQ(first.nextSiblingElement("item").text(), "yes");

    _USER_ITEM_INFO_ full;
    full.right[1] = _USER_ITEM_RIGHT_{1, ~0ull, true};
    // A scratch element under the root lets AddUserItemInfo be called directly, without the
    // comparison that SetUserInfo makes. The edited info goes along with it, and its table lists
    // right 1 as per channel, so the full mask is written, unsigned.
    QDomElement parent = xml.AddElement(xml.GetRootEment(), "p", "");
    xml.AddUserItemInfo(parent, edited, 9, full);
    EXPECT_EQ(parent.firstChildElement("user").firstChildElement("right").firstChildElement("item").attribute("chmask"),
              "18446744073709551615");

    // A reply without users: new ones get 0, 1, ... in key order.
    CXmlParse empty;
    doctest::Load(empty, doctest::Reply("<users><userlist/></users>"));
    _USER_INFO_ added;
    // Key 40 is filled in before key 30, but the map is ordered by key, so "y" gets id 0 and "x"
    // gets id 1.
    added.userlist[40].name = "x";
    added.userlist[30].name = "y";
    empty.SetUserInfo(added);
    const QDomElement add = empty.GetDOMElementPtr("users").firstChildElement("addusers");
    EXPECT_EQ(add.firstChildElement("user").attribute("id"), "0");
    EXPECT_EQ(add.firstChildElement("user").firstChildElement("name").text(), B64("y"));
    EXPECT_EQ(add.lastChildElement("user").attribute("id"), "1");
}

TEST(DeviceXmlNetwork, NetworkDdnsAndEmail)
{
    CXmlParse xml;
    doctest::Load(xml, doctest::Reply(""));
    _NETWORK_INFO_ net;
    // A reply with no network node still counts as a success, with zero numbers and marker
    // strings. The user, DDNS and mail getters return false when their node is missing.
    EXPECT_TRUE(xml.GetNetWorkInfo(net));
    EXPECT_EQ(net.http_port, 0);
    EXPECT_EQ(net.dns1, kMissing);
    EXPECT_EQ(net.ipaddr, kMissing);

    // Loading into the same parser replaces the earlier reply. The gaps are deliberate: no dns2,
    // no gateway attribute, no DDNS server fields and no mail password. One receiver uses the tag
    // r instead of receiver, and id 9 occurs twice.
    doctest::Load(xml, doctest::Reply(
                           "<network><http_port min=\"1\" max=\"65535\">80</http_port><server_port>6036</server_port>"
                           "<dns1>8.8.8.8</dns1><addr_info dhcp=\"no\" ipaddr=\"10.0.0.2\" submask=\"255.0.0.0\"/>"
                           "</network>"
                           "<ddns><enable>on</enable><protocol sel=\"1\"><item id=\"1\" support_username=\"yes\">dyn"
                           "</item><!-- c --></protocol><username max_len=\"32\"></username><password>" + B64("dummy") +
                           "</password><domain max_len=\"64\">cam.example</domain></ddns>"
                           "<email_info><smtp_port>25</smtp_port><username>" + B64("mailer") + "</username>"
                           "<security sel=\"1\"><item id=\"0\">none</item><item id=\"1\">ssl</item></security>"
                           "<receivers max_count=\"3\" noname=\"yes\"><receiver id=\"9\"><name>" + B64("z") + "</name>"
                           "<email_addr>z@example.org</email_addr></receiver><!-- c --><r id=\"2\"><name>" + B64("b") +
                           "</name><email_addr>b@example.org</email_addr></r><receiver id=\"9\"><name>dup</name>"
                           "</receiver></receivers></email_info>"));
    ASSERT_TRUE(xml.GetNetWorkInfo(net));
    EXPECT_EQ(net.http_port, 80);
    EXPECT_EQ(net.http_port_max, 65535);
    EXPECT_EQ(net.server_port, 6036);
    EXPECT_EQ(net.dns2, kMissing);
    EXPECT_FALSE(net.dhcp);
    EXPECT_EQ(net.gateway, kMissing);
    // As with the PTZ address, -1 is written as the unsigned 32-bit value 4294967295.
    net.http_port = -1;
    net.dhcp = true;
    net.gateway = "10.0.0.1"; // no attribute to write into
    xml.SetNetWorkInfo(net);
    EXPECT_EQ(xml.GetDOMElementPtr("network").firstChildElement("http_port").text(), "4294967295");
    EXPECT_EQ(xml.GetDOMElementPtr("network").firstChildElement("addr_info").attribute("dhcp"), "yes");
    EXPECT_FALSE(xml.GetDOMElementPtr("network").firstChildElement("addr_info").hasAttribute("gateway"));

    _DDNS_INFO_ ddns;
    // 77 is a value the reply does not contain. It survives the read because a missing server_port
    // leaves the field alone and clears server_port_present, which callers need to check before
    // using the number.
    ddns.server_port = 77;
    ASSERT_TRUE(xml.GetDDNSInfo(ddns));
    EXPECT_TRUE(ddns.enable);
    EXPECT_EQ(ddns.protocols.size(), 1u);
    EXPECT_TRUE(ddns.protocols.front().support_username);
    // The username element exists but is empty, so it reads as "" and can be written later. The
    // absent server_addr reads as the marker text instead.
    EXPECT_EQ(ddns.username, "");
    EXPECT_EQ(ddns.username_max_len, 32);
    EXPECT_EQ(ddns.password, "dummy");
    EXPECT_EQ(ddns.server_addr, kMissing);
    EXPECT_FALSE(ddns.server_port_present);
    EXPECT_EQ(ddns.server_port, 77);
    ddns.username = "user";
    ddns.enable = false;
    xml.SetDDNSInfo(ddns);
    EXPECT_EQ(xml.GetDOMElementPtr("ddns").firstChildElement("username").text(), B64("user"));
    // The save does not create elements the reply lacked, so neither the 77 nor the marker text
    // for the server address reaches the document.
    EXPECT_TRUE(xml.GetDOMElementPtr("ddns").firstChildElement("server_port").isNull());
    EXPECT_TRUE(xml.GetDOMElementPtr("ddns").firstChildElement("server_addr").isNull());

    _EMAIL_INFO_ mail;
    ASSERT_TRUE(xml.GetEmailInfo(mail));
    EXPECT_EQ(mail.smtp_port, 25);
    EXPECT_EQ(mail.username, "mailer");
    EXPECT_EQ(mail.password, kMissing);
    EXPECT_EQ(mail.security_sel, 1);
    EXPECT_EQ(mail.security_list.size(), 2u);
    EXPECT_TRUE(mail.noname);
    EXPECT_EQ(mail.max_count, 3);
    // Three receiver entries become two: the first entry with id 9 wins and the later one is
    // ignored. The entry tagged r is read like the others, so the tag name does not matter.
    ASSERT_EQ(mail.receivers.size(), 2u);
    EXPECT_EQ(mail.receivers[9].name, "z");
    EXPECT_EQ(mail.receivers[2].email_addr, "b@example.org");
    // The receivers are rebuilt from the map, so the output runs in key order 1, 2, 9 whatever the
    // reply's order was, and each entry gets the tag receiver. The attributes of the receivers
    // element are kept.
    mail.receivers[1] = _RECEIVER_INFO_{1, QString::fromUtf8("\xE5\xBC\xA0"), "a@example.org"};
    xml.SetEmailInfo(mail);
    const QDomElement receivers = xml.GetDOMElementPtr("email_info").firstChildElement("receivers");
    // Only this subtree is of interest, so it is serialized by itself and both sides are wrapped
    // in the same root before they are compared.
    EXPECT_SAME_DOC("<r>" + QString([&] {
                        QString t;
                        QTextStream s(&t);
                        receivers.save(s, 0);
                        return t;
                    }()) + "</r>",
                    "<r><receivers max_count=\"3\" noname=\"yes\"><receiver id=\"1\"><name>" +
                        B64(QString::fromUtf8("\xE5\xBC\xA0")) +
                        "</name><email_addr>a@example.org</email_addr></receiver><receiver id=\"2\"><name>" + B64("b") +
                        "</name><email_addr>b@example.org</email_addr></receiver><receiver id=\"9\"><name>" + B64("z") +
                        "</name><email_addr>z@example.org</email_addr></receiver></receivers></r>");
    // The password element is missing: nothing is written for it, and no missing-node text is encoded.
    EXPECT_TRUE(xml.GetDOMElementPtr("email_info").firstChildElement("password").isNull());

    CXmlParse bare;
    doctest::Load(bare, doctest::Reply("<ddns><enable>on</enable></ddns>"));
    _DDNS_INFO_ d;
    // The DDNS block has nothing but enable, which is read before the call fails. As with the
    // users, a false result can leave a partly filled struct.
    EXPECT_FALSE(bare.GetDDNSInfo(d));
    EXPECT_TRUE(d.enable);
    _EMAIL_INFO_ m;
    EXPECT_FALSE(bare.GetEmailInfo(m));
}

// The only sensor has index 1, and the alarm outputs claim a count of 2 but list just index 0.
// Both hold times have a selection that is not a number, and the five exception nodes each carry a
// different subset of buzzer, alarmout_mask and email.
const char* const kSensors =
    "<sensors><sensor index=\"1\"><name max_len=\"16\">" "ZG9vcg==" "</name><switch>on</switch><buzzer>off</buzzer>"
    "<type sel=\"1\"><item id=\"0\">NO</item><item id=\"1\">NC</item></type>"
    "<hold_time_list_sec sel=\"x\" min=\"5\" max=\"6\"><item id=\"0\">always</item></hold_time_list_sec>"
    "<record_mask>4294967296</record_mask><big_view_mask singlesel=\"yes\">2</big_view_mask>"
    "<schedule><week><sun><item start_time=\"0:0:00\" end_time=\"23:59:00\"/></sun></week></schedule>"
    "<email enable=\"no\"/><ptz_trigger><ch index=\"0\" sel=\"0\" number=\"0\"/></ptz_trigger></sensor></sensors>"
    "<alarmouts count=\"2\" name_max_len=\"12\" char_encode=\"utf-8\"><alarmout index=\"0\"><name>" "YmVsbA==" "</name>"
    "<hold_time_list_sec sel=\"x\" min=\"1\" max=\"2\"/><schedule><week/></schedule></alarmout></alarmouts>"
    "<disk_full buzzer=\"on\" alarmout_mask=\"3\"/><ip_conflict buzzer=\"off\" alarmout_mask=\"0\" email=\"on\"/>"
    "<net_disconnect/><disk_attenuate email=\"off\"/><disk_lost buzzer=\"on\"/>"
    "<disk_alarm_size><item id=\"1\">1G</item><item id=\"2\">2G</item></disk_alarm_size>";

TEST(DeviceXmlAlarms, SensorsAndOutputs)
{
    CXmlParse xml;
    doctest::Load(xml, doctest::Reply(kSensors));
    _SENSOR_INFO_ sensor;
    // The number is matched against the index attribute, not the position, so 0 finds nothing
    // although there is one sensor.
    EXPECT_FALSE(xml.GetSensorInfoBySensorNum(0, sensor));
    ASSERT_TRUE(xml.GetSensorInfoBySensorNum(1, sensor));
    EXPECT_EQ(sensor.index, 1);
    EXPECT_EQ(sensor.name, "door");
    EXPECT_EQ(sensor.name_max_len, 16);
    EXPECT_TRUE(sensor.switch_on);
    EXPECT_EQ(sensor.sms, kMissing);
    EXPECT_EQ(sensor.type_sel, 1);
    EXPECT_EQ(sensor.hold_time_sel, "x");
    // The range 5 to 6 is expanded first and the explicit item follows, so id 0 stands last.
    // Sorting by id would break this order.
    EXPECT_EQ(sensor.hold_time_list, (IdValueList{{5, "5"}, {6, "6"}, {0, "always"}}));
    // 4294967296 is 2^32, one more than 32 bits can hold, so the mask has to be read as a 64-bit
    // number. Setting bit 0 below makes it 4294967297.
    EXPECT_EQ(sensor.record_mask, 4294967296ull);
    EXPECT_TRUE(sensor.big_view_single_sel);
    EXPECT_EQ(sensor.schedule.size(), 1u);
    EXPECT_FALSE(sensor.email_trigger.bEnable);
    EXPECT_EQ(sensor.ptz_trigger.size(), 1u);

    sensor.name = "renamed";
    sensor.switch_on = false;
    sensor.type_sel = 0;
    sensor.record_mask |= 1;
    sensor.email_trigger.bEnable = true;
    xml.SetSensorInfoBySensorNum(1, sensor);
    // No sensor has index 0, so this call has no node to write into. The reads that follow check
    // sensor 1.
    xml.SetSensorInfoBySensorNum(0, sensor);
    _SENSOR_INFO_ again;
    xml.GetSensorInfoBySensorNum(1, again);
    // The sensor name is not written back: the edit to "renamed" has no effect, while the switch,
    // type, mask and email edits do. Alarm output names, by contrast, are saved, as shown further
    // down.
    EXPECT_EQ(again.name, "door");
    EXPECT_FALSE(again.switch_on);
    EXPECT_EQ(again.type_sel, 0);
    EXPECT_EQ(again.record_mask, 4294967297ull);
    EXPECT_TRUE(again.email_trigger.bEnable);
    ScheduleMap week;
    EXPECT_TRUE(xml.GetSensorSchduleInfo(1, week));
    // Replaces the whole week: the reply's "sun" is gone and "mon" is kept even without time
    // sections. The map is cleared before the second read so that an entry left from the first
    // cannot hide a mistake.
    xml.SetSensorSchduleInfo(1, {{"mon", {}}});
    week.clear();
    xml.GetSensorSchduleInfo(1, week);
    EXPECT_EQ(week.size(), 1u);
    EXPECT_EQ(week.count("mon"), 1u);
    EXPECT_FALSE(xml.GetSensorSchduleInfo(4, week));

    _ALARM_OUT_INFO_ out;
    // Output 1 does not exist despite count="2", so the call fails, but the attributes shared by
    // all outputs have already been read.
    EXPECT_FALSE(xml.GetAlarmOutInfo(1, out));
    EXPECT_EQ(out.count, 2);
    EXPECT_EQ(out.name_max_len, 12);
    EXPECT_EQ(out.char_encode, "utf-8");
    ASSERT_TRUE(xml.GetAlarmOutInfo(0, out));
    EXPECT_EQ(out.name, "bell");
    // The selection "x" is not a number and reads as 0 here, whereas the sensor keeps its
    // selection as text.
    EXPECT_EQ(out.hold_time_sel, 0);
    EXPECT_EQ(out.hold_time_list.size(), 2u);
    out.name = "siren";
    out.hold_time_sel = 2;
    xml.SetAlarmOutInfo(0, out);
    _ALARM_OUT_INFO_ out2;
    xml.GetAlarmOutInfo(0, out2);
    EXPECT_EQ(out2.name, "siren");
    EXPECT_EQ(out2.hold_time_sel, 2);
    EXPECT_TRUE(xml.GetAlarmOutSchduleInfo(0, week));
    xml.SetAlarmOutSchduleInfo(0, {{"sat", {_TIME_SECTION_INFO_{"1:0:00", "2:0:00"}}}});
    week.clear();
    xml.GetAlarmOutSchduleInfo(0, week);
    EXPECT_EQ(week["sat"].size(), 1u);
}

TEST(DeviceXmlAlarms, ExceptionsFreeSizeAndDisks)
{
    CXmlParse xml;
    doctest::Load(xml, doctest::Reply(kSensors));
    // A null column means the node lacks that attribute. The same table gives the expected read
    // and also decides which attributes a save may change.
    const struct {
        const char* name;
        const char* buzzer;
        const char* mask;
        const char* email;
    } cases[] = {{"disk_full", "on", "3", nullptr},
                 {"ip_conflict", "off", "0", "on"},
                 {"net_disconnect", nullptr, nullptr, nullptr},
                 {"disk_attenuate", nullptr, nullptr, "off"},
                 {"disk_lost", "on", nullptr, nullptr}};
    auto text = [](const char* v) { return v ? QString(v) : kMissing; };
    for (const auto& c : cases) {
        _OTHER_ALARM_INFO_ info;
        ASSERT_TRUE(xml.GetAbnormalItemInfo(c.name, info)) << c.name;
        EXPECT_EQ(info.buzzer, text(c.buzzer)) << c.name;
        EXPECT_EQ(info.alarmout_mask, text(c.mask)) << c.name;
        EXPECT_EQ(info.email, text(c.email)) << c.name;
        // Sets all three values on each node, but just the attributes the reply had may change.
        // For disk_full the buzzer and mask are updated and email still reads as missing;
        // net_disconnect stays without any.
        xml.SetAbnormalItemInfo(c.name, _OTHER_ALARM_INFO_{"off", "18446744073709551615", "on"});
        _OTHER_ALARM_INFO_ written;
        xml.GetAbnormalItemInfo(c.name, written);
        EXPECT_EQ(written.buzzer, c.buzzer ? "off" : kMissing) << c.name;
        EXPECT_EQ(written.alarmout_mask, c.mask ? "18446744073709551615" : kMissing) << c.name;
        EXPECT_EQ(written.email, c.email ? "on" : kMissing) << c.name;
    }
    _OTHER_ALARM_INFO_ none;
    EXPECT_FALSE(xml.GetAbnormalItemInfo("disk_other", none));

    IdValueList sizes;
    // The return value is the selection, not a success flag. It is the marker text because the sel
    // attribute is absent, yet the two sizes are still filled in.
    EXPECT_EQ(xml.GetFreeSizeInfo(sizes), kMissing);
    EXPECT_EQ(sizes.size(), 2u);
    EXPECT_EQ(xml.GetFreeSizeSel(), kMissing);
    // Without a sel attribute there is nothing to update, so setting 2 changes nothing and the
    // next read still gives the marker text.
    xml.SetFreeSizeSel(2);
    EXPECT_EQ(xml.GetFreeSizeSel(), kMissing);
    std::map<int, QString> map;
    xml.GetChildNodeIDValues(xml.GetDOMElementPtr("disk_alarm_size"), map);
    EXPECT_EQ(map, (std::map<int, QString>{{1, "1G"}, {2, "2G"}}));

    CXmlParse disks;
    // This document has its own root and is loaded without the Reply wrapper. The second disk_info
    // sits inside a group and has no attributes, so the test shows that nested disks are found and
    // read as marker text.
    doctest::Load(disks, "<device_disk_info><disk_info type=\"sata\" totalspace_m=\"1024\" freespace_m=\"10\" "
                         "status=\"normal\" property=\"readwrite\" ownedby=\"this\"/><group><!-- c --><disk_info/>"
                         "</group></device_disk_info>");
    std::list<_DISK_INFO_> list;
    ASSERT_TRUE(disks.GetDiskInfo(list));
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list.front().totalspace_m, "1024");
    EXPECT_EQ(list.front().ownedby, "this");
    EXPECT_EQ(list.back().type, kMissing);
    CXmlParse empty;
    // A parser that has loaded nothing fails, while a loaded root without disks succeeds. In
    // neither case is the caller's list cleared: it still holds the two disks read earlier, so
    // callers that reuse a list have to empty it themselves.
    EXPECT_FALSE(empty.GetDiskInfo(list));
    doctest::Load(empty, "<device_disk_info/>");
    EXPECT_TRUE(empty.GetDiskInfo(list));
    EXPECT_EQ(list.size(), 2u);
}

} // namespace
