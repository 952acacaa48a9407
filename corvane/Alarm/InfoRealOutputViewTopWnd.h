#pragma once

#include <QWidget>

// The real-time alarm list below the views.
class CInfoRealOutputViewTopWnd : public QWidget
{
public:
    explicit CInfoRealOutputViewTopWnd(QWidget* parent);
    ~CInfoRealOutputViewTopWnd() override;
};
