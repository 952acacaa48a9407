// The alarm-preview page's split-screen area; an observer of view events.
#pragma once

#include <QWidget>

#include "corvane/views/MonitorViewManager.h"
#include "layer3_abstract/Observer.h"

class Zanth_AlarmVideoDisplayandFuncUI : public QWidget, public CObserver<MV_INTERACTION_DEF::event_notify_param>
{
public:
    explicit Zanth_AlarmVideoDisplayandFuncUI(QWidget* parent = nullptr);
    ~Zanth_AlarmVideoDisplayandFuncUI() override;

    // The frame that holds the display cells.
    QWidget* GetDisplayFrame() const;
    void Update(MV_INTERACTION_DEF::event_notify_param param,
                CObservable<MV_INTERACTION_DEF::event_notify_param>* source) override;
};
