// Page base of the function pages: owner of the page's configuration pack and its save protocol.
#pragma once

#include "corvane/views/FuncPageViewLayerWidget.h"
#include "layer3_abstract/Observer.h"

struct _tagFunc_Page_Jump_Param;

class CFuncPageWorkLayerWidget : public CFuncPageViewLayerWidget, public CSyncObserver<void*>
{
    Q_OBJECT
public:
    explicit CFuncPageWorkLayerWidget(QWidget* parent = nullptr);
    ~CFuncPageWorkLayerWidget() override;

    // Page entry with the page ID and the 128-byte jump parameter.
    virtual void SetExeParam(unsigned int pageID, const _tagFunc_Page_Jump_Param* param);
    // Save-result observer.
    void Update(void* context, CSyncObservable<void*>* observable) override;
    // Hands the page's pack to both data managers.
    virtual void SaveConfig();

public slots:
    virtual void slot_OnSaveResult(unsigned long context, long result);
};
