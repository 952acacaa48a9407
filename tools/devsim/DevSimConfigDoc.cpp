// The simulated device's configuration document: its default contents, the answer to a get and
// the merge of a save.
#include "tools/devsim/DevSimConfigDoc.h"

#include <algorithm>
#include <cstring>
#include <sstream>
#include <string>

namespace devsim {

namespace {

std::string Num(long long v) { return std::to_string(v); }

// A choice with entries id 0 .. n-1 labelled by the texts.
std::string Choice(const char* name, int sel, std::initializer_list<const char*> labels) {
    std::string s = std::string("<") + name + " sel=\"" + Num(sel) + "\">";
    int id = 0;
    for (const char* l : labels) s += "<item id=\"" + Num(id++) + "\">" + l + "</item>";
    return s + "</" + name + ">";
}

std::string Week() {
    std::string s = "<schedule><week>";
    for (const char* day : {"sun", "mon", "tue", "wed", "thu", "fri", "sat"})
        s += std::string("<") + day + "><item start_time=\"0:0:00\" end_time=\"23:59:00\"/></" + day + ">";
    return s + "</week></schedule>";
}

std::string Email() {
    return "<email enable=\"no\"><title max_len=\"64\">" + Base64("alarm") + "</title><context max_len=\"128\">" +
           Base64("alarm on the device") + "</context><attachment>no</attachment><email_list/></email>";
}

std::string PtzTrigger(unsigned channels) {
    std::string s = "<ptz_trigger>";
    for (unsigned c = 0; c < channels; ++c)
        s += "<channel index=\"" + Num(c) + "\" sel=\"0\" number=\"0\" enable=\"yes\"><item id=\"0\" count=\"0\">no trigger"
             "</item><item id=\"1\" count=\"16\">preset</item><item id=\"2\" count=\"8\">cruise</item></channel>";
    return s + "</ptz_trigger>";
}

std::string Linkage(unsigned channels) {
    return "<buzzer>off</buzzer><alarmout_mask>0</alarmout_mask><record_mask>0</record_mask>"
           "<big_view_mask singlesel=\"yes\">0</big_view_mask>"
           "<hold_time_list_sec sel=\"10\" min=\"5\" max=\"30\"><item id=\"0\">always</item></hold_time_list_sec>" +
           Email() + PtzTrigger(channels);
}

std::string Stream(unsigned index) {
    const bool main = index == 0;
    return "<stream index=\"" + Num(index) + "\"><resolution sel=\"" + (main ? "1" : "2") + "\">"
           "<item id=\"1\" name=\"D1\"><rate_list min=\"1\" max=\"25\"/><bitrate_list><item id=\"512\">512</item>"
           "<item id=\"1024\">1024</item></bitrate_list></item><item id=\"2\" name=\"CIF\"><rate_list min=\"1\" "
           "max=\"25\"/><bitrate_list><item id=\"256\">256</item></bitrate_list></item></resolution>"
           "<rate>" + (main ? "25" : "6") + "</rate>" + Choice("encode_mode", 0, {"vbr", "cbr"}) +
           Choice("stream_type", 1, {"video", "video & audio"}) + "<bitrate sel=\"" + (main ? "1024" : "256") + "\"/>" +
           Choice("quality", 3, {"lowest", "lower", "medium", "higher", "highest"}) + "</stream>";
}

// A recorder places its stamps by position; a camera puts its time stamp at a corner.
std::string Stamp(const char* name, bool time, bool camera) {
    const bool corner = time && camera;
    std::string s = std::string("<") + name + " show=\"on\"" + (corner ? " sel=\"1\"" : "") + ">"
                    "<x_pos min=\"0\" max=\"704\">" + (time ? "400" : "16") + "</x_pos>"
                    "<y_pos min=\"0\" max=\"576\">16</y_pos>";
    if (corner)
        s += "<item id=\"0\">top_left</item><item id=\"1\">top_right</item><item id=\"2\">bottom_left</item>"
             "<item id=\"3\">bottom_right</item>";
    return s + "</" + name + ">";
}

std::string Channel(unsigned n, unsigned channels, bool camera) {
    std::string s = "<channel index=\"" + Num(n) + "\"><name>" + Base64("CH" + Num(n + 1)) + "</name>";
    for (const char* picture : {"brightness", "contrast", "saturation", "hue"})
        s += std::string("<") + picture + " default=\"128\" max=\"255\">128</" + picture + ">";
    s += "<streams supportcopytoall=\"yes\" supportcustomdefbitrate=\"no\">" + Stream(0) + Stream(1) + "</streams>";
    s += Stamp("name_stamp", false, camera) + Stamp("time_stamp", true, camera);
    s += "<motion_alarm><sensitivity min=\"1\" max=\"8\">4</sensitivity><area_info width=\"22\" height=\"18\" "
         "bit_width=\"32\">";
    for (int r = 0; r < 18; ++r) s += "<item>4194303</item>";
    s += "</area_info><switch>on</switch>" + Linkage(channels) + Week() + "</motion_alarm>";
    s += "<video_loss><switch>on</switch><buzzer>off</buzzer><alarmout_mask>0</alarmout_mask>"
         "<big_view_mask singlesel=\"yes\">0</big_view_mask><email enable=\"no\"/><sms>no</sms>" +
         PtzTrigger(channels) + "</video_loss>";
    s += "<record><switch>on</switch><audio>off</audio><pre_time_list_sec sel=\"5\"><item id=\"0\">0</item>"
         "<item id=\"5\">5</item></pre_time_list_sec><post_time_list_sec sel=\"30\" min=\"10\" max=\"60\"/>"
         "<save_time_list_day sel=\"30\" min=\"1\" max=\"90\"/>" + Week() + "</record>";
    s += "<ptz><switch>off</switch><address min=\"0\" max=\"255\">" + Num(n + 1) + "</address>" +
         Choice("protocol", 0, {"PELCO-D", "PELCO-P"}) + Choice("baudrate", 2, {"2400", "4800", "9600"}) +
         "<presets max_count=\"16\" name_max_len=\"16\" fixed_count=\"no\"><preset index=\"0\" switch=\"on\">" +
         Base64("home") + "</preset></presets><cruise_dwell_time_list min=\"1\" max=\"10\"/>"
         "<cruise_dwell_speed_range min=\"1\" max=\"8\"/><cruises cruise_max_count=\"8\" cruise_point_max_count=\"16\" "
         "name_max_len=\"16\"/></ptz>";
    return s + "</channel>";
}

std::string Users(const std::vector<Account>& accounts) {
    std::string s = "<users user_max_num=\"16\" name_max_len=\"16\" pwd_max_len=\"16\" char_encode=\"utf-8\">" +
                    Choice("level_list", 0, {"normal", "advance", "admin"}) +
                    "<user_right><item id=\"1\" name=\"remotelive\" ch_right=\"yes\"><item id=\"0\">yes</item>"
                    "<item id=\"1\">yes</item><item id=\"2\">yes</item></item><item id=\"2\" name=\"logview\" ch_right=\"no\">"
                    "<item id=\"0\">no</item><item id=\"1\">yes</item><item id=\"2\">yes</item></item></user_right><userlist>";
    for (size_t i = 0; i < accounts.size(); ++i)
        s += "<user id=\"" + Num(long(i)) + "\"><name>" + Base64(accounts[i].user) + "</name><password>" +
             Base64(accounts[i].password) + "</password><level>" + (i == 0 ? "2" : "0") + "</level>"
             "<mac bind=\"no\">00:00:00:00:00:00</mac><right><item id=\"1\" chmask=\"15\">yes</item>"
             "<item id=\"2\">" + (i == 0 ? "yes" : "no") + "</item></right></user>";
    return s + "</userlist></users>";
}

std::string MobileItems(const DeviceConfig& config) {
    std::string s = "<_3Gnet_info><switch>off</switch>" + Choice("type", 0, {"WCDMA", "CDMA2000"}) +
                    "<connectpoint max_len=\"32\">*99#</connectpoint><apn max_len=\"32\">internet</apn>"
                    "<username max_len=\"32\">" + Base64("card") + "</username><password max_len=\"32\">" +
                    Base64("dummy") + "</password></_3Gnet_info>";
    s += "<wifi_info><switch>off</switch>" + Choice("authmode", 0, {"open", "wpa"}) + Choice("encryptype", 0, {"none", "aes"}) +
         Choice("channel", 1, {"auto", "1", "6"}) + "<dhcp ipaddr=\"192.168.1.20\" submask=\"255.255.255.0\" "
         "gateway=\"192.168.1.1\" dns=\"192.168.1.1\">yes</dhcp><mac>00:00:00:00:00:01</mac>"
         "<ssid max_len=\"32\">vehicle</ssid><password max_len=\"64\">dummy</password></wifi_info>";
    s += "<server_info><switch>off</switch><addr max_len=\"64\">0.0.0.0</addr><port min=\"1\" max=\"65535\">6000</port>"
         "<sn max_len=\"10\" readonly=\"no\">" + Num(config.number) + "</sn></server_info>";
    s += "<on_off_info><off_time switch=\"off\">23:00:00</off_time><on_time switch=\"off\">07:00:00</on_time>" +
         Choice("acc_off_delay_min", 1, {"0", "5", "10"}) + Choice("acc_on_delay_sec", 0, {"0", "30"}) +
         "<enable_press_enter_off>no</enable_press_enter_off><advance_off_time switch=\"off\" max_num=\"4\"/>"
         "<advance_on_time switch=\"off\" max_num=\"4\"/></on_off_info>";
    s += "<car_info>";
    for (const char* field : {"driver", "car_number", "company", "property1", "property2"})
        s += std::string("<") + field + " max_len=\"32\">" + Base64(field) + "</" + field + ">";
    s += "</car_info><car_sensors count=\"" + Num(config.sensors) + "\" name_max_len=\"16\">";
    for (unsigned i = 0; i < config.sensors; ++i)
        s += "<car_sensor index=\"" + Num(i) + "\"><name readonly=\"no\">" + Base64("car input " + Num(i + 1)) +
             "</name><switch>off</switch><sms>no</sms>" + Choice("type", 0, {"NO", "NC"}) + Linkage(config.channels) +
             Week() + "</car_sensor>";
    s += "</car_sensors><message_info><country_code max_len=\"4\">86</country_code><show_msg>no</show_msg>" +
         Choice("type", 0, {"sms"}) + "<receiver_list max_num=\"4\"/><name_list max_num=\"4\"/></message_info>";
    s += "<speed_alarm>" + Choice("source", 0, {"gps"}) + Choice("unit", 0, {"km/h", "mph"});
    for (const char* alarm : {"highspeed_alarm", "lowspeed_alarm"}) {
        const bool high = !std::strcmp(alarm, "highspeed_alarm");
        s += std::string("<") + alarm + " min=\"5\" max=\"30\"><switch>off</switch><buzzer>off</buzzer>"
             "<alarmout_mask>0</alarmout_mask><record_mask>0</record_mask><big_view_mask singlesel=\"yes\">0"
             "</big_view_mask><hold_time_sec sel=\"10\"><item id=\"0\">always</item></hold_time_sec><email>no</email>" +
             (high ? "<speed min=\"0\" max=\"250\">120</speed>" : "<overtime_minute min=\"1\" max=\"60\">10</overtime_minute>") +
             "<sms>no</sms>" + PtzTrigger(config.channels) + "</" + alarm + ">";
    }
    s += "</speed_alarm><acce_alarm>" + Choice("vertical_direction", 0, {"x", "y", "z"});
    for (const char* axis : {"x", "y", "z"})
        s += std::string("<") + axis + "><switch>off</switch>" + Choice("hold_time_sec", 0, {"5", "10"}) +
             Choice("detect_level", 1, {"low", "medium", "high"}) + "<buzzer>off</buzzer><alarmout_mask>0</alarmout_mask>"
             "<record_mask>0</record_mask><big_view_mask singlesel=\"yes\">0</big_view_mask><email>no</email><sms>no</sms>" +
             PtzTrigger(config.channels) + "</" + axis + ">";
    s += "</acce_alarm><temperature_alarm><unit sel=\"0\"><item id=\"0\" l_min=\"-40\" l_max=\"20\" h_min=\"30\" "
         "h_max=\"85\">C</item></unit>";
    for (const char* alarm : {"hightemp_alarm", "lowtemp_alarm"})
        s += std::string("<") + alarm + " min=\"5\" max=\"30\"><switch>off</switch><temperature>" +
             (!std::strcmp(alarm, "hightemp_alarm") ? "70" : "-20") + "</temperature><buzzer>off</buzzer><email>no</email>"
             "<sms>no</sms><alarmout_mask>0</alarmout_mask><hold_time_sec sel=\"10\"/></" + alarm + ">";
    return s + "</temperature_alarm>";
}

}  // namespace

std::string Base64(const std::string& in) {
    static const char* t = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    size_t i = 0;
    for (; i + 2 < in.size(); i += 3) {
        const unsigned v = (uint8_t(in[i]) << 16) | (uint8_t(in[i + 1]) << 8) | uint8_t(in[i + 2]);
        out += t[v >> 18];
        out += t[(v >> 12) & 63];
        out += t[(v >> 6) & 63];
        out += t[v & 63];
    }
    if (i + 1 == in.size()) {
        const unsigned v = uint8_t(in[i]) << 16;
        out += t[v >> 18];
        out += t[(v >> 12) & 63];
        out += "==";
    } else if (i + 2 == in.size()) {
        const unsigned v = (uint8_t(in[i]) << 16) | (uint8_t(in[i + 1]) << 8);
        out += t[v >> 18];
        out += t[(v >> 12) & 63];
        out += t[(v >> 6) & 63];
        out += '=';
    }
    return out;
}

std::string DefaultConfigText(const DeviceConfig& config) {
    const bool camera = config.kind == Kind::kIPCamera;
    std::string s = std::string("<device_config_info dev_type=\"") + (camera ? "ipc" : "dvr") + "\" product_type=\"" +
                    (camera ? "2" : "0") + "\" device_alarmout_num=\"" + Num(config.alarmOuts) +
                    "\">";
    s += "<device_channel_num>" + Num(config.channels) + "</device_channel_num><device_sensor_num>" +
         Num(config.sensors) + "</device_sensor_num><device_alarmout_num>" + Num(config.alarmOuts) +
         "</device_alarmout_num>";
    s += "<name max_len=\"32\">" + Base64("devsim " + Num(config.number)) + "</name><id min=\"0\" max=\"999999\">" +
         Num(config.number) + "</id>";
    s += Choice("video_format", 0, {"PAL", "NTSC"}) + Choice("vga_resolution", 1, {"800x600", "1024x768"}) +
         "<max_client_num min=\"1\" max=\"10\">5</max_client_num><authorization>off</authorization>"
         "<rec_recycle>on</rec_recycle>" + Choice("date_format", 0, {"YY-MM-DD", "MM-DD-YY", "DD-MM-YY"}) +
         Choice("hour_format", 1, {"12hour", "24hour"}) + "<time_zone>27</time_zone><time_server sync=\"no\" "
         "char_encode=\"utf-8\" max_len=\"64\">" + Base64("pool.ntp.example") + "</time_server>"
         "<daylight_saving_time><enable>off</enable><weekmode sel=\"yes\"><begin_time><month>2</month><week>1</week>"
         "<day>0</day><hour hourmode=\"no\">02:00:00</hour></begin_time><end_time><month>9</month><week>5</week>"
         "<day>0</day><hour hourmode=\"no\">03:00:00</hour></end_time></weekmode><daymode sel=\"no\"><begin_time>"
         "03-01 02:00:00</begin_time><end_time>10-01 03:00:00</end_time></daymode>" +
         Choice("week_list", 0, {"first", "second", "third", "fourth", "last"}) +
         Choice("time_offset_minute", 60, {"30", "60"}) + "</daylight_saving_time>";
    s += "<buzzer switch=\"off\"><hold_time_list_sec sel=\"10\" min=\"5\" max=\"30\"/></buzzer>"
         "<version><kernel>3.10</kernel><firmware>1.0.0</firmware></version>";
    s += Users(config.accounts);
    s += "<network><http_port min=\"1\" max=\"65535\">80</http_port><server_port min=\"1\" max=\"65535\">6036"
         "</server_port><addr_info dhcp=\"no\" ipaddr=\"127.0.0.1\" submask=\"255.0.0.0\" gateway=\"127.0.0.1\"/>"
         "<dns1>127.0.0.1</dns1><dns2>0.0.0.0</dns2></network>";
    s += "<ddns><enable>off</enable><protocol sel=\"0\"><item id=\"0\" support_username=\"yes\" support_password=\"yes\" "
         "support_domain=\"yes\">dyndns</item></protocol><server_addr max_len=\"64\">members.example</server_addr>"
         "<server_port min=\"1\" max=\"65535\">80</server_port><domain max_len=\"64\">sim.example</domain>"
         "<username max_len=\"32\">" + Base64("ddns") + "</username><password max_len=\"32\">" + Base64("dummy") +
         "</password></ddns>";
    s += "<email_info><smtp_addr max_len=\"64\">smtp.example</smtp_addr><smtp_port min=\"1\" max=\"65535\">25"
         "</smtp_port>" + Choice("security", 0, {"none", "ssl"}) + "<attachment>no</attachment>"
         "<authentication>yes</authentication><username max_len=\"32\">" + Base64("mailer") + "</username>"
         "<password max_len=\"32\">" + Base64("dummy") + "</password><from_email max_len=\"64\">sim@example.org"
         "</from_email><receivers max_count=\"4\" name_max_len=\"16\" email_addr_max_len=\"64\" noname=\"no\">"
         "<receiver id=\"0\"><name>" + Base64("operator") + "</name><email_addr>op@example.org</email_addr></receiver>"
         "</receivers></email_info>";
    s += "<sensors>";
    for (unsigned i = 0; i < config.sensors; ++i)
        s += "<sensor index=\"" + Num(i) + "\"><name max_len=\"16\">" + Base64("input " + Num(i + 1)) +
             "</name><switch>off</switch><sms>no</sms>" + Choice("type", 0, {"NO", "NC"}) + Linkage(config.channels) +
             Week() + "</sensor>";
    s += "</sensors><alarmouts count=\"" + Num(config.alarmOuts) + "\" name_max_len=\"16\" char_encode=\"utf-8\">";
    for (unsigned i = 0; i < config.alarmOuts; ++i)
        s += "<alarmout index=\"" + Num(i) + "\"><name>" + Base64("output " + Num(i + 1)) +
             "</name><hold_time_list_sec sel=\"10\" min=\"5\" max=\"30\"/>" + Week() + "</alarmout>";
    s += "</alarmouts>";
    for (const char* exception : {"disk_full", "ip_conflict", "net_disconnect", "disk_attenuate", "disk_lost"})
        s += std::string("<") + exception + " buzzer=\"off\" alarmout_mask=\"0\" email=\"off\"/>";
    s += "<disk_alarm_size sel=\"1\"><item id=\"1\">1G</item><item id=\"2\">2G</item></disk_alarm_size>";
    if (config.kind == Kind::kMobileRecorder) s += MobileItems(config);
    s += "<channels name_max_len=\"32\" total_rate=\"" + Num(config.channels * 100) + "\">";
    for (unsigned n = 0; n < config.channels; ++n) s += Channel(n, config.channels, camera);
    return s + "</channels></device_config_info>";
}

namespace {

bool IsCommonElement(const char* name) {
    return !std::strcmp(name, "device_channel_num") || !std::strcmp(name, "device_sensor_num") ||
           !std::strcmp(name, "device_alarmout_num") || !std::strcmp(name, "sensor_num");
}

// The numbered lists and the name of their blocks.
const char* BlockName(const char* list) {
    if (!std::strcmp(list, "channels")) return "channel";
    if (!std::strcmp(list, "sensors")) return "sensor";
    if (!std::strcmp(list, "alarmouts")) return "alarmout";
    return nullptr;
}

pugi::xml_node BlockOf(pugi::xml_node list, pugi::xml_node asked) {
    const char* index = asked.attribute("index").value();
    for (pugi::xml_node b : list.children())
        if (b.type() == pugi::node_element && !std::strcmp(b.attribute("index").value(), index)) return b;
    return pugi::xml_node();
}

bool HasElements(pugi::xml_node n) {
    for (pugi::xml_node c : n.children())
        if (c.type() == pugi::node_element) return true;
    return false;
}

// Replaces the kept child of that name by a copy of the saved one.
void Replace(pugi::xml_node parent, pugi::xml_node kept, pugi::xml_node saved) {
    parent.insert_copy_after(saved, kept);
    parent.remove_child(kept);
}

// The PTZ block takes the parts a save carries: a cruise save without its preset list keeps the
// presets.
void ReplaceChildren(pugi::xml_node kept, pugi::xml_node saved) {
    for (pugi::xml_node c : saved.children()) {
        if (c.type() != pugi::node_element) continue;
        if (pugi::xml_node old = kept.child(c.name())) Replace(kept, old, c);
    }
}

void ApplyUsers(pugi::xml_node kept, pugi::xml_node saved) {
    pugi::xml_node list = kept.child("userlist");
    if (!list) return;
    auto find = [&](const char* id) {
        for (pugi::xml_node u : list.children())
            if (u.type() == pugi::node_element && !std::strcmp(u.attribute("id").value(), id)) return u;
        return pugi::xml_node();
    };
    for (pugi::xml_node u : saved.child("deleteusers").children("user"))
        if (pugi::xml_node k = find(u.attribute("id").value())) list.remove_child(k);
    // A modified user takes the child items it carries; a password left out is kept.
    for (pugi::xml_node u : saved.child("modifyusers").children("user")) {
        pugi::xml_node k = find(u.attribute("id").value());
        if (!k) continue;
        for (pugi::xml_node c : u.children()) {
            if (c.type() != pugi::node_element) continue;
            if (pugi::xml_node old = k.child(c.name())) Replace(k, old, c);
            else k.append_copy(c);
        }
    }
    for (pugi::xml_node u : saved.child("addusers").children("user"))
        if (!find(u.attribute("id").value())) list.append_copy(u);
}

}  // namespace

void AnswerConfig(const pugi::xml_document& doc, const pugi::xml_document& request, pugi::xml_document& out) {
    pugi::xml_node have = doc.document_element();
    pugi::xml_node root = out.append_child("device_config_info");
    for (pugi::xml_attribute a : have.attributes()) root.append_attribute(a.name()) = a.value();
    for (const char* name : {"device_channel_num", "device_sensor_num", "device_alarmout_num"})
        if (have.child(name)) root.append_copy(have.child(name));
    pugi::xml_node asked = request.child("device_config_info");
    for (pugi::xml_node item : asked.children()) {
        if (item.type() != pugi::node_element || IsCommonElement(item.name())) continue;
        pugi::xml_node kept = have.child(item.name());
        if (!kept) continue;  // an item this device does not keep is left out
        const char* blockName = BlockName(item.name());
        if (!blockName || !item.child(blockName)) {
            root.append_copy(kept);
            continue;
        }
        pugi::xml_node list = root.append_child(item.name());
        for (pugi::xml_attribute a : kept.attributes()) list.append_attribute(a.name()) = a.value();
        for (pugi::xml_node b : item.children(blockName)) {
            pugi::xml_node k = BlockOf(kept, b);
            if (!k) continue;
            if (!HasElements(b)) {
                list.append_copy(k);
                continue;
            }
            // Only the child items the request names.
            pugi::xml_node block = list.append_child(blockName);
            for (pugi::xml_attribute a : k.attributes()) block.append_attribute(a.name()) = a.value();
            for (pugi::xml_node c : b.children())
                if (c.type() == pugi::node_element && k.child(c.name())) block.append_copy(k.child(c.name()));
        }
    }
}

bool MergeConfig(pugi::xml_document& doc, const pugi::xml_document& saved) {
    pugi::xml_node in = saved.child("device_config_info");
    if (!in) return false;
    pugi::xml_node have = doc.document_element();
    for (pugi::xml_node item : in.children()) {
        if (item.type() != pugi::node_element || IsCommonElement(item.name())) continue;
        pugi::xml_node kept = have.child(item.name());
        if (!kept) continue;  // unknown items are ignored
        if (!std::strcmp(item.name(), "users")) {
            ApplyUsers(kept, item);
            continue;
        }
        const char* blockName = BlockName(item.name());
        if (!blockName) {
            Replace(have, kept, item);
            continue;
        }
        for (pugi::xml_node b : item.children()) {
            if (b.type() != pugi::node_element) continue;
            pugi::xml_node k = BlockOf(kept, b);
            if (!k) {
                // A channel the device lacks is taken whole; blocks of the other lists are not.
                if (!std::strcmp(item.name(), "channels")) kept.append_copy(b);
                continue;
            }
            for (pugi::xml_node c : b.children()) {
                if (c.type() != pugi::node_element) continue;
                pugi::xml_node old = k.child(c.name());
                if (!old) continue;
                if (!std::strcmp(c.name(), "ptz"))
                    ReplaceChildren(old, c);
                else
                    Replace(k, old, c);
            }
        }
    }
    return true;
}

std::string Base64Decode(const std::string& in) {
    std::string out;
    unsigned v = 0;
    int bits = 0;
    for (char ch : in) {
        int d;
        if (ch >= 'A' && ch <= 'Z') d = ch - 'A';
        else if (ch >= 'a' && ch <= 'z') d = ch - 'a' + 26;
        else if (ch >= '0' && ch <= '9') d = ch - '0' + 52;
        else if (ch == '+') d = 62;
        else if (ch == '/') d = 63;
        else continue;
        v = (v << 6) | unsigned(d);
        bits += 6;
        if (bits >= 8) {
            bits -= 8;
            out += char((v >> bits) & 0xFF);
        }
    }
    return out;
}

std::vector<std::pair<uint8_t, std::string>> ChannelNamesOf(const pugi::xml_document& doc) {
    std::vector<std::pair<uint8_t, std::string>> names;
    for (pugi::xml_node ch : doc.document_element().child("channels").children("channel")) {
        const unsigned index = ch.attribute("index").as_uint(256);
        if (index > 255) continue;
        names.emplace_back(uint8_t(index), Base64Decode(ch.child_value("name")));
    }
    std::sort(names.begin(), names.end(),
              [](const std::pair<uint8_t, std::string>& a, const std::pair<uint8_t, std::string>& b) {
                  return a.first < b.first;
              });
    return names;
}

bool SetChannelNameOf(pugi::xml_document& doc, unsigned index, const std::string& name) {
    for (pugi::xml_node ch : doc.document_element().child("channels").children("channel")) {
        if (ch.attribute("index").as_uint(256) != index) continue;
        pugi::xml_node field = ch.child("name");
        if (!field) field = ch.prepend_child("name");
        field.text().set(Base64(name).c_str());
        return true;
    }
    return false;
}

std::string SelfDescriptionText(const DeviceConfig& config) {
    std::string s;
    auto add = [&](const char* name, unsigned v) {
        s += "<";
        s += name;
        s += ">";
        s += std::to_string(v);
        s += "</";
        s += name;
        s += ">";
    };
    add("CHANNEL_COUNT", config.channels);
    add("SENSOR_COUNT", config.sensors);
    add("ALARMOUT_COUNT", config.alarmOuts);
    add("STREAM_COUNT", config.streams);
    add("ALL_CH_FIRSTSTREAM", config.streams ? 1 : 0);
    return s;
}

}  // namespace devsim
