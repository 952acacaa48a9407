// A video area that passes its cells' refresh requests on, as the live view's area does.
#pragma once

#include <QWidget>

class RefreshArea : public QWidget
{
    Q_OBJECT
public:
    explicit RefreshArea(QWidget* parent) : QWidget(parent) {}
signals:
    void sig_Refresh(int cell);
};
