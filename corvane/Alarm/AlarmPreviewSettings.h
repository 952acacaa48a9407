// The alarm-preview settings item (257) as its five numbers, read from the item's document.
#pragma once

struct AlarmPreviewSettings
{
    int autoPopPreview = 0;
    int autoFullScreen = 0;
    int fullScreenMonitor = 0;
    int imageDefaultCount = 0;
    int delayTime = 0;

    // The item's values now; a missing or non-numeric value reads as 0.
    static AlarmPreviewSettings Read();
    // A stored window count as a layout: 1, 4, 9 or 16, anything else the item's default 4.
    static int Layout(int stored);
};
