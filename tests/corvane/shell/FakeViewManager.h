#pragma once

// A recording view manager for the shell tests, linked in place of the stub.
#include "corvane/views/MonitorViewManager.h"
#include "corvane/views/ViewElement.h"
#include "corvane/views/ViewUIManagerBase.h"

#include <QWidget>

#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

class FakeUIManager : public CViewUIManagerBase
{
public:
    explicit FakeUIManager(unsigned int id) : CViewUIManagerBase(id), top(new CViewTopWidget(nullptr, id))
    {
        SetViewTopWnd(top.get());
    }
    std::unique_ptr<CViewTopWidget> top;
};

struct FakeViews
{
    std::map<unsigned int, CViewElement> views;
    std::map<unsigned int, std::unique_ptr<FakeUIManager>> ui;
    std::vector<std::string> calls;
    bool canDrag = true;
    std::set<unsigned int> refused;  // views the user may not open
    CFrameTabCtrl* tabBar = nullptr;

    CViewElement& add(unsigned int id, unsigned int type, const QString& name, unsigned int state = 3, unsigned int mode = 2);
    void reset();
    bool called(const std::string& call) const;
};

FakeViews& fakeViews();
