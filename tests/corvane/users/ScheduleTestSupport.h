// Helpers shared by the schedule bar and week editor tests.
#pragma once

#include <QVector>

#include <utility>
#include <vector>

#include "corvane/views/QScheduleCtl.h"

using Spans = std::vector<std::pair<int, int>>;

inline constexpr int H(int hour, int minute = 0) { return hour * 3600 + minute * 60; }

inline Spans ToSpans(const QVector<tagPairPointAndTime>& v)
{
    Spans out;
    for (int i = 0; i + 1 < v.size(); i += 2)
        out.emplace_back(v[i].time, v[i + 1].time);
    return out;
}

inline Spans SpansOf(const QScheduleCtl& bar)
{
    QVector<tagPairPointAndTime> v;
    bar.getMyTime(v);
    return ToSpans(v);
}

inline void Load(QScheduleCtl& bar, const Spans& spans)
{
    bar.clear();
    for (const auto& s : spans)
        bar.addVectorPt(s.first, s.second);
}
