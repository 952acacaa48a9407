#include "corvane/views/ViewAbstractFactory.h"

#include "corvane/views/ViewUIManagerBase.h"

CViewOPCtrlBase::~CViewOPCtrlBase() = default;

bool CViewOPCtrlBase::LoadInfo()
{
    return false;
}

bool CViewOPCtrlBase::SaveInfo()
{
    return false;
}

CNULLOPCtrl::~CNULLOPCtrl() = default;
bool CNULLOPCtrl::Initial(CViewElement*) { return false; }
void CNULLOPCtrl::Quit() {}
bool CNULLOPCtrl::LoadInfo() { return false; }
bool CNULLOPCtrl::SaveInfo() { return false; }
bool CNULLOPCtrl::Resume() { return false; }
bool CNULLOPCtrl::Suspend() { return false; }
bool CNULLOPCtrl::Activate(signed char) { return false; }

CViewAbstractFactory::~CViewAbstractFactory() = default;

bool CViewAbstractFactory::CreateViewUI(unsigned int, CViewUIManagerBase*&, QWidget*)
{
    return false;
}

void CViewAbstractFactory::DestroyViewUI(unsigned int, CViewUIManagerBase*& viewWnd)
{
    if (viewWnd) {
        viewWnd->ClearViewWndElements();
        delete viewWnd->GetViewTopWnd();
        viewWnd->SetViewTopWnd(nullptr);
        delete viewWnd;
    }
    viewWnd = nullptr;
}

CViewOPCtrlBase* CViewAbstractFactory::CreateOPCtrl(unsigned int)
{
    return nullptr;
}

void CViewAbstractFactory::DestroyOPCtrl(CViewOPCtrlBase*&) {}

unsigned long long CViewAbstractFactory::GetViewRight() const
{
    return 0;
}
