// The time scale of the playback pages: one row of recording events per cell; an observable of
// view events (0xB01 a channel chosen, word 3 the cell; 0xB02 a time chosen, word 2 the second of
// the day, word 3 the cell).
#pragma once

#include <QDate>
#include <QList>
#include <QWidget>

#include "corvane/playback/AppPlaybackStreamCtrl.h"
#include "corvane/views/MonitorViewManager.h"
#include "layer3_abstract/Observer.h"

class PlaybackTimeSlider : public QWidget, public CObservable<MV_INTERACTION_DEF::event_notify_param>
{
public:
    explicit PlaybackTimeSlider(QWidget* parent = nullptr);
    ~PlaybackTimeSlider() override;

    void resetByCount(int count, bool keep);
    void SelectChannel(int cell);
    void AdjustChannelVisible(int cell);
    bool hasChannelEvent(int cell) const;
    unsigned int GetChannelCurTime(int cell) const;
    void AdjustPosTimeVisible(unsigned int second);
    unsigned int GetChannelEventFirstTime(int cell) const;
    unsigned int GetChannelEventLastTime(int cell) const;
    QDate GetEventDate(int cell) const;
    void SetEventDate(int cell, const QDate& day);
    void UpdateCurrentTimeByFrame(int cell, unsigned int second);
    void clearChannelEvent();
    void clearChannelEvent(int cell);
    void resetChannelEvent(int cell, const QList<MV_INTERACTION_DEF::_event_info>& events);
    void slot_HandSetPlayPos(unsigned int second, int cell);
};
