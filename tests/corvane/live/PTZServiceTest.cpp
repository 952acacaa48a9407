// The PTZ command service against devsim: every control operation's command and log hook,
// connected and offline, calls from several threads, the list queries and their events; and the
// list document built from reply bytes and read back.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "corvane/live/AppPTZCtrl.h"
#include "corvane/live/PTZListDocument.h"
#include "layer3_abstract/HelperBase.h"
#include "layer3_abstract/SysHelper.h"
#include "platform/brasko/Brasko.h"
#include "platform/brasko/WireCodec.h"
#include "platform/markup/MarkupSTL.h"
#include "quillet/Quillet.h"
#include "quillet/QuilletRequest.h"
#include "tests/quillet/DevsimFixture.h"
#include "tools/devsim/DevSimCommands.h"

namespace w = brasko_wire;

namespace {

constexpr unsigned kDev = 1300;
constexpr unsigned kCh = 1302; // channel number 1
// An ID that Begin never adds, for the unknown channel cases.
constexpr unsigned kUnknown = 0x7654321;

// The log hooks as "direct <ch> <ok>", "preset …", "cruise-start …", "cruise-stop …".
class HookLog : public CHelperBase
{
public:
    void AddLogPTZCtrlDirect(unsigned int ch, signed char ok) override { Add("direct", ch, ok); }
    void AddLogPTZPreset(unsigned int ch, signed char ok) override { Add("preset", ch, ok); }
    void AddLogPTZCruiseStart(unsigned int ch, signed char ok) override { Add("cruise-start", ch, ok); }
    void AddLogPTZCruiseStop(unsigned int ch, signed char ok) override { Add("cruise-stop", ch, ok); }
    std::vector<std::string> Lines()
    {
        // Returns a copy made under the lock, because hooks can add lines from several threads
        // while a test reads.
        std::lock_guard<std::mutex> l(m);
        return lines;
    }
    void Clear()
    {
        std::lock_guard<std::mutex> l(m);
        lines.clear();
    }

private:
    // Builds one line per hook call, for example "preset 1302 1" for a success and "preset 1302 0"
    // for a failure.
    void Add(const char* what, unsigned ch, signed char ok)
    {
        std::lock_guard<std::mutex> l(m);
        lines.push_back(std::string(what) + " " + std::to_string(ch) + " " + std::to_string(int(ok)));
    }
    std::mutex m;
    std::vector<std::string> lines;
};

// Events of the service with the document each could read inside its Update.
struct ListEvent
{
    unsigned code = 0;
    unsigned id = 0;
    // Stays false when the service had no document for the event, as with an empty reply or a
    // failed query.
    bool hadDocument = false;
    std::string document;
};

class ListLog : public CSyncObserver<MV_INTERACTION_DEF::event_notify_param>
{
public:
    // The service is a singleton that outlives the log, so the log detaches itself rather than
    // leave a dangling observer.
    ~ListLog() override { LeaveAllObservables(); }
    void Update(MV_INTERACTION_DEF::event_notify_param e,
                CSyncObservable<MV_INTERACTION_DEF::event_notify_param>*) override
    {
        ListEvent ev;
        // The first word is the event code and the third is the ID of the query it answers.
        ev.code = unsigned(e.words[0]);
        ev.id = unsigned(e.words[2]);
        CMarkupSTL doc;
        // The document can be fetched only while observers are being notified, so it is taken here
        // and kept as text. The same getter serves preset and cruise lists.
        ev.hadDocument = CAppPTZCtrl::Instance()->GetPTZPresetInfo(ev.id, doc);
        if (ev.hadDocument)
            ev.document = doc.GetDoc();
        // The lock is taken after the call into the service, so the service is never entered with
        // it held.
        std::lock_guard<std::mutex> l(m);
        events.push_back(ev);
    }
    std::vector<ListEvent> Events()
    {
        std::lock_guard<std::mutex> l(m);
        return events;
    }
    std::mutex m;
    std::vector<ListEvent> events;
};

// One control operation: what it calls and what devsim must record.
struct Op
{
    const char* name;
    std::function<bool(CAppPTZCtrl*, unsigned)> call; // the result, or true for a hooked one
    bool returns;                                     // the operation returns the send result
    uint32_t command;                                 // 0xB01 move, 0xB02 control
    // What devsim must find in the payload. The test reads them in another order: value2 first,
    // then value1, the channel and the code.
    uint32_t code, value1, value2;
    const char* hook; // null: none
};

// The table that both the connected and the offline test run through. A new operation needs a row
// here, and the expected number of codes in the connected test has to grow with it.
std::vector<Op> Ops()
{
    using S = CAppPTZCtrl;
    // Wraps operations that return nothing. They report true whatever happens, so their real
    // outcome is visible only in the hook line and the last error.
    auto v = [](void (S::*f)(unsigned, int), int speed) {
        return [=](S* s, unsigned ch) {
            (s->*f)(ch, speed);
            return true;
        };
    };
    // Wraps operations that take a speed and pass back the send result, which the tests can check
    // directly.
    auto b = [](bool (S::*f)(unsigned, int), int speed) {
        return [=](S* s, unsigned ch) { return (s->*f)(ch, speed); };
    };
    auto b0 = [](bool (S::*f)(unsigned)) { return [=](S* s, unsigned ch) { return (s->*f)(ch); }; };
    return {
        {"Top", v(&S::PTZControlTop, 2), false, 0xB01, 1, 2, 0, "direct"},
        {"Bottom", v(&S::PTZControlBottom, 3), false, 0xB01, 2, 3, 0, "direct"},
        {"Left", v(&S::PTZControlLeft, 6), false, 0xB01, 3, 6, 0, "direct"},
        {"Right", v(&S::PTZControlRight, 4), false, 0xB01, 4, 4, 0, "direct"},
        {"LeftTop", v(&S::PTZControlLeftTop, 5), false, 0xB01, 5, 5, 0, "direct"},
        {"LeftBottom", v(&S::PTZControlLeftBottom, 1), false, 0xB01, 6, 1, 0, "direct"},
        {"RightTop", v(&S::PTZControlRightTop, 7), false, 0xB01, 7, 7, 0, "direct"},
        {"RightBottom", v(&S::PTZControlRightBottom, 8), false, 0xB01, 8, 8, 0, "direct"},
        {"FocusDec", b(&S::PTZControlFocusDec, 2), true, 0xB01, 9, 2, 0, nullptr},
        {"FocusAdd", b(&S::PTZControlFocusAdd, 3), true, 0xB01, 10, 3, 0, nullptr},
        {"ZoomDec", b(&S::PTZControlZoomDec, 4), true, 0xB01, 11, 4, 0, nullptr},
        {"ZoomAdd", b(&S::PTZControlZoomAdd, 6), true, 0xB01, 12, 6, 0, nullptr},
        {"IrisAdd", b(&S::PTZControlIrisAdd, 5), true, 0xB01, 13, 5, 0, nullptr},
        {"IrisDec", b(&S::PTZControlIrisDec, 1), true, 0xB01, 14, 1, 0, nullptr},
        {"Stop", b0(&S::PTZControlStop), true, 0xB02, 100, 0, 0, nullptr},
        {"PresetGo",
         [](S* s, unsigned ch) {
             // The two arguments differ so that a swap would show: 4 must arrive as value1 and 7
             // as value2.
             s->PTZControlPresetGo(ch, 4, 7);
             return true;
         },
         false, 0xB02, 101, 4, 7, "preset"},
        {"CruiseGo",
         [](S* s, unsigned ch) {
             s->PTZControlCruiseGo(ch, 3, 2);
             return true;
         },
         false, 0xB02, 102, 3, 2, "cruise-start"},
        {"PresetSet", [](S* s, unsigned ch) { return s->PTZControlPresetSet(ch, 4, 7); }, true, 0xB02, 103, 4, 7,
         nullptr},
        {"CruiseStop",
         [](S* s, unsigned ch) {
             s->PTZControlCruiseStop(ch);
             return true;
         },
         false, 0xB02, 104, 0, 0, "cruise-stop"},
        {"TrackStart", b0(&S::PTZControlTrackStart), true, 0xB02, 105, 0, 0, nullptr},
        {"TrackStop", b0(&S::PTZControlTrackStop), true, 0xB02, 106, 0, 0, nullptr},
        {"TrackScanStart", b(&S::PTZControlTrackScanStart, 5), true, 0xB02, 108, 5, 0, nullptr},
        {"TrackScanStop", b0(&S::PTZControlTrackScanStop), true, 0xB02, 109, 0, 0, nullptr},
        {"AutoScanStart", b(&S::PTZControlAutoScanStart, 6), true, 0xB02, 110, 6, 0, nullptr},
        {"AutoScanStop", b0(&S::PTZControlAutoScanStop), true, 0xB02, 111, 0, 0, nullptr},
        {"LightOn", b0(&S::PTZControlLightOn), true, 0xB02, 112, 0, 0, nullptr},
        {"LightOff", b0(&S::PTZControlLightOff), true, 0xB02, 113, 0, 0, nullptr},
        {"WiperOn", b0(&S::PTZControlWindshieldWiperOn), true, 0xB02, 114, 0, 0, nullptr},
        {"WiperOff", b0(&S::PTZControlWindshieldWiperOff), true, 0xB02, 115, 0, 0, nullptr},
    };
}

class PTZServiceTest : public DevsimTest
{
protected:
    // If the device does not start, the assertion ends SetUp and the test body is not run. Helper
    // and observer are attached before Begin, so that nothing the service reports is missed.
    void SetUp() override
    {
        DevsimTest::SetUp();
        StartDevice(4);
        ASSERT_TRUE(dev);
        service()->SetHelper(&hooks);
        service()->AddObserver(&lists);
    }
    // Takes the helper and the observer off the service again, since both are members of a fixture
    // that dies with its test while the service lives on.
    void Release() override
    {
        service()->DeleteObserver(&lists);
        service()->SetHelper(nullptr);
    }
    // Sets up one device of four channels. Connected, it uses devsim's port and waits for the
    // connection; offline, it uses a closed port and only starts the client side, so the channel
    // is known but cannot be reached. A failed assertion here leaves this method only, not the
    // test that called it.
    void Begin(bool connected)
    {
        AddDevices({{kDev, 0x102, "127.0.0.1", connected ? dev->Port() : ClosedPort(), 4, 4}});
        if (connected)
            ASSERT_TRUE(Connect(kDev, 4));
        else
            ASSERT_TRUE(QUILLET_Start());
    }
    static CAppPTZCtrl* service() { return CAppPTZCtrl::Instance(); }
    std::vector<devsim::PtzRecord> Recorded() { return dev->Requests().PtzCommands(); }
    // Waits for a list event of the ID.
    ListEvent WaitEvent(unsigned id)
    {
        // Looks through copies of the event log for up to 15 seconds. On a timeout the test is
        // marked failed but goes on with an empty event, whose code is 0. The first event of the
        // ID is returned.
        ListEvent found;
        EXPECT_TRUE(Eventually(
            [&] {
                for (const ListEvent& e : lists.Events())
                    if (e.id == id) {
                        found = e;
                        return true;
                    }
                return false;
            },
            15000));
        return found;
    }

    HookLog hooks;
    ListLog lists;
};

} // namespace

TEST_F(PTZServiceTest, EveryOperationSendsItsCommandAtOnceAndCallsItsHook)
{
    Begin(true);
    // Collects the distinct codes, so that two rows sharing one would be noticed at the end.
    std::set<uint32_t> codes;
    for (const Op& op : Ops()) {
        SCOPED_TRACE(op.name);
        // The count before the call is the reference: devsim records the command some time after
        // the call returns. Waiting for exactly one more also keeps the commands of two rows
        // apart, so the last record belongs to this row.
        const size_t before = Recorded().size();
        hooks.Clear();
        EXPECT_TRUE(op.call(service(), kCh));
        ASSERT_TRUE(Eventually([&] { return Recorded().size() == before + 1; }, 15000));
        const devsim::PtzRecord r = Recorded().back();
        EXPECT_EQ(r.command, op.command);
        // The length is asserted first because the reads below go up to byte 15. For PresetGo the
        // four words are 7, 4, 1302 and 101.
        ASSERT_EQ(r.payload.size(), 20u);
        EXPECT_EQ(w::GetU32(r.payload.data()), op.value2);
        EXPECT_EQ(w::GetU32(r.payload.data() + 4), op.value1);
        EXPECT_EQ(w::GetU32(r.payload.data() + 8), kCh);
        EXPECT_EQ(w::GetU32(r.payload.data() + 12), op.code);
        codes.insert(op.code);
        // Rows without a hook expect an empty list, so an unwanted log line fails too.
        const std::vector<std::string> expected =
            op.hook ? std::vector<std::string>{std::string(op.hook) + " " + std::to_string(kCh) + " 1"}
                    : std::vector<std::string>{};
        EXPECT_EQ(hooks.Lines(), expected);
    }
    // Moves use codes 1 to 14, and controls use 100 to 115 without 107, which makes 14 + 15 = 29.
    EXPECT_EQ(codes.size(), 29u);
    EXPECT_FALSE(codes.count(107));
}

TEST_F(PTZServiceTest, OfflineAndUnknownChannelsFailWithTheirErrorsAndTheHookSeesFalse)
{
    Begin(false);
    // Two different failures: a known channel whose device is not connected, and an ID that
    // belongs to no channel. Each has its own error code.
    for (unsigned ch : {kCh, kUnknown}) {
        const unsigned long error = ch == kCh ? 0x20000017u : 0x2000000Bu;
        for (const Op& op : Ops()) {
            SCOPED_TRACE(std::string(op.name) + " " + std::to_string(ch));
            hooks.Clear();
            // Cleared before each call, so an error left by the previous row cannot pass for this
            // one.
            CSysHelper::SetLastError(0);
            const bool result = op.call(service(), ch);
            // Only rows that return the send result are checked here; the wrappers of the others
            // answer true even now.
            if (op.returns) {
                EXPECT_FALSE(result);
            }
            EXPECT_EQ(CSysHelper::GetLastError(), error);
            // The hook must run on failure as well, with 0 as its result. It is read right after
            // the call, so it has to be called before the operation returns.
            const std::vector<std::string> expected =
                op.hook ? std::vector<std::string>{std::string(op.hook) + " " + std::to_string(ch) + " 0"}
                        : std::vector<std::string>{};
            EXPECT_EQ(hooks.Lines(), expected);
        }
    }
}

TEST_F(PTZServiceTest, CallsFromSeveralThreadsAtOnceAllGoOut)
{
    Begin(true);
    const size_t before = Recorded().size();
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t)
        threads.emplace_back([t] {
            for (unsigned i = 0; i < 25; ++i)
                service()->PTZControlPresetGo(kCh, t + 1, i);
        });
    for (std::thread& t : threads)
        t.join();
    // Four threads with 25 calls each give 100 commands. Only the total is checked, as the order
    // between threads is not fixed.
    ASSERT_TRUE(Eventually([&] { return Recorded().size() == before + 100; }, 15000));
    EXPECT_EQ(hooks.Lines().size(), 100u);
}

TEST_F(PTZServiceTest, ListQueriesCarryTheirDocumentsOnlyWhileNotified)
{
    Begin(true);
    // The first preset names no node and must come back with the channel's own ID; the second
    // carries 4242, which must be kept.
    dev->Requests().SetPresets(kCh, {{3, "three"}, {1, "one", 4242}});
    const unsigned id = service()->GetPTZPreset(kCh);
    // Query IDs have the top bit set, while 0 means that no query was made.
    ASSERT_GE(id, 0x80000000u);
    ListEvent e = WaitEvent(id);
    EXPECT_EQ(e.code, 0x501u);
    ASSERT_TRUE(e.hadDocument);
    // Parses the text saved during the event, since the service no longer hands out the document
    // by now.
    CMarkupSTL doc(e.document.c_str());
    std::map<uint32_t, PTZListDocument::Entry> table;
    PTZListDocument::Read(doc, table);
    ASSERT_EQ(table.size(), 2u);
    EXPECT_EQ(table[3].name, "three");
    EXPECT_EQ(table[3].nodeID, kCh);
    EXPECT_EQ(table[1].nodeID, 4242u);
    // The count is checked in the text because the table read back holds only the entries.
    EXPECT_NE(e.document.find("<ELEMENT_COUNT>2</ELEMENT_COUNT>"), std::string::npos) << e.document;
    CMarkupSTL after;
    EXPECT_FALSE(service()->GetPTZPresetInfo(id, after)) << "only while the observers are notified";

    // Cruises: user parameter 1, event 0x503; the getters find either kind.
    dev->Requests().SetCruises(kCh, {{2, "tour"}});
    const unsigned cruise = service()->GetPTZCruise(kCh);
    e = WaitEvent(cruise);
    EXPECT_EQ(e.code, 0x503u);
    EXPECT_NE(e.document.find("<INFO_TYPE>cruise_info</INFO_TYPE>"), std::string::npos) << e.document;

    // An empty reply: received, no document.
    dev->Requests().SetPresets(kCh, {});
    e = WaitEvent(service()->GetPTZPreset(kCh));
    // An empty list still counts as received, so the code is that of success and only the document
    // is missing.
    EXPECT_EQ(e.code, 0x501u);
    EXPECT_FALSE(e.hadDocument);

    // A refused query: failed, no document.
    dev->Requests().Refuse(0xB04, 0x20000013u, 1);
    const unsigned failed = service()->GetPTZCruise(kCh);
    e = WaitEvent(failed);
    // Each kind has a pair of codes: 0x501 and 0x502 for presets received and failed, 0x503 and
    // 0x504 for cruises.
    EXPECT_EQ(e.code, 0x504u);
    EXPECT_FALSE(e.hadDocument);
}

TEST_F(PTZServiceTest, UnknownChannelGivesNoQueryAndOfflineFailsAtOnce)
{
    Begin(false);
    // With no channel there is nothing to ask, so both forms give 0 instead of an ID.
    EXPECT_EQ(service()->GetPTZPreset(kUnknown), 0u);
    EXPECT_EQ(service()->QueuePTZCruise(kUnknown), 0u);
    // The two-step form: the ID is known before the result, which comes at once when offline.
    const unsigned id = service()->QueuePTZPreset(kCh);
    ASSERT_GE(id, 0x80000000u);
    // Queueing alone sends nothing back; this call carries the query out. A caller can therefore
    // store the ID before the event with it arrives.
    service()->RunPTZQuery(id);
    EXPECT_EQ(WaitEvent(id).code, 0x502u);
    // The refused queries came first, so an event of theirs would show up here under another ID.
    for (const ListEvent& e : lists.Events())
        EXPECT_EQ(e.id, id) << "no event for the unknown channel";
}

TEST_F(PTZServiceTest, StoredPresetIsListedNext)
{
    Begin(true);
    EXPECT_TRUE(service()->PTZControlPresetSet(kCh, 4, 7));
    // A true result means only that the command was sent. The list is asked for once devsim holds
    // the preset, otherwise the reply could still be empty.
    ASSERT_TRUE(Eventually([&] { return !dev->Requests().Presets(kCh).empty(); }, 15000));
    const ListEvent e = WaitEvent(service()->GetPTZPreset(kCh));
    // The preset was stored with the values 4 and 7, and it is the second that becomes its index.
    EXPECT_NE(e.document.find("<INDEX>7</INDEX>"), std::string::npos) << e.document;
}

// ---------------------------------------------------------------- the document

namespace {

// Builds one 44-byte reply record: node, index, then up to 36 bytes of name. The rest stays zero,
// which ends a shorter name; a name of 36 bytes has no end mark.
std::vector<unsigned char> Record(uint32_t node, uint32_t index, const std::string& name)
{
    std::vector<unsigned char> r(44, 0);
    w::PutU32(r.data(), node);
    w::PutU32(r.data() + 4, index);
    std::memcpy(r.data() + 8, name.data(), std::min<size_t>(name.size(), 36));
    return r;
}

// Builds the document, then parses its text afresh before reading, so escaping is tested in both
// directions. The built document stays with the caller for checks on the text itself.
std::map<uint32_t, PTZListDocument::Entry> RoundTrip(const std::vector<unsigned char>& bytes, CMarkupSTL& doc)
{
    PTZListDocument::Build(bytes.data(), bytes.size(), true, doc);
    CMarkupSTL again(doc.GetDoc().c_str());
    std::map<uint32_t, PTZListDocument::Entry> table;
    PTZListDocument::Read(again, table);
    return table;
}

} // namespace

TEST(PTZListDocumentTest, RecordsBecomeElementsInReplyOrderAndPartialRecordsAreIgnored)
{
    // The largest node ID must be written as 4294967295, not as a negative number. The second
    // record has a name that fills its field, so its end is known only from the field length.
    std::vector<unsigned char> bytes = Record(0xFFFFFFFFu, 5, "abcd");
    const std::vector<unsigned char> second = Record(9, 2, std::string(36, 'x'));
    bytes.insert(bytes.end(), second.begin(), second.end());
    // Two records take 88 bytes. With 12 more the reply is 100 bytes long, and the incomplete
    // third record must not be counted.
    for (size_t extra : {0u, 12u}) {
        std::vector<unsigned char> reply = bytes;
        reply.insert(reply.end(), extra, 'z');
        CMarkupSTL doc;
        EXPECT_EQ(PTZListDocument::Build(reply.data(), reply.size(), true, doc), 2u);
        // Index 5 stands before 2, as in the reply; a document sorted by index would fail.
        EXPECT_EQ(doc.GetDoc(), "<ITEM_INFO><INFO_TYPE>preset_info</INFO_TYPE><ELEMENT_COUNT>2</ELEMENT_COUNT>"
                                "<ELEMENT_INFO><INDEX>5</INDEX><NAME>abcd</NAME><NODE_ID>4294967295</NODE_ID>"
                                "</ELEMENT_INFO><ELEMENT_INFO><INDEX>2</INDEX><NAME>" +
                                    std::string(36, 'x') + "</NAME><NODE_ID>9</NODE_ID></ELEMENT_INFO></ITEM_INFO>")
            << extra;
    }
}

TEST(PTZListDocumentTest, DeviceNamesStayTextAndTheDocumentStaysWellFormed)
{
    struct Case
    {
        std::string name, expected;
    };
    // Markup in a name must not become elements, control characters are dropped, and valid UTF-8
    // passes unchanged. A byte that is not valid UTF-8, or a lead byte with nothing after it,
    // becomes the replacement character EF BF BD. The control character literal is split because
    // "\x02b" would be read as a single hex escape.
    const std::vector<Case> cases = {
        {"</NAME><NODE_ID>1</NODE_ID>", "</NAME><NODE_ID>1</NODE_ID>"},
        {std::string("a\x01\x02"
                     "b\x1f",
                     5),
         "ab"},
        {"caf\xC3\xA9", "caf\xC3\xA9"},
        {"x\xFFy\xC3", "x\xEF\xBF\xBDy\xEF\xBF\xBD"},
    };
    for (const Case& c : cases) {
        CMarkupSTL doc;
        const auto table = RoundTrip(Record(77, 1, c.name), doc);
        EXPECT_TRUE(CMarkupSTL(doc.GetDoc().c_str()).IsWellFormed()) << doc.GetDoc();
        // Asserted, because the lookups by index 1 below throw when the entry is absent.
        ASSERT_EQ(table.size(), 1u) << doc.GetDoc();
        EXPECT_EQ(table.at(1).name, c.expected);
        EXPECT_EQ(table.at(1).nodeID, 77u);
    }
}

TEST(PTZListDocumentTest, ReadingStopsAtAMissingChildAndALaterIndexReplaces)
{
    struct Case
    {
        const char* doc;
        std::vector<std::pair<uint32_t, std::string>> entries;
    };
    // In the first case the second element has no NAME, so reading ends there and the complete
    // third one is not taken either. In the second, index 4 occurs twice and the later name "b"
    // remains. The last has no INFO_TYPE before its element and yields nothing.
    const std::vector<Case> cases = {
        {"<ITEM_INFO><INFO_TYPE/><ELEMENT_INFO><INDEX>1</INDEX><NAME>a</NAME><NODE_ID>5</NODE_ID></ELEMENT_INFO>"
         "<ELEMENT_INFO><INDEX>2</INDEX><NODE_ID>5</NODE_ID></ELEMENT_INFO>"
         "<ELEMENT_INFO><INDEX>3</INDEX><NAME>c</NAME><NODE_ID>5</NODE_ID></ELEMENT_INFO></ITEM_INFO>",
         {{1, "a"}}},
        {"<ITEM_INFO><INFO_TYPE/><ELEMENT_INFO><INDEX>4</INDEX><NAME>a</NAME><NODE_ID>5</NODE_ID></ELEMENT_INFO>"
         "<ELEMENT_INFO><INDEX>4</INDEX><NAME>b</NAME><NODE_ID>6</NODE_ID></ELEMENT_INFO></ITEM_INFO>",
         {{4, "b"}}},
        // Children are searched in order: NAME before INDEX is not found after it.
        {"<ITEM_INFO><INFO_TYPE/><ELEMENT_INFO><NAME>a</NAME><INDEX>1</INDEX><NODE_ID>5</NODE_ID></ELEMENT_INFO>"
         "</ITEM_INFO>",
         {}},
        {"<ITEM_INFO><ELEMENT_INFO><INDEX>1</INDEX><NAME>a</NAME><NODE_ID>5</NODE_ID></ELEMENT_INFO></ITEM_INFO>", {}},
    };
    for (const Case& c : cases) {
        CMarkupSTL doc(c.doc);
        std::map<uint32_t, PTZListDocument::Entry> table;
        PTZListDocument::Read(doc, table);
        std::vector<std::pair<uint32_t, std::string>> got;
        // The table is a map, so entries come out by rising index and expected lists must be
        // written in that order.
        for (const auto& e : table)
            got.emplace_back(e.first, e.second.name);
        EXPECT_EQ(got, c.entries) << c.doc;
    }
}
