/*
 * Stands in for the two halves of a view, the window and the operation control, and turns the
 * calls that reach them into short strings such as "Resume:10". The factory hands one CallLog by
 * reference to the windows and controls it makes, a window hands it on to its page, and an event
 * recorder given the same log adds the manager's events. A test can therefore compare the order of
 * calls across all of them as one list. The log must outlive everything built on it.
 */
#pragma once

// Factories and operation controls that record what the view manager asks of them.
#include "corvane/views/FuncPageViewLayerWidget.h"
#include "corvane/views/MonitorViewManager.h"
#include "corvane/views/ViewAbstractFactory.h"
#include "corvane/views/ViewElement.h"
#include "corvane/views/ViewUIManagerBase.h"

#include <QWidget>

#include <cstdio>

#include <map>
#include <memory>
#include <string>
#include <vector>

// One log of calls shared by the controls, the view windows and the observers of a test.
struct CallLog
{
    std::vector<std::string> calls;
    void add(const std::string& what, unsigned int id) { calls.push_back(what + ":" + std::to_string(id)); }
    // The swap leaves the log empty, so the next take holds just what came after this one, and two
    // in a row give an empty second list.
    std::vector<std::string> take()
    {
        std::vector<std::string> out;
        out.swap(calls);
        return out;
    }
};

// The comma operator logs first and then yields true, so the manager sees a control that succeeds
// at every step logged here.
class RecordingOPCtrl : public CViewOPCtrlBase
{
public:
    RecordingOPCtrl(unsigned int id, CallLog& log) : CViewOPCtrlBase(id), m_log(log) {}
    bool Initial(CViewElement*) override { return m_log.add("Initial", m_viewID), true; }
    void Quit() override { m_log.add("Quit", m_viewID); }
    bool LoadInfo() override { return m_log.add("LoadInfo", m_viewID), true; }
    bool SaveInfo() override { return m_log.add("SaveInfo", m_viewID), true; }
    bool Resume() override { return m_log.add("Resume", m_viewID), true; }
    bool Suspend() override { return m_log.add("Suspend", m_viewID), true; }

private:
    CallLog& m_log;
};

// A page that writes "SetExeParam:<target>" with words 0, 14 and 15 of the record.
class RecordingPage : public CFuncPageViewLayerWidget
{
public:
    RecordingPage(QWidget* parent, CallLog& log) : CFuncPageViewLayerWidget(parent), m_log(log) {}
    // A later call overwrites the three words, so they tell of the last jump; the log entry, not a
    // zero word, shows whether one came.
    bool SetExeParam(unsigned int target, _tagFunc_Page_Jump_Param p) override
    {
        m_log.add("SetExeParam", target);
        words0 = p.words[0];
        words14 = p.words[14];
        words15 = p.words[15];
        return true;
    }
    unsigned long long words0 = 0, words14 = 0, words15 = 0;

private:
    CallLog& m_log;
};

// A view window whose top widget holds one page, element IDs 1 (top) and 2 (page).
class RecordingViewWnd : public CViewUIManagerBase
{
public:
    // The explicit hide matters: without it Qt would show the top widget together with its parent.
    // Both widgets are filed under IDs so that lookups by element find them.
    RecordingViewWnd(unsigned int id, QWidget* parent, CallLog& log) : CViewUIManagerBase(id), m_log(log)
    {
        auto* top = new CViewTopWidget(parent, id);
        top->hide();
        page = new RecordingPage(top, log);
        top->AddPage(page);
        SetViewTopWnd(top);
        AddElementToViewWnd(1, top);
        AddElementToViewWnd(2, page);
    }
    bool RegisterNotify() override { return m_log.add("RegisterNotify", m_viewID), true; }
    void UnRegisterNotify() override { m_log.add("UnRegisterNotify", m_viewID); }
    RecordingPage* page = nullptr;

private:
    CallLog& m_log;
};

// Makes both halves, or neither when bare.
class FakeFactory : public CViewAbstractFactory
{
public:
    explicit FakeFactory(CallLog& log, bool bare = false) : m_log(log), m_bare(bare) {}
    // A bare factory still logs the request but leaves wnd as it was, so a test sees that the
    // manager asked and got nothing.
    bool CreateViewUI(unsigned int id, CViewUIManagerBase*& wnd, QWidget* parent) override
    {
        m_log.add("CreateViewUI", id);
        if (m_bare)
            return false;
        wnd = new RecordingViewWnd(id, parent, m_log);
        return true;
    }
    // Logs before the base class deletes the window and sets the pointer to null.
    void DestroyViewUI(unsigned int id, CViewUIManagerBase*& wnd) override
    {
        m_log.add("DestroyViewUI", id);
        CViewAbstractFactory::DestroyViewUI(id, wnd);
    }
    CViewOPCtrlBase* CreateOPCtrl(unsigned int id) override
    {
        m_log.add("CreateOPCtrl", id);
        return m_bare ? nullptr : new RecordingOPCtrl(id, m_log);
    }
    // A view without a control reaches here with null and is logged as "DestroyOPCtrl:0"; deleting
    // null does nothing.
    void DestroyOPCtrl(CViewOPCtrlBase*& ctrl) override
    {
        m_log.add("DestroyOPCtrl", ctrl ? ctrl->GetViewID() : 0);
        delete ctrl;
        ctrl = nullptr;
    }
    unsigned long long GetViewRight() const override { return right; }
    unsigned long long right = 0;  // the right its views need

private:
    CallLog& m_log;
    bool m_bare;
};

// Writes every view event as "ev<code>:<view>", with the check that words 1, 3 to 5 are 0.
class EventRecorder : public CObserver<MV_INTERACTION_DEF::event_notify_param>
{
public:
    EventRecorder(CallLog& log, const char* tag = "ev") : m_log(log), m_tag(tag) {}
    // Word 0 is the event code, printed in hex, and word 2 the view: 0x403 for view 10 becomes
    // "ev403:10". A stray word or a foreign source gives "ev403!bad:10", which no expected list
    // contains. The buffer holds 15 characters, so a tag of up to 12 fits before a three-digit
    // code.
    void Update(MV_INTERACTION_DEF::event_notify_param p, CObservable<MV_INTERACTION_DEF::event_notify_param>* source) override
    {
        char code[16];
        std::snprintf(code, sizeof code, "%s%llx", m_tag, p.words[0]);
        const bool clean = p.words[1] == 0 && p.words[3] == 0 && p.words[4] == 0 && p.words[5] == 0 &&
                           source == CMonitorViewManager::Instance();
        m_log.add(clean ? code : std::string(code) + "!bad", static_cast<unsigned int>(p.words[2]));
    }

private:
    CallLog& m_log;
    // Not copied, so the text must outlive the recorder, as a literal does.
    const char* m_tag;
};
