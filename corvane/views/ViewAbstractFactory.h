#pragma once

class CViewElement;
class CViewUIManagerBase;
class QWidget;

// Life cycle of the half of a view that does its work.
class CViewOPCtrlBase
{
public:
    explicit CViewOPCtrlBase(unsigned int viewID) : m_viewID(viewID) {}
    virtual ~CViewOPCtrlBase() = 0;
    virtual bool Initial(CViewElement* element) = 0;
    virtual void Quit() = 0;
    virtual bool LoadInfo();
    virtual bool SaveInfo();
    virtual bool Resume() = 0;
    virtual bool Suspend() = 0;

    unsigned int GetViewID() const { return m_viewID; }

protected:
    unsigned int m_viewID;
};

// The control of views that have no work of their own.
class CNULLOPCtrl : public CViewOPCtrlBase
{
public:
    explicit CNULLOPCtrl(unsigned int viewID) : CViewOPCtrlBase(viewID) {}
    ~CNULLOPCtrl() override;
    bool Initial(CViewElement* element) override;
    void Quit() override;
    bool LoadInfo() override;
    bool SaveInfo() override;
    bool Resume() override;
    bool Suspend() override;
    virtual bool Activate(signed char active);
};

// Makes and destroys both halves of the views of one type; holds no state.
class CViewAbstractFactory
{
public:
    virtual ~CViewAbstractFactory() = 0;
    virtual bool CreateViewUI(unsigned int viewID, CViewUIManagerBase*& viewWnd, QWidget* parent);
    // Empties the element table, deletes the top widget and the view window, clears the pointer.
    virtual void DestroyViewUI(unsigned int viewID, CViewUIManagerBase*& viewWnd);
    virtual CViewOPCtrlBase* CreateOPCtrl(unsigned int viewID);
    virtual void DestroyOPCtrl(CViewOPCtrlBase*& control);
    // The system right a user needs to open a view of this type (the right of its page); 0 for none.
    virtual unsigned long long GetViewRight() const;
};
