// One day of a schedule as a bar of 24 hours: sections brushed in or erased with the mouse, or
// added, erased, completed and complemented by times. Sections live as start/end pairs in seconds
// (0 to 86400); their pixel positions are derived from the times for painting.
#pragma once

#include <QFrame>
#include <QPoint>
#include <QString>
#include <QTime>
#include <QVector>

// One end of a section: its pixel position on the bar and its time in seconds after midnight.
struct tagPairPointAndTime
{
    QPoint point;
    int time = 0;
};

class QScheduleCtl : public QFrame
{
    Q_OBJECT
public:
    enum ScheduleType
    {
        ScheduleEdit = 0,       // week editor rows, 945 x 31
        ScheduleShow = 1,       // display, 619 x 27
        ScheduleSmallShow = 3,  // small display, 464 x 20
    };

    QScheduleCtl(QWidget* parent, ScheduleType type);
    ~QScheduleCtl() override;

    void setReadOnly(bool readOnly);
    void setErase(bool erase);
    bool isReadOnly() const { return m_readOnly; }
    bool isErase() const { return m_erase; }
    void resizeItem(int width, int height);

    int addVectorPt(int start, int end);
    int addVectorPt(QTime start, QTime end);
    int addVectorPt(QPoint start, QPoint end);
    int earseVectorPt(QPoint start, QPoint end);
    int earseVectorPt(QTime start, QTime end);
    int selectAll();
    int reverse();
    int clear();
    int getMyTime(QVector<tagPairPointAndTime>& out) const;

    int updateVectorPt(QPoint start, QPoint end);
    int updateVectorTm(int start, int end);
    void sortVectorPt();
    void sortVectorTm();

    static QString TimeTick2String(QTime start, QTime end);
    static QString TimeTick2String(int start, int end);
    void pixel2TimeTick(QPoint start, QPoint end, QTime& startTime, QTime& endTime) const;

    int pixelsPerHour() const { return m_pixelsPerHour; }
    int leftEdge() const { return m_left; }
    int rightEdge() const { return m_right; }
    // The summary of the sections as the labels show it (empty when there are none).
    QString summaryText() const;

signals:
    void signal_setTime(QString strTime);
    void signal_setTmpTime(QString strTime);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void enterEvent(QEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void setGeometryFromWidth(int width);
    bool hasGeometry() const { return m_pixelsPerHour > 0; }
    int timeToX(int t) const;
    int xToTime(int x) const;
    // Clamps a press and a second x to the bar as the drag rules do; false when nothing is spanned.
    bool dragSpan(int p, int c, int& s, int& e) const;
    void eraseTimes(int start, int end);
    // Sorts, merges sections that overlap or touch, derives the points and emits the summary.
    int settle();

    QPoint m_pressPt;
    QPoint m_curPt;
    QVector<tagPairPointAndTime> m_vec;
    bool m_pressed = false;
    bool m_erase = false;
    int m_pixelsPerHour = 0;
    int m_left = 0;
    int m_right = 0;
    bool m_readOnly = false;
    ScheduleType m_type;
};
